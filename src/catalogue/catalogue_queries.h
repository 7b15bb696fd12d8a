#pragma once
// What the catalogue answers: members matching a search, a year's statistics, report
// numbers used by more than one project. Rows come back in byte order of path (and member),
// so both engines give the same list whatever their collation.

#include <cstdint>
#include <optional>
#include <string>
#include <utility>
#include <vector>

#include "catalogue/database.h"

namespace korvane {

struct SearchFilter {
  std::optional<std::string> project;   // part of the project name
  std::optional<std::string> name;      // part of the member name
  std::optional<std::string> grade;     // the design grade exactly ("C30")
  std::optional<int> standard;          // standard index
  bool belowGrade = false;              // only members below their grade
  std::optional<std::string> from;      // test date on or after ("YYYY-MM-DD")
  std::optional<std::string> to;        // test date on or before
  std::optional<std::string> reportNo;  // the report number exactly
  // A page of the list: at most limit members (none: all), after skipping offset of them.
  std::optional<std::int64_t> limit;
  std::int64_t offset = 0;
};

struct FoundMember {
  std::string file;
  int member = 0;  // from 0
  std::string project;
  std::string name;
  std::string grade;
  int standard = 0;
  std::optional<double> estimated;
  std::optional<bool> meetsGrade;
  std::optional<std::string> testDate;
};

Result<std::vector<FoundMember>> SearchMembers(Database& db, const SearchFilter& filter);

struct YearCounts {
  std::int64_t projects = 0;  // files with a member tested in the year
  std::int64_t members = 0;
  std::int64_t areas = 0;
  std::int64_t belowGrade = 0;
};

enum class StatsGrouping { kNone, kMonth, kStandard, kGrade, kKind };

struct YearStats {
  int year = 0;
  YearCounts total;
  // Keys: "YYYY-MM", the standard's name, the grade, the member kind's name; in key order.
  std::vector<std::pair<std::string, YearCounts>> groups;
};

// Members counted by their test date.
Result<YearStats> StatsForYear(Database& db, int year, StatsGrouping grouping);

struct DuplicateReport {
  std::string reportNo;
  std::vector<std::string> files;
};

Result<std::vector<DuplicateReport>> DuplicateReportNumbers(Database& db);

}  // namespace korvane
