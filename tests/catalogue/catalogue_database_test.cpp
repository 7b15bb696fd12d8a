// Which databases the catalogue commands take, and catalogues in a bad way: a name that keeps
// nothing, another program's database, a name table dropped by hand, a catalogue the user may
// only read.

#include <gtest/gtest.h>
#include <nlohmann/json.hpp>
#include <sqlite3.h>
#include <sys/stat.h>

#include <filesystem>

#include "catalogue/catalogue_expectations.h"
#include "catalogue/unprivileged_run.h"
#include "cli/cli_process.h"
#include "support/test_support.h"

namespace korvane {
namespace {

namespace fs = std::filesystem;
using nlohmann::json;
using test::RunCli;
using test::RunJson;
using test::TempDir;

bool Contains(const std::string& text, const std::string& part) { return text.find(part) != std::string::npos; }

// Runs SQL on a file with SQLite itself, as another program would; the rows as one text.
std::string Sqlite(const std::string& file, const std::string& sql) {
  sqlite3* db = nullptr;
  EXPECT_EQ(sqlite3_open(file.c_str(), &db), SQLITE_OK);
  std::string rows;
  char* message = nullptr;
  const int rc = sqlite3_exec(
      db, sql.c_str(),
      [](void* out, int n, char** values, char**) {
        auto& text = *static_cast<std::string*>(out);
        for (int i = 0; i < n; ++i) text += std::string(values[i] ? values[i] : "NULL") + (i + 1 < n ? "|" : "\n");
        return 0;
      },
      &rows, &message);
  EXPECT_EQ(rc, SQLITE_OK) << (message ? message : "");
  sqlite3_free(message);
  sqlite3_close(db);
  return rows;
}

TEST(CatalogueDatabase, NamesThatKeepNothingAreRefused) {
  TempDir dir;
  auto folder = test::MakeProjectFolder(dir.path() / "projects");
  for (const std::string& db : {std::string(), std::string("file:x?mode=memory"), std::string(":memory:"),
                                std::string("sqlite:"), "file:" + dir.file("c.sqlite") + "?vfs=memdb"}) {
    for (const std::vector<std::string>& args :
         {std::vector<std::string>{"index", folder.root.string(), "--db", db, "--json"},
          std::vector<std::string>{"search", "--db", db}}) {
      auto run = RunCli(args);
      EXPECT_EQ(run.exitCode, 1) << args[0] << " --db '" << db << "'";
      EXPECT_TRUE(run.out.empty()) << run.out;
      // The reason, not just the command's name.
      EXPECT_GT(run.err.size(), std::string("korvane-cli index: \n").size() + 10) << run.err;
    }
  }
  EXPECT_FALSE(fs::exists(dir.file("c.sqlite")));
}

TEST(CatalogueDatabase, AnotherProgramsDatabaseIsLeftAlone) {
  TempDir dir;
  auto folder = test::MakeProjectFolder(dir.path() / "projects");
  const std::string other = dir.file("contacts.db");
  Sqlite(other, "CREATE TABLE contacts (name TEXT, phone TEXT); INSERT INTO contacts VALUES ('王工', '123')");
  const auto before = test::ReadBytes(other);
  for (const std::vector<std::string>& args :
       {std::vector<std::string>{"index", folder.root.string(), "--db", other},
        std::vector<std::string>{"search", "--db", other}, std::vector<std::string>{"stats", "--db", other, "--year", "2024"}}) {
    auto run = RunCli(args);
    EXPECT_EQ(run.exitCode, 1) << args[0];
    EXPECT_TRUE(Contains(run.err, "contacts")) << run.err;
  }
  EXPECT_EQ(test::ReadBytes(other), before);
  EXPECT_EQ(Sqlite(other, "SELECT name FROM sqlite_master"), "contacts\n");
}

// The name table dropped by hand leaves its triggers on the members: the next index makes the
// whole again, and a name search meanwhile still answers.
TEST(CatalogueDatabase, NameTableDroppedWithItsTriggersLeftRecovers) {
  TempDir dir;
  auto folder = test::MakeProjectFolder(dir.path() / "projects");
  const std::string db = dir.file("catalogue.sqlite");
  RunJson({"index", folder.root.string(), "--db", db, "--json"});
  Sqlite(db, "DROP TABLE catalogue_member_names");
  ASSERT_EQ(Sqlite(db, "SELECT COUNT(*) FROM sqlite_master WHERE type = 'trigger'"), "3\n");
  auto all = test::ExpectedMembers({folder.p1, folder.p2, folder.p3, folder.p4});
  test::ExpectSearches(db, all);

  test::SetMemberGrade(folder.p1, 0, "C50");
  test::BumpModificationTime(folder.p1, 5);
  for (int run = 0; run < 2; ++run) {
    auto index = RunCli({"index", folder.root.string(), "--db", db, "--json"});
    ASSERT_EQ(index.exitCode, 0) << index.err;
  }
  EXPECT_EQ(Sqlite(db, "SELECT COUNT(*) FROM catalogue_member_names"), std::to_string(all.size()) + "\n");
  test::ExpectSearches(db, test::ExpectedMembers({folder.p1, folder.p2, folder.p3, folder.p4}));
}

// A lab shares its catalogue read-only: searches and statistics answer, and nothing is written,
// whether the folder is closed to the user or only the file is.
TEST(CatalogueDatabase, CatalogueTheUserMayOnlyReadAnswers) {
  for (const bool folderReadOnly : {true, false}) {
    SCOPED_TRACE(folderReadOnly ? "read-only folder" : "read-only file");
    TempDir dir;
    auto folder = test::MakeProjectFolder(dir.path() / "projects");
    const fs::path shared = dir.path() / "shared";
    fs::create_directories(shared);
    const std::string db = (shared / "catalogue.sqlite").string();
    RunJson({"index", folder.root.string(), "--db", db, "--json"});
    const std::vector<std::vector<std::string>> queries = {
        {"search", "--db", db, "--json"},
        {"search", "--db", db, "--name", "KZ", "--json"},
        {"stats", "--db", db, "--year", "2024", "--by", "month", "--json"},
        {"index", "--duplicates", "--db", db, "--json"}};
    std::vector<std::string> answers;
    for (const auto& q : queries) answers.push_back(RunCli(q).out);

    test::OpenToEveryone(dir);
    ::chmod(db.c_str(), 0444);
    if (folderReadOnly) ::chmod(shared.c_str(), 0555);
    const auto before = test::ReadBytes(db);
    for (std::size_t i = 0; i < queries.size(); ++i) {
      auto run = test::RunUnprivileged(dir, queries[i]);
      EXPECT_EQ(run.exitCode, 0) << queries[i][0] << ": " << run.err;
      EXPECT_EQ(run.out, answers[i]) << queries[i][0];
    }
    EXPECT_EQ(test::ReadBytes(db), before);
    // Indexing a change into it says why it cannot.
    test::SetMemberGrade(folder.p1, 0, "C50");
    test::BumpModificationTime(folder.p1, 5);
    auto index = test::RunUnprivileged(dir, {"index", folder.root.string(), "--db", db});
    EXPECT_EQ(index.exitCode, 1);
    EXPECT_TRUE(Contains(index.err, "readonly") || Contains(index.err, "read-only") ||
                Contains(index.err, "unable to open"))
        << index.err;
    ::chmod(shared.c_str(), 0755);
  }
}

}  // namespace
}  // namespace korvane
