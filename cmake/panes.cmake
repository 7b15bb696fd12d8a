# The panes' benchmark drives the real main window, so it needs the GUI library besides what
# every benchmark links. Deferred: the benchmark targets are made after this file is read.
function(korvane_link_panes_bench)
  if(TARGET panes_bench AND TARGET korvane_gui)
    target_link_libraries(panes_bench PRIVATE korvane_gui)
  endif()
endfunction()
if(KORVANE_BENCH AND KORVANE_GUI)
  cmake_language(DEFER CALL korvane_link_panes_bench)
endif()
