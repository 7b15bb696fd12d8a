# `cmake --install BUILD --prefix DIR` puts the programs into DIR/bin with the rule files in
# DIR/bin/Info beside them, where the programs look for them. Deferred: the program targets
# are made after this file is read.
function(korvane_install_programs)
  foreach(target korvane korvane-cli)
    if(TARGET ${target})
      install(TARGETS ${target} RUNTIME DESTINATION bin)
    endif()
  endforeach()
  install(DIRECTORY ${KORVANE_BIN_DIR}/Info DESTINATION bin OPTIONAL)
endfunction()
cmake_language(DEFER CALL korvane_install_programs)
