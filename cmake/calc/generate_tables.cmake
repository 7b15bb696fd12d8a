# Turns the standards' CSV tables into C++ arrays (run with cmake -P at build time).
#   -DDATA_DIR=<folder with the CSV files>  -DOUTPUT=<generated .cpp>
# Every cell must be a plain decimal number and every table must have its exact shape, so a
# damaged data file stops the build instead of changing a strength.

function(korvane_csv_rows csv expected_rows expected_fields out_var)
  file(STRINGS "${DATA_DIR}/${csv}" lines ENCODING UTF-8)
  list(LENGTH lines count)
  math(EXPR data_rows "${count} - 1")
  if(NOT data_rows EQUAL expected_rows)
    message(FATAL_ERROR "${csv}: ${data_rows} data rows, expected ${expected_rows}")
  endif()
  list(REMOVE_AT lines 0)  # header row
  set(body "")
  set(line_no 1)
  foreach(line IN LISTS lines)
    math(EXPR line_no "${line_no} + 1")
    string(STRIP "${line}" line)
    string(REPLACE "," ";" fields "${line}")
    list(LENGTH fields n)
    if(NOT n EQUAL expected_fields)
      message(FATAL_ERROR "${csv} line ${line_no}: ${n} fields, expected ${expected_fields}")
    endif()
    set(cells "")
    foreach(field IN LISTS fields)
      string(STRIP "${field}" field)
      if(NOT field MATCHES "^-?[0-9]+(\\.[0-9]+)?$")
        message(FATAL_ERROR "${csv} line ${line_no}: '${field}' is not a number")
      endif()
      list(APPEND cells "${field}")
    endforeach()
    list(JOIN cells ", " joined)
    string(APPEND body "    {${joined}},\n")
  endforeach()
  set(${out_var} "${body}" PARENT_SCOPE)
endfunction()

korvane_csv_rows(jgj23_2011_appendix_a.csv 201 14 appendix_a)
korvane_csv_rows(jgj23_2011_appendix_b.csv 172 14 appendix_b)
korvane_csv_rows(gbt50344_interval_coefficients.csv 65 7 interval)

set(content "// Generated from data/standards/*.csv by cmake/calc/generate_tables.cmake. Do not edit.
#include \"calc/standard_tables.h\"

namespace korvane::tables {

const double kAppendixA[kAppendixARows][kNationalFields] = {
${appendix_a}};

const double kAppendixB[kAppendixBRows][kNationalFields] = {
${appendix_b}};

const double kIntervalCoefficients[kIntervalRows][kIntervalFields] = {
${interval}};

}  // namespace korvane::tables
")

# Rewrite only on change so an unchanged table does not rebuild the library.
if(EXISTS "${OUTPUT}")
  file(READ "${OUTPUT}" old)
  if(old STREQUAL content)
    return()
  endif()
endif()
file(WRITE "${OUTPUT}" "${content}")
