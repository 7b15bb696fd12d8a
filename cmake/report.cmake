# Report documents: the core writes .docx/.xlsx with libzip and pugixml; the templates of the
# application's Report folder are built from their text sources in data/report.

find_package(PkgConfig REQUIRED)
pkg_check_modules(LIBZIP REQUIRED IMPORTED_TARGET libzip)
find_package(pugixml REQUIRED)
target_link_libraries(korvane_core PUBLIC PkgConfig::LIBZIP pugixml::pugixml)

add_executable(korvane_reportgen ${CMAKE_SOURCE_DIR}/tools/reportgen.cpp)
target_link_libraries(korvane_reportgen PRIVATE korvane_core)
set_target_properties(korvane_reportgen PROPERTIES RUNTIME_OUTPUT_DIRECTORY ${CMAKE_BINARY_DIR}/tools)

set(KORVANE_REPORT_SOURCE_DIR ${CMAKE_SOURCE_DIR}/data/report)
set(KORVANE_REPORT_DIR ${KORVANE_BIN_DIR}/Report)
file(GLOB KORVANE_REPORT_SOURCES CONFIGURE_DEPENDS ${KORVANE_REPORT_SOURCE_DIR}/*.txt)
set(KORVANE_REPORT_STAMP ${CMAKE_BINARY_DIR}/report_templates.stamp)
add_custom_command(
  OUTPUT ${KORVANE_REPORT_STAMP}
  COMMAND ${CMAKE_COMMAND} -E rm -rf ${KORVANE_REPORT_DIR}
  COMMAND korvane_reportgen ${KORVANE_REPORT_SOURCE_DIR} ${KORVANE_REPORT_DIR}
  COMMAND ${CMAKE_COMMAND} -E touch ${KORVANE_REPORT_STAMP}
  DEPENDS korvane_reportgen ${KORVANE_REPORT_SOURCES}
  COMMENT "Building the report templates of Report/ from data/report"
  VERBATIM)
add_custom_target(korvane_report_templates ALL DEPENDS ${KORVANE_REPORT_STAMP})

function(korvane_report_attach_templates)
  get_property(targets DIRECTORY ${CMAKE_SOURCE_DIR} PROPERTY BUILDSYSTEM_TARGETS)
  foreach(target IN LISTS targets)
    if(target MATCHES "^(korvane|korvane-cli|korvane-cli-print|test_.+|.+_bench)$")
      add_dependencies(${target} korvane_report_templates)
    endif()
  endforeach()
endfunction()
cmake_language(DEFER DIRECTORY ${CMAKE_SOURCE_DIR} CALL korvane_report_attach_templates)
