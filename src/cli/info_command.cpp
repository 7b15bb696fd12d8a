/*
 * Implements the info subcommand: it loads a member data file quietly, then prints its header, the
 * project fields, the seven staff slots and one tab-separated row per member to out. A load
 * failure goes to err as one line and returns kExitBadInput, and bad usage returns kExitUsage.
 * Text taken from the file is converted from GBK where needed and passed through TerminalText
 * before it is printed.
 */
#include <cstdio>
#include <sstream>

#include "cli/cli.h"
#include "cli/terminal_text.h"
#include "cli/stderr_ui.h"
#include "cli/load_failure.h"
#include "document/document.h"
#include "calc/carbonation.h"
#include "calc/standards_catalogue.h"
#include "records/gbk_text.h"
#include "records/name_lists.h"
#include "records/project_fields.h"

namespace korvane::cli {
namespace {

// Labels for doc.staff().slot[0] to slot[6] in order; the staff loop reads exactly seven, so this
// array and that count must stay the same length.
const char* const kStaffLabels[] = {"检测人1", "检测人2", "人员3", "审核人", "批准人",
                                    "负责人", "计算人"};

}  // namespace

int RunInfo(const std::vector<std::string>& args, std::ostream& out, std::ostream& err) {
  if (args.size() == 1 && (args[0] == "--help" || args[0] == "-h")) {
    out << "usage: korvane-cli info FILE.KVRA\n"
           "Prints the header, the project information, the personnel names and one line per\n"
           "member of a member data file.\n";
    return kExitOk;
  }
  // Any argument starting with '-' other than a help flag is refused rather than taken as a file
  // name.
  if (args.size() != 1 || args[0].starts_with("-")) {
    err << "usage: korvane-cli info FILE.KVRA\n";
    return kExitUsage;
  }
  const std::string& path = args[0];
  StderrUi ui(/*quiet=*/true);
  Document doc;
  if (!doc.ReadMemberFile(path, false, ui, LoadHooks{})) {
    err << LoadFailureLine(path, ui.lastMessage()) << "\n";
    return kExitBadInput;
  }
  out << "文件: " << TerminalText(path) << "\n";
  out << "格式: MOLB V1.44, " << doc.members().GetSize() << " 个构件\n\n";
  out << "[工程信息]\n";
  for (const ProjectField& f : ProjectFields()) {
    out << f.label << ": " << TerminalText(GbkToUtf8Lossy(ProjectFieldText(doc.project(), f))) << "\n";
  }
  out << "\n[人员]\n";
  for (int k = 0; k < 7; ++k) {
    out << kStaffLabels[k] << ": " << TerminalText(GbkToUtf8Lossy(FieldText(doc.staff().slot[k]))) << "\n";
  }
  out << "\n[构件]\n";
  out << "序号\t名称\t类型\t规程\t测区数\t设计等级\t推定值\n";
  int index = 0;
  for (const auto& m : doc.members()) {
    char estimate[32];
    std::snprintf(estimate, sizeof estimate, "%.1f", m.estimatedStrength);
    // A member whose strengths are not reportable shows kUnreportedStrength in place of the number
    // just formatted.
    if (!StrengthsReportable(m)) std::snprintf(estimate, sizeof estimate, "%s", kUnreportedStrength);
    out << ++index << "\t" << TerminalText(FieldUtf8(m.name)) << "\t" << ListText(kMemberKinds, m.kind) << "\t"
        << StandardName(m.standard) << "\t" << static_cast<int>(m.areaCount) << "\t"
        << TerminalText(FieldUtf8(m.designGrade)) << "\t" << estimate << "\n";
  }
  return kExitOk;
}

}  // namespace korvane::cli
