#pragma once
// korvane-cli as a user without special rights. Permissions mean nothing to root, so under
// root the command runs as "nobody", in a folder opened to it first.

#include <string>
#include <vector>

#include "cli/cli_process.h"
#include "support/test_support.h"

namespace korvane::test {

// Lets "nobody" read and write everything under dir (nothing to do for another user).
void OpenToEveryone(const TempDir& dir);
CliRun RunUnprivileged(const TempDir& dir, const std::vector<std::string>& args);
std::string ShellQuoted(const std::string& s);
std::string ReadText(const std::string& path);

}  // namespace korvane::test
