#include "calc/calc_test_support.h"

#include <fstream>
#include <sstream>
#include <stdexcept>

namespace korvane::test {

std::vector<std::vector<std::string>> ReadStandardCsv(const std::string& fileName) {
  std::ifstream in(std::string(KORVANE_SOURCE_DIR) + "/data/standards/" + fileName);
  if (!in) throw std::runtime_error("cannot open " + fileName);
  std::vector<std::vector<std::string>> rows;
  std::string line;
  while (std::getline(in, line)) {
    if (!line.empty() && line.back() == '\r') line.pop_back();
    if (line.empty()) continue;
    std::vector<std::string> cells;
    std::stringstream fields(line);
    std::string cell;
    while (std::getline(fields, cell, ',')) cells.push_back(cell);
    rows.push_back(cells);
  }
  return rows;
}

long DecimalTenths(const std::string& text) {
  auto dot = text.find('.');
  if (dot == std::string::npos || dot + 2 != text.size()) {
    throw std::runtime_error("not a number with one decimal: " + text);
  }
  bool negative = text[0] == '-';
  long whole = std::stol(text.substr(negative ? 1 : 0, dot - (negative ? 1 : 0)));
  long tenths = whole * 10 + (text[dot + 1] - '0');
  return negative ? -tenths : tenths;
}

}  // namespace korvane::test
