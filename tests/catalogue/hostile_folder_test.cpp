// Indexing a folder that fights back: what cannot be read, links out of it, paths too long,
// a file saved while it is read, a huge file; and names with control bytes or bytes that are
// not UTF-8 in what search prints.

#include <gtest/gtest.h>
#include <fcntl.h>
#include <nlohmann/json.hpp>
#include <sys/stat.h>
#include <unistd.h>

#include <chrono>
#include <filesystem>
#include <fstream>
#include <sstream>
#include <thread>

#include "catalogue/catalogue_expectations.h"
#include "catalogue/database.h"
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

std::string Quoted(const std::string& s) { return test::ShellQuoted(s); }
using test::OpenToEveryone;
using test::ReadText;
using test::RunUnprivileged;

bool StraceWorks() {
  return std::system("strace -f -o /dev/null true >/dev/null 2>&1") == 0;
}

// What is in the catalogue, as a fresh index of the same folder would give it.
void ExpectSameAsFreshIndex(const TempDir& dir, const std::string& folder, const std::string& db) {
  const std::string fresh = dir.file("fresh.sqlite");
  fs::remove(fresh);
  RunJson({"index", folder, "--db", fresh, "--json"});
  auto a = RunCli({"search", "--db", db, "--json"});
  auto b = RunCli({"search", "--db", fresh, "--json"});
  EXPECT_EQ(a.out, b.out);
}

TEST(HostileFolder, WhatCannotBeReadKeepsItsEntriesAndIsNamed) {
  TempDir dir;
  const fs::path root = dir.path() / "root";
  fs::create_directories(root / "a");
  fs::create_directories(root / "b");
  for (int i = 1; i <= 2; ++i) {
    test::MakeProject((root / "a" / ("a" + std::to_string(i) + ".KVRA")).string(), 3, i, "甲楼", "A-" + std::to_string(i));
    test::MakeProject((root / "b" / ("b" + std::to_string(i) + ".KVRA")).string(), 3, i, "乙楼", "B-" + std::to_string(i));
  }
  const std::string db = dir.file("c.sqlite");
  const std::vector<std::string> index = {"index", root.string(), "--db", db, "--json"};
  OpenToEveryone(dir);
  auto first = RunUnprivileged(dir, index);
  ASSERT_EQ(first.exitCode, 0) << first.err;
  EXPECT_EQ(json::parse(first.out)["added"], 4);

  // A folder and a file this user cannot read; the file also changed since (it must not be
  // taken as damaged either).
  const std::string unreadableFile = (root / "a" / "a2.KVRA").string();
  test::SetMemberGrade(unreadableFile, 0, "C50");
  test::BumpModificationTime(unreadableFile, 5);
  const std::string untouchedFile = (root / "a" / "a1.KVRA").string();
  for (const std::string& p : {(root / "b").string(), unreadableFile}) ::chmod(p.c_str(), 0);
  auto second = RunUnprivileged(dir, index);
  ::chmod((root / "b").c_str(), 0755);
  ::chmod(unreadableFile.c_str(), 0644);
  EXPECT_EQ(second.exitCode, 1);
  EXPECT_TRUE(Contains(second.err, (root / "b").string() + ":")) << second.err;
  EXPECT_TRUE(Contains(second.err, unreadableFile + ":")) << second.err;
  EXPECT_FALSE(Contains(second.err, untouchedFile)) << second.err;
  auto counts = json::parse(second.out);
  EXPECT_EQ(counts["removed"], 0);
  EXPECT_EQ(counts["damaged"], 0);
  EXPECT_EQ(counts["unchanged"], 1);
  auto all = RunJson({"search", "--db", db, "--json"});
  EXPECT_EQ(all["members"].size(), 12u);

  // Readable again: the next run equals a fresh index.
  auto third = RunUnprivileged(dir, index);
  EXPECT_EQ(third.exitCode, 0) << third.err;
  EXPECT_EQ(json::parse(third.out)["updated"], 1);
  ExpectSameAsFreshIndex(dir, root.string(), db);
}

TEST(HostileFolder, LinksOutOfTheFoldersAreNamedAndNotFollowed) {
  TempDir dir;
  const fs::path shared = dir.path() / "shared", closed = dir.path() / "closed";
  fs::create_directories(shared);
  fs::create_directories(closed);
  test::MakeProject((closed / "secret.KVRA").string(), 3, 42, "保密工程", "S-1");
  test::MakeProject((shared / "own.KVRA").string(), 2, 1, "公开工程", "P-1");
  std::ofstream(dir.file("token.txt")) << "x\n";
  fs::create_symlink("../closed/secret.KVRA", shared / "looks_innocent.KVRA");
  fs::create_symlink(dir.file("token.txt"), shared / "other.KVRA");
  fs::create_symlink("own.KVRA", shared / "same.KVRA");  // inside: found under its own name

  const std::string db = dir.file("c.sqlite");
  auto run = RunCli({"index", shared.string(), "--db", db, "--json"});
  EXPECT_EQ(run.exitCode, 1);
  EXPECT_TRUE(Contains(run.err, "looks_innocent.KVRA")) << run.err;
  EXPECT_TRUE(Contains(run.err, "other.KVRA")) << run.err;
  EXPECT_FALSE(Contains(run.err, "same.KVRA")) << run.err;
  EXPECT_EQ(json::parse(run.out)["added"], 1);
  auto rows = (*OpenDatabase(db))->Run("SELECT path FROM catalogue_files");
  ASSERT_TRUE(rows) << rows.error();
  ASSERT_EQ(rows->size(), 1u);
  EXPECT_EQ(AsText((*rows)[0][0]), (shared / "own.KVRA").string());
}

TEST(HostileFolder, PathLongerThanTheSystemTakesIsNamed) {
  TempDir dir;
  const fs::path root = dir.path() / "root";
  fs::create_directories(root);
  test::MakeProject((root / "ok.KVRA").string(), 2, 1, "工程", "L-1");
  // Folders of 200 bytes each, made one inside the other through open folders, until the path
  // passes the system's limit; a project at the bottom.
  const std::string part(200, 'd');
  int fd = ::open(root.c_str(), O_RDONLY | O_DIRECTORY);
  ASSERT_GE(fd, 0);
  std::size_t length = root.string().size();
  while (length < 4200) {
    ASSERT_EQ(::mkdirat(fd, part.c_str(), 0755), 0);
    const int next = ::openat(fd, part.c_str(), O_RDONLY | O_DIRECTORY);
    ::close(fd);
    ASSERT_GE(next, 0);
    fd = next;
    length += part.size() + 1;
  }
  const int file = ::openat(fd, "deep.KVRA", O_WRONLY | O_CREAT, 0644);
  ASSERT_GE(file, 0);
  ::close(file);
  ::close(fd);

  auto run = RunCli({"index", root.string(), "--db", dir.file("c.sqlite"), "--json"});
  std::system(("rm -rf " + Quoted(root.string())).c_str());  // a path this long needs rm's care
  EXPECT_EQ(run.exitCode, 1);
  EXPECT_TRUE(Contains(run.err, "longer than the system takes")) << run.err;
  EXPECT_TRUE(Contains(run.err, root.string() + "/" + part + "/")) << run.err;
  EXPECT_EQ(json::parse(run.out)["added"], 1);
}

// The project is saved (a new file renamed over it) while the indexer is between its digest
// and its read: strace holds the indexer's second open of the file for three seconds.
TEST(HostileFolder, ProjectSavedWhileReadKeepsNoOtherVersion) {
  if (!StraceWorks()) GTEST_SKIP() << "strace is not installed or may not trace";
  TempDir dir;
  fs::create_directories(dir.path() / "f");
  const std::string a = dir.file("A.KVRA"), b = dir.file("B.KVRA"), p = (dir.path() / "f" / "p.KVRA").string();
  test::MakeProject(a, 4, 1, "甲工程", "A-1");
  test::MakeProject(b, 4, 2, "乙工程", "B-1");
  auto replaceWith = [&](const std::string& from) {
    fs::copy_file(from, dir.file("f/.t"), fs::copy_options::overwrite_existing);
    fs::rename(dir.file("f/.t"), p);
  };
  replaceWith(a);
  const std::string db = dir.file("c.sqlite"), log = dir.file("strace.log");
  const std::string command = "strace -f -o " + Quoted(log) + " -P " + Quoted(p) +
                              " -e trace=openat -e inject=openat:delay_enter=3000000:when=2 " +
                              Quoted(std::string(KORVANE_BIN_DIR) + "/korvane-cli") + " index " +
                              Quoted(dir.file("f")) + " --db " + Quoted(db) + " >/dev/null 2>&1";
  std::thread indexer([&] { std::system(command.c_str()); });
  // As soon as the file has been opened once, a save replaces it.
  for (int i = 0; i < 600 && !Contains(ReadText(log), "p.KVRA"); ++i) {
    std::this_thread::sleep_for(std::chrono::milliseconds(10));
  }
  replaceWith(b);
  indexer.join();
  replaceWith(a);  // the digested bytes again, under a new time
  RunJson({"index", dir.file("f"), "--db", db, "--json"});
  ExpectSameAsFreshIndex(dir, dir.file("f"), db);
}

// A 20 GB file (sparse: it takes no room) named as a project is refused by its size without
// being read, and remembered: the next run does not look at it again.
TEST(HostileFolder, HugeFileIsRefusedBySizeWithoutReadingIt) {
  if (!StraceWorks()) GTEST_SKIP() << "strace is not installed or may not trace";
  TempDir dir;
  fs::create_directories(dir.path() / "f");
  const std::string huge = dir.file("f/huge.KVRA");
  {
    test::MakeProject(huge, 2, 1, "工程", "H-1");
    // As many whole records as make 20 GB, so that the size itself is what is refused.
    fs::resize_file(huge, 3000 + ((20ull << 30) / 4044) * 4044);
  }
  test::MakeProject(dir.file("f/ok.KVRA"), 2, 2, "工程", "H-2");
  const std::string db = dir.file("c.sqlite");
  for (int run = 0; run < 2; ++run) {
    const std::string log = dir.file("strace" + std::to_string(run) + ".log");
    const std::string command = "strace -f -o " + Quoted(log) + " -P " + Quoted(huge) +
                                " -e trace=read,pread64 " + Quoted(std::string(KORVANE_BIN_DIR) + "/korvane-cli") +
                                " index " + Quoted(dir.file("f")) + " --db " + Quoted(db) + " --json >" +
                                Quoted(dir.file("out")) + " 2>/dev/null";
    std::system(command.c_str());
    auto out = json::parse(ReadText(dir.file("out")));
    ASSERT_EQ(out["damaged"], 1) << run;
    EXPECT_EQ(out["damagedFiles"][0]["file"], huge);
    EXPECT_TRUE(Contains(out["damagedFiles"][0]["reason"], "文件太大")) << out["damagedFiles"][0]["reason"];
    EXPECT_EQ(out["unchanged"], run == 0 ? 0 : 2) << run;
    // At most the loader's look at the first bytes; never the file's gigabytes.
    std::size_t reads = 0;
    std::istringstream lines(ReadText(log));
    for (std::string line; std::getline(lines, line);) reads += Contains(line, "read");
    EXPECT_LE(reads, run == 0 ? 2u : 0u) << ReadText(log).substr(0, 2000);
  }
}

TEST(HostileFolder, SearchPrintsNoControlBytesAndOnlyUtf8) {
  TempDir dir;
  fs::create_directories(dir.path() / "f");
  // A project name with an escape sequence, a file name with one and a file name in GBK.
  test::MakeProject(dir.file("f/a\x1b[2J.KVRA"), 2, 1, "滨江\x1b[2J\x07工程", "E-1");
  test::MakeProject(dir.file("f/\xb6\xfe\xb2\xe3\xc1\xba.KVRA"), 2, 2, "二层梁", "E-2");
  const std::string db = dir.file("c.sqlite");
  auto index = RunCli({"index", dir.file("f"), "--db", db, "--json"});
  ASSERT_EQ(index.exitCode, 0) << index.err;
  json indexed = json::parse(index.out);  // throws on bytes that are not UTF-8
  EXPECT_EQ(indexed["added"], 2);

  // A catalogue written before names were escaped holds the raw bytes: they are escaped on output.
  {
    auto raw = OpenDatabase(db);
    ASSERT_TRUE(raw) << raw.error();
    const SqlValue v[] = {dir.file("f/raw\xff\xfe.KVRA"), dir.file("f/a\x1b[2J.KVRA")};
    ASSERT_TRUE((*raw)->Run("UPDATE catalogue_files SET path = ? WHERE path = ?", v));
    ASSERT_TRUE((*raw)->Run("UPDATE catalogue_members SET path = ? WHERE path = ?", v));
  }
  for (const char* format : {"--csv", "--text", "--json"}) {
    std::vector<std::string> args = {"search", "--db", db};
    if (std::string(format) != "--text") args.push_back(format);
    auto run = RunCli(args);
    ASSERT_EQ(run.exitCode, 0) << run.err;
    for (unsigned char c : run.out) {
      EXPECT_TRUE(c >= 0x20 || c == '\n' || (c == '\t' && std::string(format) == "--text")) << format << " " << int(c);
    }
    const bool inJson = std::string(format) == "--json";
    EXPECT_TRUE(Contains(run.out, inJson ? R"(\\xb6\\xfe\\xb2\\xe3\\xc1\\xba.KVRA)" : R"(\xb6\xfe\xb2\xe3\xc1\xba.KVRA)"))
        << format;
    if (std::string(format) == "--json") {
      json found = json::parse(run.out);
      ASSERT_EQ(found["members"].size(), 4u);
      int raw = 0;
      for (const json& m : found["members"]) {
        if (m["file"] != dir.file("f/raw\\xff\\xfe.KVRA")) continue;
        ++raw;
        EXPECT_EQ(m["project"], "滨江\x1b[2J\x07工程");
      }
      EXPECT_EQ(raw, 2);
    } else {
      EXPECT_TRUE(Contains(run.out, "raw\\xff\\xfe.KVRA")) << format;
      EXPECT_TRUE(Contains(run.out, "滨江\\x1b[2J\\x07工程")) << format;
    }
  }
}

}  // namespace
}  // namespace korvane
