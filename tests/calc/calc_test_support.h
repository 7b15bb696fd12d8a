#pragma once
// Helpers for the calculation tests: the standards' CSV files as text, rule tables built in
// memory, and rule files written into a test's application folder.

#include <memory>
#include <string>
#include <vector>

#include "calc/calc_context.h"
#include "calc/rule_tables.h"
#include "records/member_record.h"

namespace korvane::test {

// Cells of a CSV file in data/standards, header row included, as the text written there.
std::vector<std::vector<std::string>> ReadStandardCsv(const std::string& fileName);

// "23.3" as 233, from the text alone (no floating point involved).
long DecimalTenths(const std::string& text);

// Fills a table from rows (row 0 is the header row); columns and lastRow follow the rows.
template <class Table>
void FillTable(Table& table, const std::vector<std::vector<float>>& rows) {
  table = Table{};
  table.columns = rows.empty() ? 0 : static_cast<int>(rows[0].size());
  table.lastRow = static_cast<int>(rows.size()) - 1;
  for (std::size_t r = 0; r < rows.size(); ++r) {
    for (std::size_t c = 0; c < rows[r].size(); ++c) {
      table.cell(static_cast<int>(r), static_cast<int>(c)) = rows[r][c];
    }
  }
}

inline std::unique_ptr<RuleTables> EmptyRuleTables() { return std::make_unique<RuleTables>(); }

// Conversion table for tests: R = 10.0 .. 70.0 in steps of 0.2, carbonation columns 0.0 ..
// 6.0 mm; the strength is R less 0.5 MPa per half millimetre, so f = R at depth 0.
std::unique_ptr<RuleTables> LinearConversionRules();

// Writes tables as appDir/Info/<fileName>, creating the folder.
void WriteRules(const std::string& appDir, const std::string& fileName, const RuleTables& tables);

// Sixteen readings of area `area` whose mean rebound is rmTenths / 10 (e.g. 302 -> 30.2).
void SetAreaRebound(MemberRecord& m, int area, long rmTenths);

// A member of `standard` with one area per mean rebound (in tenths), horizontal, side surface,
// every area measured at `carbonationQuarters`, no cores.
MemberRecord MemberWithRebounds(int standard, const std::vector<long>& rmTenths,
                                int carbonationQuarters = 0);

// A context whose application folder is appDir, collecting the status texts it is given.
struct RecordingContext {
  explicit RecordingContext(const std::string& appDir);
  CalcContext ctx;
  std::shared_ptr<std::vector<std::string>> statuses;
  std::shared_ptr<int> waits;
};

}  // namespace korvane::test
