#pragma once
// korvane-cli: subcommands over the core library.

#include <ostream>
#include <string>
#include <vector>

namespace korvane::cli {

// Exit codes: 0 success, 1 bad input (one line on err naming the file and the fault),
// 2 bad usage.
inline constexpr int kExitOk = 0;
inline constexpr int kExitBadInput = 1;
inline constexpr int kExitUsage = 2;

int Run(const std::vector<std::string>& args, std::ostream& out, std::ostream& err);

int RunInfo(const std::vector<std::string>& args, std::ostream& out, std::ostream& err);
int RunRules(const std::vector<std::string>& args, std::ostream& out, std::ostream& err);
int RunDemo(const std::vector<std::string>& args, std::ostream& out, std::ostream& err);

}  // namespace korvane::cli
