#pragma once
// korvane-cli: subcommands over the core library.

#include <functional>
#include <memory>
#include <optional>
#include <ostream>
#include <span>
#include <string>
#include <utility>
#include <vector>

#include "calc/calc_context.h"
#include "document/document.h"
#include "print/print_job.h"
#include "records/result.h"
#include "sign/gray_image.h"

namespace korvane::cli {

// Exit codes: 0 success, 1 bad input (one line on err naming the file and the fault),
// 2 bad usage.
inline constexpr int kExitOk = 0;
inline constexpr int kExitBadInput = 1;
inline constexpr int kExitUsage = 2;

int Run(const std::vector<std::string>& args, std::ostream& out, std::ostream& err);

// What the program itself supplies to commands that the library cannot do without Qt.
struct Services {
  // Writes a print job as a PDF file (device metrics are the writer's own).
  std::function<Status(PrintJob job, const std::string& path)> writePdf;
  // Reads a picture file as greyscale (for the QR codes of verify).
  std::function<Result<GrayImage>(const std::string& path)> readImage;
};
int Run(const std::vector<std::string>& args, std::ostream& out, std::ostream& err,
        const Services& services);

int RunInfo(const std::vector<std::string>& args, std::ostream& out, std::ostream& err);
int RunEvaluate(const std::vector<std::string>& args, std::ostream& out, std::ostream& err);
int RunBatch(const std::vector<std::string>& args, std::ostream& out, std::ostream& err);
int RunRules(const std::vector<std::string>& args, std::ostream& out, std::ostream& err);
int RunDemo(const std::vector<std::string>& args, std::ostream& out, std::ostream& err);
int RunReceive(const std::vector<std::string>& args, std::ostream& out, std::ostream& err);
int RunSimulateHammer(const std::vector<std::string>& args, std::ostream& out, std::ostream& err);
int RunPrint(const std::vector<std::string>& args, std::ostream& out, std::ostream& err,
             const Services& services);
int RunCheck(const std::vector<std::string>& args, std::ostream& out, std::ostream& err);
int RunKeys(const std::vector<std::string>& args, std::ostream& out, std::ostream& err);
int RunVerify(const std::vector<std::string>& args, std::ostream& out, std::ostream& err,
              const Services& services);
int RunReport(const std::vector<std::string>& args, std::ostream& out, std::ostream& err);
int RunIndex(const std::vector<std::string>& args, std::ostream& out, std::ostream& err);
int RunSearch(const std::vector<std::string>& args, std::ostream& out, std::ostream& err);
int RunStats(const std::vector<std::string>& args, std::ostream& out, std::ostream& err);

// A member data file loaded the way the application opens it: every member evaluated with
// the rule files of the application folder; ranges[i] is the valid strength range that
// applied to member i.
struct LoadedProject {
  Document document;
  CalcContext calc;
  std::vector<std::pair<double, double>> ranges;
};
// Refuses the project when any member's rule file is missing or damaged, unless the caller
// checks the members it uses itself (allowRuleFaults; see RefuseMembersWithoutRules).
Result<std::unique_ptr<LoadedProject>> LoadEvaluated(const std::string& path,
                                                     const std::optional<std::string>& appDir,
                                                     bool ageCorrection, std::ostream& err,
                                                     bool allowRuleFaults = false);

// Names each chosen member whose rule file is missing or damaged, with the file, on err;
// true when there is any (the command then fails).
bool RefuseMembersWithoutRules(const std::string& path, const LoadedProject& project,
                               std::span<const int> chosen, std::ostream& err);

}  // namespace korvane::cli
