// The same catalogue on SQLite and on a real PostgreSQL server: the same rows, the same counts.

#include <gtest/gtest.h>

#include <cmath>
#include <filesystem>
#include <limits>
#include <memory>

#include "catalogue/catalogue_expectations.h"
#include "calc/calc_context.h"
#include "catalogue/catalogue_schema.h"
#include "catalogue/database.h"
#include "catalogue/indexer.h"
#include "catalogue/throwaway_postgres.h"
#include "cli/cli_process.h"
#include "support/test_support.h"

namespace korvane {
namespace {

using test::RunCli;
using test::TempDir;

// One throwaway PostgreSQL server is shared by every test in the suite. It is started once before
// the first test and deleted after the last.
class BothEngines : public ::testing::Test {
 protected:
  static void SetUpTestSuite() {
    // Without server binaries, server_ stays null, and SetUp then skips each test instead of
    // failing it.
    if (test::ThrowAwayPostgres::ServerBinaries().empty()) return;
    server_ = new test::ThrowAwayPostgres;
    // The start result is kept so that each test can fail in SetUp with the server's own error
    // text.
    started_ = server_->Start();
  }
  static void TearDownTestSuite() {
    delete server_;
    server_ = nullptr;
  }
  void SetUp() override {
    if (!server_) GTEST_SKIP() << "PostgreSQL's server is not installed (package postgresql)";
    ASSERT_TRUE(started_) << server_->error();
  }
  // The URL names the server's postgres database. Tests that need a database of their own replace
  // its nine-character "/postgres" tail.
  static std::string Url() { return server_->url(); }

  static test::ThrowAwayPostgres* server_;
  static bool started_;
};

test::ThrowAwayPostgres* BothEngines::server_ = nullptr;
bool BothEngines::started_ = false;

// Values go in through placeholders and come back unchanged on either engine.
TEST_F(BothEngines, ValuesComeBackAsTheyWent) {
  TempDir dir;
  // The values cover the int64 edges, a double widened from a float, a tiny double, text with
  // placeholder and LIKE characters, empty text, and null.
  const std::vector<SqlValue> values = {
      SqlValue(std::int64_t{0}), SqlValue(std::numeric_limits<std::int64_t>::max()),
      SqlValue(std::int64_t{-42}), SqlValue(0.1), SqlValue(29.899999618530273), SqlValue(1e-300),
      SqlValue(std::string("它's ? 100%_\\")), SqlValue(std::string()), SqlValue(nullptr)};
  // The same statements run on a SQLite file and on the server, so any difference between the
  // engines shows as a failure under the traced URL.
  for (const std::string& url : {dir.file("v.sqlite"), Url()}) {
    SCOPED_TRACE(url);
    auto db = OpenDatabase(url);
    ASSERT_TRUE(db) << db.error();
    // The table is dropped first so that a rerun against the same server starts with no rows.
    ASSERT_TRUE((*db)->Run("DROP TABLE IF EXISTS roundtrip"));
    ASSERT_TRUE((*db)->Run("CREATE TABLE roundtrip (n INTEGER, i BIGINT, d DOUBLE PRECISION, t TEXT)"));
    for (std::size_t k = 0; k < values.size(); ++k) {
      const SqlValue& v = values[k];
      // Column n keeps the value's index for ordering. Each value goes into the one column of its
      // type; null goes into the text column, and the other columns stay null.
      std::vector<SqlValue> row = {static_cast<std::int64_t>(k), nullptr, nullptr, nullptr};
      if (std::holds_alternative<std::int64_t>(v)) row[1] = v;
      if (std::holds_alternative<double>(v)) row[2] = v;
      if (std::holds_alternative<std::string>(v) || IsNull(v)) row[3] = v;
      auto r = (*db)->Run("INSERT INTO roundtrip (n, i, d, t) VALUES (?, ?, ?, ?)", row);
      ASSERT_TRUE(r) << r.error();
    }
    // The '?' inside the quoted literal must not be taken as a placeholder; it must come back as
    // the one-character text "?".
    auto rows = (*db)->Run("SELECT i, d, t, '?' FROM roundtrip ORDER BY n");
    ASSERT_TRUE(rows) << rows.error();
    ASSERT_EQ(rows->size(), values.size());
    for (std::size_t k = 0; k < values.size(); ++k) {
      const SqlRow& r = (*rows)[k];
      // Reads the value back from the column its type was written to at insert time.
      const SqlValue& got = std::holds_alternative<std::int64_t>(values[k]) ? r[0]
                            : std::holds_alternative<double>(values[k])   ? r[1]
                                                                          : r[2];
      EXPECT_EQ(got, values[k]) << k;
      EXPECT_EQ(r[3], SqlValue(std::string("?")));
    }
    // A text found literally: LIKE's wildcards in the searched text match only themselves.
    const SqlValue like[] = {LikeContains("100%_")};
    auto found = (*db)->Run("SELECT n FROM roundtrip WHERE t LIKE ? ESCAPE '\\'", like);
    ASSERT_TRUE(found) << found.error();
    ASSERT_EQ(found->size(), 1u);
    EXPECT_EQ((*found)[0][0], SqlValue(std::int64_t{6}));
  }
}

// Every search and statistics answer, byte for byte, from both engines; and right.
void ExpectSameAnswers(const std::string& sqlite, const std::string& pg,
                       const std::vector<test::ExpectedMember>& all) {
  // Runs one CLI command on each engine and requires byte-identical output. The server's JSON is
  // then parsed with exceptions off, so bad output becomes a discarded value instead of a throw.
  auto both = [&](std::vector<std::string> args) {
    auto a = args, b = args;
    a.insert(a.end(), {"--db", sqlite});
    b.insert(b.end(), {"--db", pg});
    auto fromSqlite = RunCli(a), fromPg = RunCli(b);
    EXPECT_EQ(fromPg.exitCode, 0) << fromPg.err;
    EXPECT_EQ(fromSqlite.out, fromPg.out) << args[0] << " " << (args.size() > 2 ? args[2] : "");
    return nlohmann::json::parse(fromPg.out, nullptr, false);
  };
  for (const test::SearchCase& c : test::SearchCases()) {
    std::vector<std::string> args = {"search", "--json"};
    args.insert(args.end(), c.options.begin(), c.options.end());
    // The rows found are checked against the ones computed from the fixture's member list.
    test::ExpectRows(both(args), test::Found(all, c), "search " + (c.options.empty() ? "" : c.options[0]));
  }
  for (const auto& [year, by] : test::StatsCases()) {
    std::vector<std::string> args = {"stats", "--json", "--year", std::to_string(year)};
    // --by is added only when the case names a grouping; otherwise the command gives yearly
    // totals.
    if (!by.empty()) args.insert(args.end(), {"--by", by});
    EXPECT_EQ(both(args), test::ExpectedStats(all, year, by)) << year << " by " << by;
  }
  // The duplicates report is only compared between engines; its content is not checked.
  both({"index", "--json", "--duplicates"});
}

TEST_F(BothEngines, SameFixtureSameAnswersBeforeAndAfterChanges) {
  TempDir dir;
  auto folder = test::MakeProjectFolder(dir.path() / "projects");
  const std::string sqlite = dir.file("catalogue.sqlite");
  // A database of the test's own on the server, so reruns start empty.
  {
    auto admin = OpenDatabase(Url());
    ASSERT_TRUE(admin) << admin.error();
    ASSERT_TRUE((*admin)->Run("DROP DATABASE IF EXISTS fixture"));
    ASSERT_TRUE((*admin)->Run("CREATE DATABASE fixture"));
  }
  std::string pg = Url();
  // For example, ".../postgres" becomes ".../fixture": rfind finds the last "/postgres", and nine
  // characters are replaced.
  pg.replace(pg.rfind("/postgres"), 9, "/fixture");

  for (const std::string& db : {sqlite, pg}) {
    auto run = RunCli({"index", folder.root.string(), "--db", db, "--json"});
    ASSERT_EQ(run.exitCode, 0) << run.err;
    auto json = nlohmann::json::parse(run.out);
    // Of the fixture's files, four are catalogued and one is reported damaged.
    EXPECT_EQ(json["added"], 4) << db;
    EXPECT_EQ(json["damaged"], 1) << db;
  }
  ExpectSameAnswers(sqlite, pg, test::ExpectedMembers({folder.p1, folder.p2, folder.p3, folder.p4}));

  // One member's grade and the file's time change. The third file is deleted, and the fourth is
  // resized to 3100 bytes.
  test::SetMemberGrade(folder.p1, 0, "C50");
  test::BumpModificationTime(folder.p1, 5);
  std::filesystem::remove(folder.p3);
  std::filesystem::resize_file(folder.p4, 3000 + 100);
  std::string indexed;
  for (const std::string& db : {sqlite, pg}) {
    auto run = RunCli({"index", folder.root.string(), "--db", db, "--json"});
    ASSERT_EQ(run.exitCode, 0) << run.err;
    // The first engine's report becomes the reference that the second must match exactly.
    if (indexed.empty()) indexed = run.out;
    else EXPECT_EQ(run.out, indexed);
  }
  EXPECT_EQ(nlohmann::json::parse(indexed)["updated"], 1);
  // After the changes, only the members of the first two files are expected.
  ExpectSameAnswers(sqlite, pg, test::ExpectedMembers({folder.p1, folder.p2}));
}

// A large load, which builds the search indexes (trigrams included) after writing the rows,
// answers on both engines as the files say.
TEST_F(BothEngines, LargeLoadSameAnswers) {
  TempDir dir;
  auto folder = test::MakeProjectFolder(dir.path() / "projects");
  const std::string sqlite = dir.file("catalogue.sqlite");
  {
    auto admin = OpenDatabase(Url());
    ASSERT_TRUE(admin) << admin.error();
    ASSERT_TRUE((*admin)->Run("DROP DATABASE IF EXISTS bulk"));
    ASSERT_TRUE((*admin)->Run("CREATE DATABASE bulk"));
  }
  std::string pg = Url();
  pg.replace(pg.rfind("/postgres"), 9, "/bulk");
  CalcContext calc;
  // appDir needs its trailing slash.
  calc.appDir = std::string(KORVANE_BIN_DIR) + "/";
  IndexOptions options;
  // Bulk-load mode is the path that writes the rows first and builds the search indexes
  // afterwards.
  options.bulkLoadMembers = 1;
  const std::string roots[] = {folder.root.string()};
  for (const std::string& url : {sqlite, pg}) {
    auto db = OpenDatabase(url);
    ASSERT_TRUE(db) << db.error();
    auto summary = IndexFolders(**db, roots, calc, options);
    ASSERT_TRUE(summary) << summary.error();
    EXPECT_EQ(summary->added, 4) << url;
  }
  // The name indexes are back after the load: SQLite's trigram table holds every member.
  {
    auto db = OpenDatabase(pg);
    ASSERT_TRUE(db) << db.error();
    // The server's trigram name index must exist again after the bulk load.
    auto trigrams = (*db)->Run("SELECT 1 FROM pg_indexes WHERE indexname = 'catalogue_members_name_trgm'");
    ASSERT_TRUE(trigrams) << trigrams.error();
    EXPECT_EQ(trigrams->size(), 1u) << "the server's name index (pg_trgm)";
    auto local = OpenDatabase(sqlite);
    ASSERT_TRUE(local) << local.error();
    auto names = (*local)->Run("SELECT COUNT(*) FROM catalogue_member_names");
    ASSERT_TRUE(names) << names.error();
    // 42 is the number of members in the four fixture files, so every member has a name row.
    EXPECT_EQ(AsInt((*names)[0][0]), 42);
  }
  ExpectSameAnswers(sqlite, pg, test::ExpectedMembers({folder.p1, folder.p2, folder.p3, folder.p4}));
}

// A file name that is not UTF-8 (GBK, as copied from a Windows share) is kept escaped the same
// way on both engines, and the folder's other files are catalogued with it.
TEST_F(BothEngines, FileNameNotInUtf8IsCataloguedOnBoth) {
  TempDir dir;
  const std::filesystem::path folder = dir.path() / "gbk";
  std::filesystem::create_directories(folder);
  for (int i = 1; i <= 3; ++i) {
    test::MakeProject((folder / ("ok" + std::to_string(i) + ".KVRA")).string(), 4, i, "工程" + std::to_string(i),
                      "G-" + std::to_string(i));
  }
  // These bytes are not valid UTF-8, so the path cannot be stored as plain text.
  const std::string gbkName = (folder / "\xb6\xfe\xb2\xe3\xc1\xba.KVRA").string();  // 二层梁 in GBK
  std::filesystem::copy_file(folder / "ok1.KVRA", gbkName);
  const std::string sqlite = dir.file("catalogue.sqlite");
  {
    auto admin = OpenDatabase(Url());
    ASSERT_TRUE(admin) << admin.error();
    ASSERT_TRUE((*admin)->Run("DROP DATABASE IF EXISTS gbk"));
    ASSERT_TRUE((*admin)->Run("CREATE DATABASE gbk"));
  }
  std::string pg = Url();
  pg.replace(pg.rfind("/postgres"), 9, "/gbk");
  // The first pass adds the four files; the second must find all four unchanged. Both engines must
  // print the same report in each pass.
  for (int pass = 0; pass < 2; ++pass) {
    std::string indexed;
    for (const std::string& db : {sqlite, pg}) {
      auto run = RunCli({"index", folder.string(), "--db", db, "--json"});
      ASSERT_EQ(run.exitCode, 0) << db << ": " << run.err;
      auto json = nlohmann::json::parse(run.out);
      EXPECT_EQ(json[pass == 0 ? "added" : "unchanged"], 4) << db;
      if (indexed.empty()) indexed = run.out;
      else EXPECT_EQ(run.out, indexed);
    }
  }
  auto fromSqlite = RunCli({"search", "--db", sqlite, "--json"});
  auto fromPg = RunCli({"search", "--db", pg, "--json"});
  ASSERT_EQ(fromPg.exitCode, 0) << fromPg.err;
  EXPECT_EQ(fromSqlite.out, fromPg.out);
  auto found = nlohmann::json::parse(fromPg.out);  // strict: refuses bytes that are not UTF-8
  // Four files with four members each give 16.
  ASSERT_EQ(found["members"].size(), 16u);
  // Each byte that is not UTF-8 is stored as the four characters backslash, x and two hex digits.
  EXPECT_EQ(found["members"][0]["file"], (folder / "\\xb6\\xfe\\xb2\\xe3\\xc1\\xba.KVRA").string());
}

// One entry the database refuses (here by a rule of the database's keeper) is named, and the
// folder's other files are written, on either engine.
TEST_F(BothEngines, OneEntryTheDatabaseRefusesIsNamedAndTheRestWritten) {
  TempDir dir;
  const std::filesystem::path folder = dir.path() / "f";
  std::filesystem::create_directories(folder);
  for (const char* name : {"a", "bad", "c"}) {
    test::MakeProject((folder / (std::string(name) + ".KVRA")).string(), 3, name[0], "工程", name);
  }
  {
    auto admin = OpenDatabase(Url());
    ASSERT_TRUE(admin) << admin.error();
    ASSERT_TRUE((*admin)->Run("DROP DATABASE IF EXISTS refuses"));
    ASSERT_TRUE((*admin)->Run("CREATE DATABASE refuses"));
  }
  std::string pg = Url();
  pg.replace(pg.rfind("/postgres"), 9, "/refuses");
  const std::string sqlite = dir.file("catalogue.sqlite");
  const std::string roots[] = {folder.string()};
  CalcContext calc;
  calc.appDir = std::string(KORVANE_BIN_DIR) + "/";
  for (const std::string& url : {sqlite, pg}) {
    SCOPED_TRACE(url);
    auto db = OpenDatabase(url);
    ASSERT_TRUE(db) << db.error();
    // The schema must exist before the refusing rule can attach to catalogue_files.
    ASSERT_TRUE(EnsureCatalogueSchema(**db));
    // SQLite refuses through a trigger that aborts the insert; the server refuses through a CHECK
    // constraint. Both fire only for paths containing "bad".
    auto rule = (*db)->Run(url == sqlite ? "CREATE TRIGGER refuse BEFORE INSERT ON catalogue_files"
                                           " WHEN new.path LIKE '%bad%' BEGIN SELECT RAISE(ABORT, 'not this one'); END"
                                         : "ALTER TABLE catalogue_files ADD CONSTRAINT refuse CHECK (path NOT LIKE '%bad%')");
    ASSERT_TRUE(rule) << rule.error();
    auto summary = IndexFolders(**db, roots, calc);
    ASSERT_TRUE(summary) << summary.error();
    ASSERT_EQ(summary->problems.size(), 1u);
    // The refused file is reported with its path followed by ": not written".
    EXPECT_TRUE(summary->problems[0].starts_with((folder / "bad.KVRA").string() + ": not written")) << summary->problems[0];
    auto files = (*db)->Run("SELECT path FROM catalogue_files ORDER BY path");
    ASSERT_TRUE(files) << files.error();
    ASSERT_EQ(files->size(), 2u);
    EXPECT_EQ(AsText((*files)[1][0]), (folder / "c.KVRA").string());
    auto members = (*db)->Run("SELECT COUNT(*) FROM catalogue_members");
    ASSERT_TRUE(members) << members.error();
    // Three members each from a.KVRA and c.KVRA give 6; none of bad.KVRA's members are written.
    EXPECT_EQ(AsInt((*members)[0][0]), 6);
  }
}

// A fault of the server says the server's reason (here: the session ended by the server), and
// the next transaction connects again.
TEST_F(BothEngines, ServerFaultSaysTheReasonAndTheNextTransactionReconnects) {
  auto db = OpenDatabase(Url());
  ASSERT_TRUE(db) << db.error();
  // This session's backend process id is what the second connection terminates.
  auto pid = (*db)->Run("SELECT pg_backend_pid()");
  ASSERT_TRUE(pid) << pid.error();
  {
    auto admin = OpenDatabase(Url());
    ASSERT_TRUE(admin) << admin.error();
    const SqlValue v[] = {(*pid)[0][0]};
    // The placeholder is cast to INTEGER so the server accepts it as pg_terminate_backend's
    // argument.
    ASSERT_TRUE((*admin)->Run("SELECT pg_terminate_backend(CAST(? AS INTEGER))", v));
  }
  // The first statement gets the server's last word; the next finds no connection at all.
  for (const char* sql : {"SELECT 1", "SELECT 2"}) {
    auto failed = (*db)->Run(sql);
    ASSERT_FALSE(failed) << sql;
    EXPECT_TRUE(failed.error().starts_with("PostgreSQL: ")) << failed.error();
    // More than ten characters after the prefix means a real reason was passed on, not just the
    // prefix.
    EXPECT_GT(failed.error().size(), std::string("PostgreSQL: ").size() + 10) << sql << ": " << failed.error();
  }
  // Begin is expected to open a fresh connection after the lost one. The statement and commit that
  // follow must then succeed.
  ASSERT_TRUE((*db)->Begin());
  auto again = (*db)->Run("SELECT 1");
  EXPECT_TRUE(again) << again.error();
  EXPECT_TRUE((*db)->Commit());
}

}  // namespace
}  // namespace korvane
