// An indexing run cancelled half-way, as the window's progress lets the user do: every entry
// in the catalogue is whole, and a second run finishes the work.

#include <gtest/gtest.h>

#include <map>

#include "calc/calc_context.h"
#include "catalogue/catalogue_expectations.h"
#include "catalogue/database.h"
#include "catalogue/indexer.h"
#include "support/test_support.h"

namespace korvane {
namespace {

using test::TempDir;

CalcContext RulesOfTheBuild() {
  CalcContext calc;
  calc.appDir = std::string(KORVANE_BIN_DIR) + "/";
  return calc;
}

// Files whose entry says how many members it has, against the member rows there are.
std::map<std::string, std::pair<std::int64_t, std::int64_t>> EntryCounts(Database& db) {
  std::map<std::string, std::pair<std::int64_t, std::int64_t>> out;
  auto rows = db.Run(
      "SELECT f.path, f.member_count, (SELECT COUNT(*) FROM catalogue_members m WHERE m.path = f.path)"
      " FROM catalogue_files f WHERE f.damaged = 0");
  EXPECT_TRUE(rows) << rows.error();
  if (rows) {
    for (const SqlRow& r : *rows) out[AsText(r[0])] = {AsInt(r[1]), AsInt(r[2])};
  }
  return out;
}

TEST(IndexerRuns, CancelledRunKeepsWholeEntriesAndTheNextRunFinishes) {
  TempDir dir;
  auto folder = test::MakeProjectFolder(dir.path() / "projects");
  const std::string path = dir.file("catalogue.sqlite");
  auto all = test::ExpectedMembers({folder.p1, folder.p2, folder.p3, folder.p4});
  CalcContext calc = RulesOfTheBuild();
  const std::string roots[] = {folder.root.string()};

  std::size_t calls = 0;
  int damagedFirst = 0;
  IndexOptions options;
  options.filesPerTransaction = 1;
  options.progress = [&](std::size_t, std::size_t) { ++calls; };
  options.cancelled = [&] { return calls >= 2; };  // the user cancels after two files
  {
    auto db = OpenDatabase(path);
    ASSERT_TRUE(db) << db.error();
    auto summary = IndexFolders(**db, roots, calc, options);
    ASSERT_TRUE(summary) << summary.error();
    EXPECT_TRUE(summary->cancelled);
    EXPECT_EQ(summary->added + static_cast<int>(summary->damaged.size()), 2);
    damagedFirst = static_cast<int>(summary->damaged.size());
    auto counts = EntryCounts(**db);
    EXPECT_EQ(counts.size(), static_cast<std::size_t>(summary->added));
    for (const auto& [file, c] : counts) EXPECT_EQ(c.first, c.second) << file;
  }

  // A second run without cancelling takes the rest, and the catalogue answers as a whole one.
  auto db = OpenDatabase(path);
  ASSERT_TRUE(db) << db.error();
  auto rest = IndexFolders(**db, roots, calc);
  ASSERT_TRUE(rest) << rest.error();
  EXPECT_FALSE(rest->cancelled);
  // The damaged file, when the first run got to it, is remembered as unchanged.
  EXPECT_EQ(rest->unchanged + rest->added, 4 + damagedFirst);
  EXPECT_LT(rest->added, 4);
  EXPECT_EQ(rest->damaged.size(), 1u);
  for (const auto& [file, c] : EntryCounts(**db)) EXPECT_EQ(c.first, c.second) << file;
  test::ExpectSearches(path, all);
  test::ExpectStats(path, all);
}

}  // namespace
}  // namespace korvane
