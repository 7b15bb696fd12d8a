#pragma once
// Runs the built korvane-cli as a separate process and collects what it printed.

#include <string>
#include <vector>

#include "document/document.h"

namespace korvane::test {

struct CliRun {
  int exitCode = -1;
  std::string out;
  std::string err;
};

CliRun RunCli(const std::vector<std::string>& args);
// The same, killed after the given seconds (exit code 137 then): for runs that could hang.
CliRun RunCliWithin(int seconds, const std::vector<std::string>& args);

// The project as the application opens it: every member evaluated with the built rule files.
Document LoadEvaluatedInProcess(const std::string& path);

}  // namespace korvane::test
