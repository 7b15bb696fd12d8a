#pragma once
// Runs the built korvane-cli as a separate process and collects what it printed.

#include <string>
#include <vector>

namespace korvane::test {

struct CliRun {
  int exitCode = -1;
  std::string out;
  std::string err;
};

CliRun RunCli(const std::vector<std::string>& args);

}  // namespace korvane::test
