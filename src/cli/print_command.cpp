/*
 * Implements the print subcommand: it loads and evaluates a member data file, chooses the members
 * to print and hands a PrintJob to the PDF writer in Services. The job combines the print
 * configuration and people file of the data folder, the file's project and staff, the basis index
 * from the settings and a document signer for today's date. A signing key fault is only reported;
 * it does not stop the PDF.
 */
#include "cli/cli.h"
#include "cli/data_folder_settings.h"
#include "cli/member_list_option.h"
#include "cli/options.h"
#include "settings/people_file.h"
#include "settings/print_config_file.h"
#include "settings/settings_file_names.h"
#include "report/report_input.h"
#include "settings/staff_copy.h"
#include "sign/document_signer.h"

namespace korvane::cli {
namespace {

constexpr const char* kPrintUsage =
    "usage: korvane-cli print FILE.KVRA --pdf OUT.pdf [--members 0-499,600] [--app-dir DIR]\n"
    "Writes the pages the print command prints (A4, the print configuration prtcfg.cfg and\n"
    "people.info of the data folder) as a PDF file: the listed members (indexes from 0), or\n"
    "all members when none are listed.\n";

}  // namespace

int RunPrint(const std::vector<std::string>& args, std::ostream& out, std::ostream& err,
             const Services& services) {
  auto parsed = ParseOptions(args, {{"--pdf", "--members", "--app-dir"}, {}});
  if (!parsed) {
    err << "korvane-cli print: " << parsed.error() << "\n" << kPrintUsage;
    return kExitUsage;
  }
  if (parsed->help) {
    out << kPrintUsage;
    return kExitOk;
  }
  auto pdfPath = parsed->Value("--pdf");
  if (parsed->positional.size() != 1 || !pdfPath) {
    err << "korvane-cli print: give FILE.KVRA and --pdf OUT.pdf\n" << kPrintUsage;
    return kExitUsage;
  }
  // This is checked before the data folder and the file are read, so a build without the writer
  // fails at once.
  if (!services.writePdf) {
    err << "korvane-cli print: this build cannot write PDF files\n";
    return kExitBadInput;
  }

  auto folder = ReadDataFolderSettings(parsed->Value("--app-dir"));
  if (!folder) {
    err << folder.error() << "\n";
    return kExitBadInput;
  }
  const AppPaths& paths = folder->paths;
  const SettingsRecord& settings = folder->settings;

  const std::string& path = parsed->positional[0];
  // Only the printed members need their rule files; they are checked once chosen.
  auto loaded = LoadEvaluated(path, parsed->Value("--app-dir"), settings.ageCorrection != 0, err,
                              /*allowRuleFaults=*/true);
  if (!loaded) {
    err << loaded.error() << "\n";
    return kExitBadInput;
  }
  const Document& doc = (*loaded)->document;
  const MemberList& members = doc.members();

  std::vector<int> chosen;
  if (auto list = parsed->Value("--members")) {
    auto indices = ParseMemberList(*list, members.GetSize());
    if (!indices) {
      err << path << ": " << indices.error() << "\n";
      return kExitBadInput;
    }
    chosen = *indices;
  } else {
    // Without --members, every index from 0 to count-1 is printed, in order.
    for (int i = 0; i < members.GetSize(); ++i) chosen.push_back(i);
  }

  // Rule faults were allowed when loading; only the chosen members are checked here, and a true
  // result ends the command.
  if (RefuseMembersWithoutRules(path, **loaded, chosen, err)) return kExitBadInput;

  PrintJob job;
  job.config = LoadPrintConfig(paths.DataFile(kPrintConfigFileName));
  CopyStaffToPrintConfig(doc.staff(), job.config);  // as opening the file does
  // Members are copied in the order of chosen, which for --members is the list order that
  // ParseMemberList returns.
  for (int i : chosen) job.members.push_back(members.ElementAt(i));
  job.project = doc.project();
  job.staff = doc.staff();
  job.people = LoadPeople(paths.DataFile(kPeopleFileName));
  job.basisIndex = settings.basisIndex;
  job.dataDir = paths.dataDir;
  job.signer = LoadDocumentSigner(paths.dataDir, IsoDate(TodayLocal()));
  // Never a reason not to print: the pages simply carry no code (a key that exists but cannot
  // be used is named).
  if (job.signer.keyFault) err << UnsignedStatus(job.signer) << "\n";

  // job is moved into the writer and is not used afterwards.
  Status written = services.writePdf(std::move(job), *pdfPath);
  if (!written) {
    err << "korvane-cli print: " << written.error() << "\n";
    return kExitBadInput;
  }
  return kExitOk;
}

}  // namespace korvane::cli
