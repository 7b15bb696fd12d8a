#include <unistd.h>

#include <iostream>

#include "cli/cli.h"
#include "settings/app_paths.h"

// The print command draws its pages with Qt, and verify reads pictures with it; it runs in the companion program beside this
// one, so that every other command starts without loading Qt and its libraries.
int main(int argc, char** argv) {
  std::vector<std::string> args(argv + 1, argv + argc);
  if (!args.empty() && (args[0] == "print" || args[0] == "verify")) {
    if (auto dir = korvane::ExecutableDirectory()) {
      const std::string printer = *dir + "korvane-cli-print";
      ::execv(printer.c_str(), argv);
    }
    // Without the companion the command says that this build cannot write PDF files or read pictures.
  }
  return korvane::cli::Run(args, std::cout, std::cerr, korvane::cli::Services{});
}
