# Strength calculation data: the standards' tables compiled into korvane_core, and the
# development rule files of the national standard in the application's Info folder.

set(KORVANE_STANDARDS_DIR ${CMAKE_SOURCE_DIR}/data/standards)
set(KORVANE_STANDARD_CSVS
    ${KORVANE_STANDARDS_DIR}/jgj23_2011_appendix_a.csv
    ${KORVANE_STANDARDS_DIR}/jgj23_2011_appendix_b.csv
    ${KORVANE_STANDARDS_DIR}/jgj23_2011_angle_correction.csv
    ${KORVANE_STANDARDS_DIR}/jgj23_2011_surface_correction.csv
    ${KORVANE_STANDARDS_DIR}/gbt50344_interval_coefficients.csv)

# ---- compiled tables -------------------------------------------------------------
set(KORVANE_CALC_TABLES_CPP ${CMAKE_BINARY_DIR}/generated/calc/standard_tables_data.cpp)
add_custom_command(
  OUTPUT ${KORVANE_CALC_TABLES_CPP}
  COMMAND ${CMAKE_COMMAND} -DDATA_DIR=${KORVANE_STANDARDS_DIR} -DOUTPUT=${KORVANE_CALC_TABLES_CPP}
          -P ${CMAKE_SOURCE_DIR}/cmake/calc/generate_tables.cmake
  DEPENDS ${KORVANE_STANDARD_CSVS} ${CMAKE_SOURCE_DIR}/cmake/calc/generate_tables.cmake
  COMMENT "Generating the standards' tables from data/standards"
  VERBATIM)
target_sources(korvane_core PRIVATE ${KORVANE_CALC_TABLES_CPP})

# ---- development rule files of the national standard ------------------------------
# Built by a small tool of the project through the same rule-file writer and table checks
# the command-line tool uses, into the Info folder beside the executables.
add_executable(korvane_rulegen ${CMAKE_SOURCE_DIR}/tools/rulegen.cpp)
target_link_libraries(korvane_rulegen PRIVATE korvane_core)
set_target_properties(korvane_rulegen PROPERTIES RUNTIME_OUTPUT_DIRECTORY ${CMAKE_BINARY_DIR}/tools)

set(KORVANE_INFO_DIR ${KORVANE_BIN_DIR}/Info)
set(KORVANE_NATIONAL_RULE_FILES ${KORVANE_INFO_DIR}/全国旧版.CALC ${KORVANE_INFO_DIR}/全国新版.CALC)
add_custom_command(
  OUTPUT ${KORVANE_NATIONAL_RULE_FILES}
  COMMAND ${CMAKE_COMMAND} -E make_directory ${KORVANE_INFO_DIR}
  COMMAND korvane_rulegen ${KORVANE_STANDARDS_DIR} ${KORVANE_INFO_DIR}
  DEPENDS korvane_rulegen ${KORVANE_STANDARD_CSVS}
  COMMENT "Building Info/全国旧版.CALC and Info/全国新版.CALC"
  VERBATIM)
add_custom_target(korvane_rule_files ALL DEPENDS ${KORVANE_NATIONAL_RULE_FILES})

# The application, the command-line tool, the tests and the benchmarks are defined after this
# file is read: attach the rule files to them once the whole project is known.
function(korvane_calc_attach_rule_files)
  get_property(targets DIRECTORY ${CMAKE_SOURCE_DIR} PROPERTY BUILDSYSTEM_TARGETS)
  foreach(target IN LISTS targets)
    if(target MATCHES "^(korvane|korvane-cli|korvane-cli-print|test_.+|.+_bench|fuzz_.+)$")
      add_dependencies(${target} korvane_rule_files)
    endif()
  endforeach()
endfunction()
cmake_language(DEFER DIRECTORY ${CMAKE_SOURCE_DIR} CALL korvane_calc_attach_rule_files)
