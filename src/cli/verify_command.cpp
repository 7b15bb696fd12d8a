/*
 * Runs the verify command: checks the options, gets a public key, collects the signed statements
 * from typed text, a picture or a PDF, and optionally loads a project to compare them with. Each
 * statement found is verified on its own and, when its signature holds and a project was given,
 * compared with that project. The report numbers each code and says where it was found. Pages the
 * reader could not reach are reported, and they keep the run from passing just as a failed code
 * does.
 */
#include <charconv>
#include <optional>

#include "cli/cli.h"
#include "sign/code_sources.h"
#include "cli/data_folder_settings.h"
#include "cli/load_failure.h"
#include "cli/options.h"
#include "cli/seconds_option.h"
#include "sign/statement_text.h"
#include "sign/signed_statement.h"
#include "sign/signing_key.h"
#include "sign/statement_match.h"

namespace korvane::cli {
namespace {

// Printed for --help and after every usage error, so one text serves both cases.
constexpr const char* kVerifyUsage =
    "usage: korvane-cli verify (--text STATEMENT | --image PICTURE | --pdf FILE.pdf)\n"
    "                          [--key BASE64 | --key-file FILE] [--project FILE.KVRA] [--app-dir DIR]\n"
    "                          [--max-pages N] [--time-limit SECONDS]\n"
    "Checks the signed QR codes of a printed page or a report: the statement given as text, the\n"
    "codes of a picture (PNG, JPEG), or of the pages of a PDF file (the first 200 pages within\n"
    "120 seconds unless --max-pages and --time-limit say otherwise). The signature is checked\n"
    "with the lab's public key (--key, --key-file, or the key of this installation); with\n"
    "--project the lab, report number and project name are compared with the project file's,\n"
    "and the values are computed again from it and compared.\n"
    "Exit status 0 only when every code verifies (and matches the project) and every page was read.\n";

}  // namespace

int RunVerify(const std::vector<std::string>& args, std::ostream& out, std::ostream& err,
              const Services& services) {
  // Every option listed here takes a value; no positional arguments are allowed.
  auto parsed = ParseOptions(args, {{"--text", "--image", "--pdf", "--key", "--key-file", "--project", "--app-dir",
                                      "--max-pages", "--time-limit"},
                                     {}});
  if (!parsed) {
    err << "korvane-cli verify: " << parsed.error() << "\n" << kVerifyUsage;
    return kExitUsage;
  }
  if (parsed->help) {
    out << kVerifyUsage;
    return kExitOk;
  }
  // Exactly one source is allowed: --text with --pdf counts 2 and is refused, and so is a run with
  // none. --key and --key-file exclude each other.
  int sources = parsed->values.count("--text") + parsed->values.count("--image") + parsed->values.count("--pdf");
  if (sources != 1 || !parsed->positional.empty() ||
      (parsed->values.count("--key") && parsed->values.count("--key-file"))) {
    err << "korvane-cli verify: give one of --text, --image, --pdf, and at most one of --key, --key-file\n"
        << kVerifyUsage;
    return kExitUsage;
  }

  PdfLimits limits;
  if (auto v = parsed->Value("--max-pages")) {
    int n = 0;
    // from_chars must use the whole text: "12x" stops before the end and is refused, as are "0"
    // and "100001".
    auto [end, ec] = std::from_chars(v->data(), v->data() + v->size(), n);
    if (ec != std::errc() || end != v->data() + v->size() || n < 1 || n > 100000) {
      err << "korvane-cli verify: --max-pages takes a number of pages from 1 to 100000\n" << kVerifyUsage;
      return kExitUsage;
    }
    limits.maxPages = n;
  }
  if (auto v = parsed->Value("--time-limit")) {
    // The limit must be from 1 to 86400 seconds; the error text comes from ParseSecondsOption.
    auto t = ParseSecondsOption("--time-limit", *v, 1, 86400);
    if (!t) {
      err << "korvane-cli verify: " << t.error() << "\n" << kVerifyUsage;
      return kExitUsage;
    }
    limits.time = *t;
  }

  // The public key: given, or this installation's own.
  Result<PublicKey> pub = Error{""};
  if (auto k = parsed->Value("--key")) {
    pub = ParsePublicKey(*k);
  } else if (auto f = parsed->Value("--key-file")) {
    pub = ReadPublicKeyFile(*f);
  } else {
    auto folder = ReadDataFolderSettings(parsed->Value("--app-dir"));
    pub = folder ? LoadPublicKey(folder->paths.dataDir) : Result<PublicKey>(Error{folder.error()});
  }
  if (!pub) {
    err << "korvane-cli verify: " << OneLine(pub.error()) << "\n";
    return kExitBadInput;
  }

  std::vector<FoundCode> found;
  std::string unread;
  if (auto text = parsed->Value("--text")) {
    found.push_back({"文本", *text});
  } else {
    // Both pictures and PDF pages are read through the readImage service, so a build without it
    // cannot take either source.
    if (!services.readImage) {
      err << "korvane-cli verify: this build cannot read pictures\n";
      return kExitBadInput;
    }
    bool pdf = parsed->values.count("--pdf") > 0;
    // The page and time limits are passed along for a picture too; the flag alone decides whether
    // the file is read as a PDF.
    auto codes = CodesOfFile(*parsed->Value(pdf ? "--pdf" : "--image"), pdf, services.readImage, limits);
    if (!codes) {
      err << "korvane-cli verify: " << OneLine(codes.error()) << "\n";
      return kExitBadInput;
    }
    found = std::move(codes->codes);
    unread = std::move(codes->unread);
  }
  // Pages left unread may hold codes: the run cannot pass, and says what it left.
  const std::string unreadLine = unread.empty() ? "" : "未读完：" + OneLine(unread) + "\n";
  // Finding nothing is a failure even when every page was read.
  if (found.empty()) {
    out << unreadLine << "没有找到二维码。\n";
    return kExitBadInput;
  }

  // The project is loaded only after codes were found. It is evaluated with the folder's
  // age-correction setting, and rule faults do not stop it from loading.
  std::unique_ptr<LoadedProject> project;
  if (auto projectPath = parsed->Value("--project")) {
    auto folder = ReadDataFolderSettings(parsed->Value("--app-dir"));
    if (!folder) {
      err << folder.error() << "\n";
      return kExitBadInput;
    }
    auto loaded = LoadEvaluated(*projectPath, parsed->Value("--app-dir"), folder->settings.ageCorrection != 0, err,
                                /*allowRuleFaults=*/true);
    if (!loaded) {
      err << loaded.error() << "\n";
      return kExitBadInput;
    }
    project = std::move(*loaded);
  }

  int failures = 0;
  for (std::size_t i = 0; i < found.size(); ++i) {
    Verification v = VerifyStatement(found[i].text, *pub);
    std::optional<ProjectComparison> comparison;
    // Only a statement whose signature verified is compared with the project; otherwise no
    // comparison is passed on.
    if (project && v.ok()) {
      const MemberList& members = project->document.members();
      comparison = CompareWithProject(
          v.statement, project->document.project(),
          std::span<const MemberRecord>(members.data(), static_cast<std::size_t>(members.GetSize())));
    }
    // VerificationText returns the report text and sets passed to say whether this code counts as
    // verified.
    bool passed = false;
    out << "二维码 " << (i + 1) << "（" << found[i].where << "）："
        << VerificationText(v, comparison ? &*comparison : nullptr, passed);
    if (!passed) ++failures;
  }
  out << unreadLine;
  // There are three outcomes: all passed and fully read, all codes passed but pages were left
  // unread, or some codes failed.
  if (failures == 0 && unread.empty()) {
    out << "全部验证通过。\n";
  } else if (failures == 0) {
    out << "读到的二维码全部验证通过，但文件没有读完。\n";
  } else {
    out << "有 " << failures << " 项验证未通过。\n";
  }
  // The exit status is 0 only when no code failed and nothing was left unread.
  return failures == 0 && unread.empty() ? kExitOk : kExitBadInput;
}

}  // namespace korvane::cli
