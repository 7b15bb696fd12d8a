/*
 * Runs the built korvane-cli through the shell with every argument single-quoted, sends its stdout
 * and stderr to two files in a temporary folder and reads them back into a CliRun. RunCli is
 * RunCliWithin with no time limit. LoadEvaluatedInProcess instead reads a project inside this
 * process, evaluating members with the build's rule files.
 */
#include "cli/cli_process.h"

#include <sys/wait.h>

#include <cstdlib>
#include <string>

#include <gtest/gtest.h>

#include "calc/load_evaluation.h"
#include "support/test_support.h"

namespace korvane::test {
namespace {

// Each embedded quote closes the quoting, adds an escaped quote and reopens it, so it's becomes
// 'it'\''s' and every argument reaches the program as one word.
std::string Quote(const std::string& s) {
  std::string q = "'";
  for (char c : s) {
    if (c == '\'') q += "'\\''";
    else q += c;
  }
  return q + "'";
}

}  // namespace

CliRun RunCli(const std::vector<std::string>& args) { return RunCliWithin(0, args); }

CliRun RunCliWithin(int seconds, const std::vector<std::string>& args) {
  TempDir dir;
  std::string command = seconds > 0 ? "timeout -s KILL " + std::to_string(seconds) + " " : "";
  command += Quote(std::string(KORVANE_BIN_DIR) + "/korvane-cli");
  for (const auto& a : args) command += " " + Quote(a);
  command += " >" + Quote(dir.file("out")) + " 2>" + Quote(dir.file("err"));
  int status = std::system(command.c_str());
  CliRun run;
  // The timeout command exits normally with 137 after killing the program, so that code passes
  // through; a shell ended by a signal gives -1.
  run.exitCode = WIFEXITED(status) ? WEXITSTATUS(status) : -1;
  auto out = ReadBytes(dir.file("out"));
  auto err = ReadBytes(dir.file("err"));
  run.out.assign(out.begin(), out.end());
  run.err.assign(err.begin(), err.end());
  return run;
}

Document LoadEvaluatedInProcess(const std::string& path) {
  CalcContext ctx;
  ctx.appDir = std::string(KORVANE_BIN_DIR) + "/";
  Document doc;
  RecordingUi ui;
  LoadHooks hooks;
  hooks.evaluate = EvaluateOnLoad(ctx);
  EXPECT_TRUE(doc.ReadMemberFile(path, false, ui, hooks));
  return doc;
}

}  // namespace korvane::test
