# The panes' benchmark drives the real main window, so it needs the GUI library besides what
# every benchmark links; without the GUI it is left out of the build. Deferred: the benchmark
# targets are made after this file is read.
function(korvane_link_panes_bench)
  if(NOT TARGET panes_bench)
    return()
  endif()
  if(TARGET korvane_app)
    target_link_libraries(panes_bench PRIVATE korvane_app)
  else()
    set_target_properties(panes_bench PROPERTIES EXCLUDE_FROM_ALL TRUE)
  endif()
endfunction()
if(KORVANE_BENCH)
  cmake_language(DEFER CALL korvane_link_panes_bench)
endif()
