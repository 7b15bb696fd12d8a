/*
 * Implements the report subcommand: it validates the format, output and basis options, loads and
 * evaluates the member file, marks the chosen members as ticked and builds a ReportInput for
 * MakeReport. CheckReport runs before anything is written, and a document signer for today's date
 * goes to MakeReport. --list prints the format table instead and needs no file.
 */
#include <algorithm>

#include "cli/cli.h"
#include "cli/data_folder_settings.h"
#include "cli/load_failure.h"
#include "cli/member_list_option.h"
#include "cli/options.h"
#include "cli/stderr_ui.h"
#include "report/make_report.h"
#include "report/report_catalogue.h"
#include "report/report_input.h"
#include "sign/document_signer.h"

namespace korvane::cli {
namespace {

constexpr const char* kReportUsage =
    "usage: korvane-cli report FILE.KVRA --format N -o OUT.docx|OUT.xlsx [--members 0-499,600]\n"
    "                          [--basis 0|1|2] [--app-dir DIR]\n"
    "       korvane-cli report --list\n"
    "Writes the report of format N (0..40, see --list) for the chosen members (indexes from 0,\n"
    "as ticked in the member list; all members when --members is not given) from the template\n"
    "in DIR/Report. The extension of OUT is added when missing. Members are evaluated as the\n"
    "application evaluates them (age correction as set in tarn.ini of the data folder).\n"
    "--basis is the evaluation basis some formats print (0 JGJ/T 23-2011, 1 GB/T 50344-2004,\n"
    "2 GB/T 50784-2013); without it the basis of tarn.ini.\n";

// One row per format; a format chosen by area count shows both of its template names, for 5 and
// for 10 areas.
void PrintList(std::ostream& out) {
  out << "格式\t名称\t模版\n";
  for (int i = 0; i < kReportFormatCount; ++i) {
    const ReportFormat* f = FindReportFormat(i);
    out << i << "\t" << f->displayName << "\t";
    if (f->byAreaCount) {
      out << TemplateFileName(*f, 5) << " / " << TemplateFileName(*f, 10);
    } else {
      out << TemplateFileName(*f, 0);
    }
    out << "\n";
  }
}

}  // namespace

int RunReport(const std::vector<std::string>& args, std::ostream& out, std::ostream& err) {
  auto parsed = ParseOptions(args, {{"--format", "-o", "--members", "--basis", "--app-dir"}, {"--list"}});
  if (!parsed) {
    err << "korvane-cli report: " << parsed.error() << "\n" << kReportUsage;
    return kExitUsage;
  }
  if (parsed->help) {
    out << kReportUsage;
    return kExitOk;
  }
  // --list is honoured before the positional and option checks, so "report --list" needs nothing
  // else.
  if (parsed->Has("--list")) {
    PrintList(out);
    return kExitOk;
  }
  auto formatText = parsed->Value("--format");
  auto output = parsed->Value("-o");
  if (parsed->positional.size() != 1 || !formatText || !output) {
    err << "korvane-cli report: give FILE.KVRA, --format N and -o OUT\n" << kReportUsage;
    return kExitUsage;
  }
  // An output ending in '/' names a folder, not a file, and is refused.
  if (output->empty() || output->back() == '/') {
    err << "korvane-cli report: -o needs a file name\n" << kReportUsage;
    return kExitUsage;
  }
  // N must lie in 0..kReportFormatCount-1, the same range that PrintList walks.
  auto format = ParseIntOption("--format", *formatText, 0, kReportFormatCount - 1);
  if (!format) {
    err << "korvane-cli report: " << format.error() << "\n";
    return kExitUsage;
  }
  auto folder = ReadDataFolderSettings(parsed->Value("--app-dir"));
  if (!folder) {
    err << folder.error() << "\n";
    return kExitBadInput;
  }
  const SettingsRecord& settings = folder->settings;
  // The basis from the data folder settings applies unless --basis gives 0, 1 or 2.
  int basis = settings.basisIndex;
  if (auto b = parsed->Value("--basis")) {
    auto n = ParseIntOption("--basis", *b, 0, 2);
    if (!n) {
      err << "korvane-cli report: " << n.error() << "\n";
      return kExitUsage;
    }
    basis = static_cast<int>(*n);
  }

  const std::string& path = parsed->positional[0];
  // Only the reported members need their rule files; they are checked once chosen.
  auto loaded = LoadEvaluated(path, parsed->Value("--app-dir"), settings.ageCorrection != 0, err,
                              /*allowRuleFaults=*/true);
  if (!loaded) {
    err << loaded.error() << "\n";
    return kExitBadInput;
  }
  LoadedProject& project = **loaded;
  const MemberList& members = project.document.members();
  // One char per member, set to 1 for each member to report; for example, --members 0-1,3 on 5
  // members gives 1,1,0,1,0.
  std::vector<char> ticked(static_cast<std::size_t>(members.GetSize()), 0);
  if (auto list = parsed->Value("--members")) {
    auto indices = ParseMemberList(*list, members.GetSize());
    if (!indices) {
      err << path << ": " << indices.error() << "\n";
      return kExitBadInput;
    }
    for (int i : *indices) ticked[static_cast<std::size_t>(i)] = 1;
  } else {
    std::fill(ticked.begin(), ticked.end(), 1);
  }

  ReportInput input;
  input.members = &members;
  input.ticked = ticked;
  input.currentMember = 0;
  // This runs after members and ticked are filled in, since the members checked come from
  // input.Reported().
  if (RefuseMembersWithoutRules(path, project, input.Reported(), err)) return kExitBadInput;
  input.project = &project.document.project();
  input.basisIndex = basis;
  input.confidenceIndex = settings.confidenceIndex;
  input.quantileIndex = settings.quantileIndex;
  input.staff = &project.document.staff();
  input.today = TodayLocal();
  // Finds a member's index by its pointer distance from members.data(), so m must be an element of
  // that same list; an index past project.ranges gets a default StrengthRange.
  input.range = [&](const MemberRecord& m) {
    auto i = static_cast<std::size_t>(&m - members.data());
    return i < project.ranges.size() ? StrengthRange{project.ranges[i].first, project.ranges[i].second}
                                     : StrengthRange{};
  };
  // Problems of the chosen format with this input are reported on one line before any output is
  // made.
  if (Status s = CheckReport(static_cast<int>(*format), input); !s) {
    err << path << ": " << OneLine(s.error()) << "\n";
    return kExitBadInput;
  }
  const ReportFormat* f = FindReportFormat(static_cast<int>(*format));
  ReportJob job;
  job.format = f->index;
  job.appDir = project.calc.appDir;
  // The format's extension is added to the output name when it is missing.
  job.outputPath = WithReportExtension(*output, ReportExtension(*f));
  DocumentSigner signer = LoadDocumentSigner(folder->paths.dataDir, IsoDate(input.today));
  // Never a reason not to write the report: its {{qr}} simply stays empty (a key that exists
  // but cannot be used is named).
  if (signer.keyFault) err << UnsignedStatus(signer) << "\n";
  // No windows here: the missing-template box and the chooser become the error line.
  StderrUi ui(/*quiet=*/true, /*statusLines=*/false);
  // When the failure went through the UI as a message, the line shows that message after the
  // template path for the common area count, instead of MakeReport's error text.
  if (Status s = MakeReport(job, input, ui, signer); !s) {
    std::string line = s.error();
    if (ui.messageCount() > 0) {
      line = ReportTemplatePath(job.appDir, job.format, input.commonAreaCount) + ": " + ui.lastMessage();
    }
    err << OneLine(line) << "\n";
    return kExitBadInput;
  }
  // The final path, including any added extension, is the only line written to out.
  out << job.outputPath << "\n";
  return kExitOk;
}

}  // namespace korvane::cli
