/*
 * Answers catalogue queries by building SQL with '?' parameters and running it through
 * Database::Run. Member search assembles its filters in SearchSql. On SQLite it may narrow names
 * through the trigram table and retries without it if that query fails. The rows are then sorted
 * by path bytes and member index. Yearly statistics run one totals query and then an optional
 * grouped one over the same date range, both sharing the counting columns. Duplicate report
 * numbers come from one query and are grouped in a map, giving key order.
 */
#include "catalogue/catalogue_queries.h"

#include <algorithm>
#include <cstdio>
#include <limits>
#include <map>

#include "calc/standards_catalogue.h"
#include "records/name_lists.h"

namespace korvane {

namespace {

// Counts UTF-8 characters by skipping continuation bytes (10xxxxxx), so a three-byte character
// counts once.
std::size_t CharacterCount(std::string_view utf8) {
  std::size_t n = 0;
  for (unsigned char c : utf8) n += (c & 0xC0) != 0x80;
  return n;
}

// An FTS5 phrase: the text in double quotes, quotes inside doubled.
std::string Phrase(std::string_view text) {
  // Wrapping the text in quotes makes FTS5 read it as a literal phrase rather than query syntax:
  // a"b becomes "a""b".
  std::string out = "\"";
  for (char c : text) out += c == '"' ? std::string("\"\"") : std::string(1, c);
  return out + "\"";
}

std::string SearchSql(Database& db, const SearchFilter& filter, bool nameIndex, std::vector<SqlValue>& params) {
  std::string sql =
      "SELECT m.path, m.member_index, f.project_name, m.name, m.grade, m.standard, m.estimated,"
      " m.meets_grade, m.test_date FROM catalogue_members m"
      " JOIN catalogue_files f ON f.path = m.path WHERE f.damaged = 0";
  // Cleared because SearchMembers calls this a second time for the fallback query with the same
  // vector.
  params.clear();
  if (filter.project) {
    sql += " AND f.project_name LIKE ? ESCAPE '\\'";
    params.emplace_back(LikeContains(*filter.project));
  }
  if (filter.name) {
    // The trigram table narrows the rows; LIKE decides, as it does on the server.
    if (nameIndex) {
      sql += " AND m.rowid IN (SELECT rowid FROM catalogue_member_names WHERE catalogue_member_names MATCH ?)";
      params.emplace_back(Phrase(*filter.name));
    }
    // LIKE is kept even when the trigram table is used, so the rows that match are the same with
    // or without it.
    sql += " AND m.name LIKE ? ESCAPE '\\'";
    params.emplace_back(LikeContains(*filter.name));
  }
  if (filter.grade) {
    sql += " AND m.grade = ?";
    params.emplace_back(*filter.grade);
  }
  if (filter.standard) {
    sql += " AND m.standard = ?";
    params.emplace_back(static_cast<std::int64_t>(*filter.standard));
  }
  if (filter.belowGrade) sql += " AND m.meets_grade = 0";
  if (filter.from) {
    sql += " AND m.test_date >= ?";
    params.emplace_back(*filter.from);
  }
  if (filter.to) {
    sql += " AND m.test_date <= ?";
    params.emplace_back(*filter.to);
  }
  if (filter.reportNo) {
    sql += " AND f.report_no = ?";
    params.emplace_back(*filter.reportNo);
  }
  // An offset without a limit still needs LIMIT in the SQL, so the largest int64 stands for no
  // limit. Negative limits and offsets become 0.
  if (filter.limit || filter.offset > 0) {
    // A page needs the order on the server; paths compare byte by byte on both engines.
    sql += db.engine() == "postgresql" ? " ORDER BY m.path COLLATE \"C\", m.member_index"
                                       : " ORDER BY m.path, m.member_index";
    sql += " LIMIT ? OFFSET ?";
    params.emplace_back(filter.limit ? std::max<std::int64_t>(*filter.limit, 0)
                                     : std::numeric_limits<std::int64_t>::max());
    params.emplace_back(std::max<std::int64_t>(filter.offset, 0));
  }
  return sql;
}

}  // namespace

Result<std::vector<FoundMember>> SearchMembers(Database& db, const SearchFilter& filter) {
  // SQLite's trigram table answers for three characters or more; shorter parts, or a catalogue
  // without the table (while a large load rebuilds it), are looked for member by member.
  const bool nameIndex = filter.name && db.engine() == "sqlite" && CharacterCount(*filter.name) >= 3;
  std::vector<SqlValue> params;
  std::string sql = SearchSql(db, filter, nameIndex, params);
  auto rows = db.Run(sql, params);
  // Any failure of the indexed query, such as a missing name table, is retried once without it. A
  // failure of the retry is returned.
  if (!rows && nameIndex) {
    sql = SearchSql(db, filter, false, params);
    rows = db.Run(sql, params);
  }
  if (!rows) return Error{rows.error()};
  std::vector<FoundMember> found;
  found.reserve(rows->size());
  for (const SqlRow& r : *rows) {
    FoundMember f;
    f.file = AsText(r[0]);
    f.member = static_cast<int>(AsInt(r[1]));
    f.project = AsText(r[2]);
    f.name = AsText(r[3]);
    f.grade = AsText(r[4]);
    f.standard = static_cast<int>(AsInt(r[5]));
    if (!IsNull(r[6])) f.estimated = AsDouble(r[6]);
    if (!IsNull(r[7])) f.meetsGrade = AsInt(r[7]) != 0;
    if (!IsNull(r[8])) f.testDate = AsText(r[8]);
    found.push_back(std::move(f));
  }
  // The rows are sorted here as well, so an unpaged result, which SQL leaves unordered, still
  // comes in path-byte then member order.
  std::sort(found.begin(), found.end(), [](const FoundMember& a, const FoundMember& b) {
    return a.file != b.file ? a.file < b.file : a.member < b.member;
  });
  return found;
}

namespace {

std::string GroupKey(StatsGrouping grouping, const SqlValue& v) {
  switch (grouping) {
    case StatsGrouping::kStandard: {
      std::string_view name = StandardName(static_cast<int>(AsInt(v)));
      // An index with no known name is keyed by its number as text.
      return name.empty() ? AsText(v) : std::string(name);
    }
    case StatsGrouping::kKind: {
      std::string_view name = ListText(kMemberKinds, static_cast<int>(AsInt(v)));
      return name.empty() ? AsText(v) : std::string(name);
    }
    default:
      return AsText(v);
  }
}

// The four counts sit in consecutive columns from first: 0 in the totals row, 1 in grouped rows
// where column 0 is the key.
YearCounts Counts(const SqlRow& r, std::size_t first) {
  return {AsInt(r[first]), AsInt(r[first + 1]), AsInt(r[first + 2]), AsInt(r[first + 3])};
}

}  // namespace

Result<YearStats> StatsForYear(Database& db, int year, StatsGrouping grouping) {
  char from[16], to[16];
  // ISO dates compare correctly as text, so year 2023 selects "2023-01-01" through "2023-12-31"
  // inclusive.
  std::snprintf(from, sizeof from, "%04d-01-01", year);
  std::snprintf(to, sizeof to, "%04d-12-31", year);
  const SqlValue range[] = {std::string(from), std::string(to)};
  const std::string counts =
      "COUNT(DISTINCT path), COUNT(*), COALESCE(SUM(area_count), 0),"
      " COALESCE(SUM(CASE WHEN meets_grade = 0 THEN 1 ELSE 0 END), 0)"
      " FROM catalogue_members WHERE test_date >= ? AND test_date <= ?";
  YearStats stats;
  stats.year = year;
  auto total = db.Run("SELECT " + counts, range);
  if (!total) return Error{total.error()};
  if (!total->empty()) stats.total = Counts((*total)[0], 0);

  std::string column;
  switch (grouping) {
    // kNone returns after the totals, skipping the grouped query.
    case StatsGrouping::kNone: return stats;
    case StatsGrouping::kMonth: column = "substr(test_date, 1, 7)"; break;
    case StatsGrouping::kStandard: column = "standard"; break;
    case StatsGrouping::kGrade: column = "grade"; break;
    case StatsGrouping::kKind: column = "kind"; break;
  }
  auto rows = db.Run("SELECT " + column + ", " + counts + " GROUP BY " + column, range);
  if (!rows) return Error{rows.error()};
  std::map<std::string, YearCounts> groups;
  // The std::map orders the groups by their display key, not by the raw column value.
  for (const SqlRow& r : *rows) groups[GroupKey(grouping, r[0])] = Counts(r, 1);
  stats.groups.assign(groups.begin(), groups.end());
  return stats;
}

Result<std::vector<DuplicateReport>> DuplicateReportNumbers(Database& db) {
  // Empty report numbers are excluded, and damaged files count neither toward a duplicate nor in
  // its file list.
  auto rows = db.Run(
      "SELECT report_no, path FROM catalogue_files WHERE damaged = 0 AND report_no <> '' AND"
      " report_no IN (SELECT report_no FROM catalogue_files WHERE damaged = 0"
      " GROUP BY report_no HAVING COUNT(*) > 1)");
  if (!rows) return Error{rows.error()};
  std::map<std::string, std::vector<std::string>> byNumber;
  for (const SqlRow& r : *rows) byNumber[AsText(r[0])].push_back(AsText(r[1]));
  std::vector<DuplicateReport> out;
  for (auto& [number, files] : byNumber) {
    std::sort(files.begin(), files.end());
    out.push_back({number, std::move(files)});
  }
  return out;
}

}  // namespace korvane
