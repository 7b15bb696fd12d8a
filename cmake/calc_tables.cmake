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
