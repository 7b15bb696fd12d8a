#include <iostream>

#include "cli/cli.h"
#include "qtprint/pdf_export.h"

// korvane-cli-print: korvane-cli with the PDF writer, which needs Qt; korvane-cli hands its
// print command to this program.
int main(int argc, char** argv) {
  std::vector<std::string> args(argv + 1, argv + argc);
  korvane::cli::Services services;
  services.writePdf = korvane::WritePrintPdfHeadless;
  return korvane::cli::Run(args, std::cout, std::cerr, services);
}
