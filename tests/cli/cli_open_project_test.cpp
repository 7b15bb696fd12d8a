// The command-line writers and a project a window has open: they say so and write nothing,
// unless told to go ahead with --even-if-open. The window is played by this process holding
// the project's lock, as a window does.
#include <gtest/gtest.h>
#include <unistd.h>

#include <filesystem>
#include <string>
#include <vector>

#include "cli/cli_process.h"
#include "document/project_lock.h"
#include "support/test_support.h"

namespace korvane {
namespace {

using test::ReadBytes;
using test::RunCli;
using test::TempDir;

struct Writer {
  const char* name;
  std::vector<std::string> args;  // "OUT" stands for the project the window has open
};

std::vector<std::string> WithTarget(std::vector<std::string> args, const std::string& out) {
  for (auto& a : args) {
    if (a == "OUT") a = out;
  }
  return args;
}

TEST(CliOpenProject, WritersRefuseAProjectAWindowHasOpen) {
  TempDir dir;
  const std::string source = dir.file("source.KVRA");
  ASSERT_EQ(RunCli({"demo", source, "--members", "3"}).exitCode, 0);
  const std::vector<Writer> writers = {
      {"evaluate --write", {"evaluate", source, "--write", "OUT"}},
      {"demo", {"demo", "OUT", "--members", "2"}},
      // Refused before waiting for an instrument: the port does not even exist.
      {"receive", {"receive", "--port", dir.file("no-such-port"), "-o", "OUT", "--timeout", "1"}},
  };
  const std::string open = dir.file("open.KVRA");
  // Named directly and through a link: the window holds the file, not a name.
  std::filesystem::create_symlink(open, dir.file("link.KVRA"));
  for (const Writer& w : writers) {
    for (const std::string& target : {open, dir.file("link.KVRA")}) {
      SCOPED_TRACE(std::string(w.name) + " " + target);
      ASSERT_EQ(RunCli({"demo", open, "--members", "5", "--seed", "3"}).exitCode, 0);
      const auto before = ReadBytes(open);
      ProjectLock window;
      ASSERT_EQ(window.Acquire(open), ProjectLock::State::Acquired);
      auto run = RunCli(WithTarget(w.args, target));
      EXPECT_EQ(run.exitCode, 1) << run.err;
      EXPECT_NE(run.err.find(target + ": open in another window (process " +
                             std::to_string(::getpid()) + ")"),
                std::string::npos) << run.err;
      EXPECT_NE(run.err.find("--even-if-open"), std::string::npos) << run.err;
      EXPECT_EQ(ReadBytes(open), before);
    }
  }
}

TEST(CliOpenProject, EvenIfOpenWritesAndSaysSo) {
  TempDir dir;
  const std::string source = dir.file("source.KVRA");
  const std::string open = dir.file("open.KVRA");
  ASSERT_EQ(RunCli({"demo", source, "--members", "3"}).exitCode, 0);
  ASSERT_EQ(RunCli({"demo", open, "--members", "5"}).exitCode, 0);
  ProjectLock window;
  ASSERT_EQ(window.Acquire(open), ProjectLock::State::Acquired);
  auto run = RunCli({"evaluate", source, "--write", open, "--even-if-open"});
  EXPECT_EQ(run.exitCode, 0) << run.err;
  EXPECT_NE(run.err.find(open + ": open in another window"), std::string::npos) << run.err;
  EXPECT_EQ(ReadBytes(open), ReadBytes(source));
  // The window still holds its lock after the write.
  ProjectLock another;
  EXPECT_EQ(another.Acquire(open), ProjectLock::State::HeldElsewhere);
}

TEST(CliOpenProject, AProjectNobodyHasOpenIsWrittenAndLeftUnlocked) {
  TempDir dir;
  const std::string source = dir.file("source.KVRA");
  const std::string out = dir.file("out.KVRA");
  ASSERT_EQ(RunCli({"demo", source, "--members", "3"}).exitCode, 0);
  auto run = RunCli({"evaluate", source, "--write", out});
  EXPECT_EQ(run.exitCode, 0) << run.err;
  EXPECT_EQ(run.err, "");
  EXPECT_EQ(ReadBytes(out), ReadBytes(source));
  EXPECT_FALSE(std::filesystem::exists(LockFilePath(out)));
}

}  // namespace
}  // namespace korvane
