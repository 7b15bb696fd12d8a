#include <iostream>

#include "cli/cli.h"
#include "qtprint/gray_image_file.h"
#include "qtprint/pdf_export.h"

// korvane-cli-print: korvane-cli with the PDF writer, which needs Qt; korvane-cli hands its
// print and verify commands to this program.
int main(int argc, char** argv) {
  std::vector<std::string> args(argv + 1, argv + argc);
  korvane::cli::Services services;
  services.writePdf = korvane::WritePrintPdfHeadless;
  services.readImage = korvane::ReadGrayImage;
  return korvane::cli::Run(args, std::cout, std::cerr, services);
}
