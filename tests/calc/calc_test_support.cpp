/*
 * Test helpers that read the standards' CSV files from the source tree, turn one-decimal text into
 * exact tenths, build a linear conversion table, write rule files into an application folder and
 * make members whose areas have chosen mean rebounds. RecordingContext hands the evaluation a
 * context whose callbacks record into shared storage.
 */
#include "calc/calc_test_support.h"

#include "calc/rule_file_writer.h"

#include <filesystem>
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
    // Drops the carriage return of CRLF lines and skips blank lines; cells split on bare commas,
    // with no quoting.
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
  // Exactly one digit must follow the dot: "23.30" or "23" throws.
  if (dot == std::string::npos || dot + 2 != text.size()) {
    throw std::runtime_error("not a number with one decimal: " + text);
  }
  // The sign is split off first: "-2.5" must give -25, whereas stol("-2") × 10 + 5 would give -15.
  bool negative = text[0] == '-';
  long whole = std::stol(text.substr(negative ? 1 : 0, dot - (negative ? 1 : 0)));
  long tenths = whole * 10 + (text[dot + 1] - '0');
  return negative ? -tenths : tenths;
}

std::unique_ptr<RuleTables> LinearConversionRules() {
  auto t = std::make_unique<RuleTables>();
  ConversionTable& c = t->conversion;
  c.columns = 14;
  c.lastRow = 301;
  for (int k = 1; k < 14; ++k) c.cell(0, k) = 0.5f * static_cast<float>(k - 1);
  for (int row = 1; row <= 301; ++row) {
    // Keys are kept in integer tenths, so row 1 is 10.0 and row 301 is 70.0; row 101 (R 30.0)
    // holds (300 - 10) / 10 = 29.0 in column 3 (depth 1.0 mm).
    const int rTenths = 100 + 2 * (row - 1);
    c.cell(row, 0) = static_cast<float>(rTenths / 10.0);
    for (int k = 1; k < 14; ++k) c.cell(row, k) = static_cast<float>((rTenths - 5 * (k - 1)) / 10.0);
  }
  return t;
}

void WriteRules(const std::string& appDir, const std::string& fileName, const RuleTables& tables) {
  std::filesystem::create_directories(appDir + "/Info");
  Status written = WriteRuleFile(appDir + "/Info/" + fileName, tables);
  if (!written) throw std::runtime_error(written.error());
}

void SetAreaRebound(MemberRecord& m, int area, long rmTenths) {
  const int base = static_cast<int>(rmTenths / 10);
  const int extra = static_cast<int>(rmTenths % 10);
  // Sorted: 3 + (10 - extra) readings of base, then extra + 3 of base + 1; the middle ten
  // sum to 10 * base + extra.
  for (int r = 0; r < kReadingsPerArea; ++r) {
    // For 302: base 30, extra 2, giving 11 readings of 30 and 5 of 31; dropping three at each end
    // leaves eight 30s and two 31s, which sum to 302.
    m.readings[area][r] = static_cast<uint8_t>(r < 13 - extra ? base : base + 1);
  }
}

MemberRecord MemberWithRebounds(int standard, const std::vector<long>& rmTenths,
                                int carbonationQuarters) {
  MemberRecord m = MakeEmptyMember();
  m.standard = static_cast<int8_t>(standard);
  m.areaCount = static_cast<uint8_t>(rmTenths.size());
  m.angle = 4;
  m.surface = 0;
  for (std::size_t i = 0; i < rmTenths.size(); ++i) {
    SetAreaRebound(m, static_cast<int>(i), rmTenths[i]);
    m.areaCarbonation[i] = static_cast<int8_t>(carbonationQuarters);
    m.coreStrength[i] = -1.0f;
    m.areaAngle[i] = 4;
  }
  return m;
}

RecordingContext::RecordingContext(const std::string& appDir)
    : statuses(std::make_shared<std::vector<std::string>>()), waits(std::make_shared<int>(0)) {
  ctx.appDir = appDir + "/";
  auto s = statuses;
  ctx.status = [s](std::string_view text) { s->emplace_back(text); };
  auto w = waits;
  ctx.wait = [w](int) { ++*w; };
}

}  // namespace korvane::test
