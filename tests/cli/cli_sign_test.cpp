// Signed codes end to end: the lab's key made by korvane-cli keys, printed pages and reports
// rendered to pictures (pdftoppm, an office suite), their codes read back with zbarimg and
// checked by korvane-cli verify.

#include <gtest/gtest.h>
#include <sys/stat.h>

#include <algorithm>
#include <filesystem>
#include <fstream>
#include <functional>
#include <regex>
#include <sstream>

#include "cli/cli_process.h"
#include "records/gbk_text.h"
#include "records/member_list.h"
#include "sign/document_signer.h"
#include "sign/signing_key.h"
#include "support/test_support.h"

namespace korvane {
namespace {

namespace fs = std::filesystem;
using test::RunCli;
using test::TempDir;

// Runs a command through the shell with popen and returns all it wrote to stdout. Stderr is not
// captured, the exit status is dropped by pclose, and a failed popen gives an empty string, so
// callers judge the run by its output or by the files it made.
std::string Shell(const std::string& command) {
  std::string out;
  FILE* pipe = popen(command.c_str(), "r");
  if (!pipe) return out;
  char buf[4096];
  std::size_t n;
  while ((n = fread(buf, 1, sizeof buf, pipe)) > 0) out.append(buf, n);
  pclose(pipe);
  return out;
}

// The statements of a PDF's pages, as a phone would read them: every page rendered at 300 dpi
// by pdftoppm, each picture's code read by zbarimg.
std::vector<std::string> StatementsOf(const std::string& pdf, const TempDir& work) {
  // pdftoppm writes one PNG per page, named from this prefix plus the page number; the same "page"
  // prefix is the filter below that picks these pictures out of the shared work folder.
  std::string prefix = work.file("page");
  Shell("pdftoppm -r 300 -gray -png '" + pdf + "' '" + prefix + "'");
  std::vector<std::string> pictures;
  for (const auto& e : fs::directory_iterator(work.path())) {
    if (e.path().filename().string().starts_with("page") && e.path().extension() == ".png") {
      pictures.push_back(e.path().string());
    }
  }
  // Directory order is unspecified, so the pictures are sorted to keep the statements in page
  // order; lexical order matches page order while the page numbers in the names have equal width.
  std::sort(pictures.begin(), pictures.end());
  std::vector<std::string> statements;
  for (const auto& p : pictures) {
    // --raw prints only the decoded payload and -Sbinary keeps its bytes as they are. A page
    // without a readable code gives empty output and adds no statement, so the result can be
    // shorter than the page count.
    std::string text = Shell("zbarimg -q --raw -Sbinary '" + p + "'");
    if (!text.empty()) statements.push_back(text);
    // Each picture is removed once read, so a later call in the same folder does not pick up the
    // pages of an earlier PDF.
    fs::remove(p);
  }
  return statements;
}

// Counts matches that may overlap, because each search restarts one byte past the last match: "aa"
// in "aaa" counts 2. An empty `what` matches at every position, giving text.size() + 1.
int Count(const std::string& text, const std::string& what) {
  int n = 0;
  for (auto at = text.find(what); at != std::string::npos; at = text.find(what, at + 1)) ++n;
  return n;
}

// Each test gets a fresh application folder with Info and Report linked from the build tree, plus
// a three-member demo project made by the CLI. The key files live in that folder, so every test
// starts with no key.
class CliSign : public ::testing::Test {
 protected:
  void SetUp() override {
    fs::create_directory_symlink(std::string(KORVANE_BIN_DIR) + "/Info", app.file("Info"));
    fs::create_directory_symlink(std::string(KORVANE_BIN_DIR) + "/Report", app.file("Report"));
    // The project's file name is not ASCII, so every command in these tests is also run on a path
    // with Chinese characters.
    project = work.file("演示工程.KVRA");
    ASSERT_EQ(RunCli({"demo", project, "--members", "3", "--app-dir", App()}).exitCode, 0);
  }
  std::string App() const { return app.path().string(); }
  // Returns the text after the "公钥：" label in the output of keys show. When no key is shown, the
  // expectation fails and an empty string comes back; m[1] is read only after a match.
  std::string PublicKey() {
    auto run = RunCli({"keys", "show", "--app-dir", App()});
    std::smatch m;
    EXPECT_TRUE(std::regex_search(run.out, m, std::regex("公钥：(\\S+)"))) << run.out << run.err;
    return m.size() > 1 ? m[1].str() : std::string();
  }
  // app is the folder passed as --app-dir to every command; work holds the project, PDFs, copies
  // and page pictures.
  TempDir app, work;
  std::string project;
};

TEST_F(CliSign, KeysAreMadeOnceKeptSecretAndShown) {
  // Before keys init there is no key, so keys show exits with 1.
  EXPECT_EQ(RunCli({"keys", "show", "--app-dir", App()}).exitCode, 1);
  auto init = RunCli({"keys", "init", "--app-dir", App()});
  ASSERT_EQ(init.exitCode, 0) << init.err;
  std::string secretPath = app.file(std::string(kSecretKeyFileName));
  struct stat st {};
  ASSERT_EQ(::stat(secretPath.c_str(), &st), 0);
  // The secret key file must be readable and writable by its owner only.
  EXPECT_EQ(st.st_mode & 0777, 0600u);
  // Only the first line of the secret file is compared: init's stdout must not contain it
  // anywhere.
  std::string secret(test::ReadBytes(secretPath).data(), test::ReadBytes(secretPath).size());
  secret = secret.substr(0, secret.find('\n'));
  EXPECT_EQ(init.out.find(secret), std::string::npos);
  std::string pub = PublicKey();
  ASSERT_TRUE(ParsePublicKey(pub)) << pub;
  // The fingerprint that init prints must match one computed from the shown public key, which ties
  // init's output to the stored pair.
  EXPECT_NE(init.out.find("指纹：" + KeyFingerprint(*ParsePublicKey(pub))), std::string::npos) << init.out;

  // A second init without --force refuses, names the option in its error and keeps the old pair;
  // with --force a new pair replaces it, so the shown key changes.
  auto again = RunCli({"keys", "init", "--app-dir", App()});
  EXPECT_EQ(again.exitCode, 1);
  EXPECT_NE(again.err.find("--force"), std::string::npos) << again.err;
  EXPECT_EQ(PublicKey(), pub);
  ASSERT_EQ(RunCli({"keys", "init", "--force", "--app-dir", App()}).exitCode, 0);
  EXPECT_NE(PublicKey(), pub);
}

// A key that would make codes the published key cannot check: keys show fails naming the
// fault, and pages print without codes, the reason on stderr.
TEST_F(CliSign, ADamagedOrHalfReplacedKeyMakesNoCodesAndSaysWhy) {
  const std::string secretPath = app.file(std::string(kSecretKeyFileName));
  const std::string publicPath = app.file(std::string(kPublicKeyFileName));
  // Each case damages a freshly made pair in one way and gives the reason text that keys show and
  // print must both report.
  struct Case {
    const char* what;
    std::function<void()> damage;
    const char* reason;
  };
  const Case cases[] = {
      {"one bit of the seed flipped",
       [&] {
         // Decodes the first line of the secret file, flips one bit of byte 5 and writes it back
         // re-encoded, so the file still decodes but holds a different seed. The ASSERT inside the
         // lambda returns only from the lambda.
         std::vector<char> file = test::ReadBytes(secretPath);
         std::string text(file.begin(), file.end());
         auto bytes = FromBase64(text.substr(0, text.find('\n')));
         ASSERT_TRUE(bytes);
         (*bytes)[5] = static_cast<char>((*bytes)[5] ^ 0x10);
         std::string changed = ToBase64(reinterpret_cast<const std::uint8_t*>(bytes->data()), bytes->size()) + "\n";
         test::WriteBytes(secretPath, changed.data(), changed.size());
       },
       "已损坏"},
      {"the public key of the pair before",
       [&] {
         // Keeps the current public key file, makes a new pair, then writes the old public half
         // back, leaving two halves that do not belong together.
         std::vector<char> old = test::ReadBytes(publicPath);
         ASSERT_EQ(RunCli({"keys", "init", "--force", "--app-dir", App()}).exitCode, 0);
         test::WriteBytes(publicPath, old);
       },
       "不成对"},
      {"readable by others", [&] { ::chmod(secretPath.c_str(), 0644); }, "chmod 600"},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.what);
    // Every case starts from a new good pair so the damage does not pile up; --force is needed
    // because the pair from the case before still exists.
    ASSERT_EQ(RunCli({"keys", "init", "--force", "--app-dir", App()}).exitCode, 0);
    c.damage();
    auto show = RunCli({"keys", "show", "--app-dir", App()});
    EXPECT_EQ(show.exitCode, 1) << show.out;
    EXPECT_NE(show.err.find(c.reason), std::string::npos) << show.err;
    std::string pdf = work.file("out.pdf");
    // Printing still succeeds with a bad key: the PDF is written without codes, and stderr says so
    // and gives the same reason as keys show.
    auto run = RunCli({"print", project, "--pdf", pdf, "--app-dir", App()});
    ASSERT_EQ(run.exitCode, 0) << run.err;
    EXPECT_NE(run.err.find("未加签名二维码"), std::string::npos) << run.err;
    EXPECT_NE(run.err.find(c.reason), std::string::npos) << run.err;
  }
}

// A genuine statement compared with a copy of its project under another lab, report number
// or project name: the differing field is named and the code does not pass.
TEST_F(CliSign, VerifyAgainstAProjectNamesTheFieldThatDiffers) {
  ASSERT_EQ(RunCli({"keys", "init", "--app-dir", App()}).exitCode, 0);
  Document doc = test::LoadEvaluatedInProcess(project);
  std::vector<const MemberRecord*> members;
  for (int i = 0; i < doc.members().GetSize(); ++i) members.push_back(&doc.members().ElementAt(i));
  // The statement is signed in process with the folder's key, a fixed date and all evaluated
  // members, so verify can compare it with edited copies of the project file.
  auto statement = LoadDocumentSigner(App() + "/", "2026-12-14").Sign(doc.project(), members);
  ASSERT_TRUE(statement) << statement.error();
  // The raw bytes of the project file; each case edits a fresh copy of them.
  const std::vector<char> bytes = test::ReadBytes(project);
  struct Case {
    const char* field;  // "" for the project itself
    std::string from, to;
  };
  // The first case leaves the copy unchanged and must pass; each of the others changes the text of
  // one field.
  const Case cases[] = {
      {"", "", ""},
      {"工程名称", "滨江花园", "海港新城"},
      {"报告编号", "HT2024-0315", "XX9999-0001"},
      {"检测单位", "江州建设工程检测中心", "海港建设工程检测中心"},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.field);
    std::string file(bytes.begin(), bytes.end());
    if (!c.from.empty()) {
      // The project file holds its text in GBK, so both values are converted before searching the
      // raw bytes. Only the first occurrence is replaced, and the ASSERT fails the case if the
      // value is absent.
      const std::string from = *Utf8ToGbk(c.from), to = *Utf8ToGbk(c.to);
      auto at = file.find(from);
      ASSERT_NE(at, std::string::npos);
      file.replace(at, from.size(), to);
    }
    std::string copy = work.file("copy.KVRA");
    test::WriteBytes(copy, file.data(), file.size());
    auto run = RunCli({"verify", "--text", *statement, "--project", copy, "--app-dir", App()});
    // No reading is edited, so the value check agrees in every case; only the field comparison
    // tells the cases apart.
    EXPECT_NE(run.out.find("数值一致"), std::string::npos) << run.out << run.err;
    if (*c.field == '\0') {
      EXPECT_EQ(run.exitCode, 0) << run.out;
      EXPECT_EQ(run.out.find("不同"), std::string::npos) << run.out;
    } else {
      EXPECT_EQ(run.exitCode, 1) << run.out;
      // The message must name the field and quote both the signed value and the value found in the
      // project file.
      EXPECT_NE(run.out.find(std::string(c.field) + "不同（声明为“" + c.from), std::string::npos) << run.out;
      EXPECT_NE(run.out.find("工程文件为“" + c.to), std::string::npos) << run.out;
    }
  }
}

// A forged code may carry terminal controls or bytes that are not UTF-8 wherever its text is
// quoted back: every message shows them escaped.
TEST_F(CliSign, VerifyShowsControlsAndBadBytesOfAStatementEscaped) {
  // An ANSI clear-screen sequence and two bytes that never occur in UTF-8.
  const std::string clear = "\x1b[2J", bad = "\xff\xfe";
  const std::string tail = "C=00000000\nK=0000-0000-0000-0000\nS=" + std::string(86, 'A') + "==\n";
  const std::string head = "KVS/1\nL=a\nR=b\nD=2026-12-14\nP=c\n";
  const std::string hash = "H=" + std::string(64, '0') + "\n";
  // The controls sit in the header line, in the N line and in an M line in turn; the texts are
  // built from the shared parts above.
  const std::string forged[] = {
      "KVS/" + clear + bad + "\n",
      head + "N=" + clear + bad + "\n" + hash + tail,
      head + "N=1\n" + hash + "M=" + clear + "|" + bad + "\n" + tail,
  };
  for (const auto& text : forged) {
    // verify runs with the text of a default-constructed PublicKey and no app folder, and must
    // refuse each forged text.
    auto run = RunCli({"verify", "--text", text, "--key", PublicKeyText(korvane::PublicKey{})});
    EXPECT_EQ(run.exitCode, 1);
    const std::string all = run.out + run.err;
    // Neither the escape byte nor 0xff may reach stdout or stderr, and the clear-screen sequence
    // must appear spelled out as \x1b[2J.
    EXPECT_EQ(all.find('\x1b'), std::string::npos) << all;
    EXPECT_EQ(all.find('\xff'), std::string::npos) << all;
    EXPECT_NE(all.find("\\x1b[2J"), std::string::npos) << all;
  }
}

// With no keys init there is no key: print succeeds, writes nothing to stderr, and no page carries
// a code.
TEST_F(CliSign, WithoutAKeyPagesPrintWithoutCodes) {
  std::string pdf = work.file("out.pdf");
  auto run = RunCli({"print", project, "--pdf", pdf, "--app-dir", App()});
  ASSERT_EQ(run.exitCode, 0) << run.err;
  EXPECT_EQ(run.err, "");
  EXPECT_TRUE(StatementsOf(pdf, work).empty());
}

TEST_F(CliSign, PrintedPagesCarryCodesThatVerifyAndNoticeChangedReadings) {
  ASSERT_EQ(RunCli({"keys", "init", "--app-dir", App()}).exitCode, 0);
  std::string pub = PublicKey();
  std::string pdf = work.file("out.pdf");
  auto run = RunCli({"print", project, "--pdf", pdf, "--app-dir", App()});
  ASSERT_EQ(run.exitCode, 0) << run.err;
  // The regex matches the whole pdfinfo output and keeps only the digits after "Pages:"; stoi
  // throws if no such line was printed.
  int pages = std::stoi(std::regex_replace(Shell("pdfinfo '" + pdf + "'"), std::regex("(?:.|\\n)*Pages:\\s+(\\d+)(?:.|\\n)*"), "$1"));
  std::vector<std::string> statements = StatementsOf(pdf, work);
  // Every page must carry a readable code.
  ASSERT_EQ(static_cast<int>(statements.size()), pages);
  Document doc = test::LoadEvaluatedInProcess(project);
  // The UTF-8 name of member 0, which the second page's statement must give after "M=".
  std::string firstName = FieldUtf8(doc.members().ElementAt(0).name);
  for (const auto& s : statements) {
    auto v = RunCli({"verify", "--text", s, "--key", pub});
    EXPECT_EQ(v.exitCode, 0) << s << v.out << v.err;
    EXPECT_NE(v.out.find("签名有效"), std::string::npos);
  }
  // The summary page lists every member; a member's page names it.
  EXPECT_NE(statements[0].find("N=3\n"), std::string::npos) << statements[0];
  EXPECT_NE(statements[1].find("M=" + firstName + "|"), std::string::npos) << statements[1];
  // One character changed: refused.
  std::string changed = statements[0];
  // Changes the first digit after "D=" to another digit ('1' becomes '2', anything else becomes
  // '1'), so the text differs by one character and its signature no longer matches.
  auto at = changed.find("D=") + 2;
  changed[at] = changed[at] == '1' ? '2' : '1';
  auto bad = RunCli({"verify", "--text", changed, "--key", pub});
  EXPECT_EQ(bad.exitCode, 1);
  EXPECT_NE(bad.out.find("签名不符"), std::string::npos) << bad.out;

  // The PDF itself, against the project and against a copy with one reading changed.
  auto whole = RunCli({"verify", "--pdf", pdf, "--key", pub, "--project", project, "--app-dir", App()});
  EXPECT_EQ(whole.exitCode, 0) << whole.out << whole.err;
  // Checked against the unchanged project, the values on every page agree.
  EXPECT_EQ(Count(whole.out, "数值一致"), pages) << whole.out;
  std::string copy = work.file("改动.KVRA");
  MemberRecord m = doc.members().GetAt(0);
  // Raises the first reading of member 0 by 6; the copy below holds all three members, with only
  // this change.
  m.readings[0][0] = static_cast<uint8_t>(m.readings[0][0] + 6);
  doc.members().SetAt(0, m);
  ASSERT_TRUE(doc.WriteMembersTo(copy, std::vector<int>{0, 1, 2}).ok());
  auto differs = RunCli({"verify", "--pdf", pdf, "--key", pub, "--project", copy, "--app-dir", App()});
  EXPECT_EQ(differs.exitCode, 1);
  // The changed member's page must report differing values.
  EXPECT_NE(differs.out.find("数值不符"), std::string::npos) << differs.out;
  // Pages of the other members still agree with the copy.
  EXPECT_GT(Count(differs.out, "数值一致"), 0) << differs.out;
}

TEST_F(CliSign, AReportOpenedByTheOfficeSuiteCarriesACodeThatVerifies) {
  ASSERT_EQ(RunCli({"keys", "init", "--app-dir", App()}).exitCode, 0);
  std::string pub = PublicKey();
  // Format "25" is made with two members and "2" with three, and the member count that verify
  // prints must match each.
  for (const char* format : {"2", "25"}) {
    std::string out = work.file(std::string("r") + format);
    auto run = RunCli({"report", project, "--format", format, "-o", out, "--app-dir", App(), "--members",
                       std::string(format) == "25" ? "0,1" : "0,1,2"});
    ASSERT_EQ(run.exitCode, 0) << run.err;
    // The first line of report's stdout is taken as the path of the file it wrote.
    std::string file = run.out.substr(0, run.out.find('\n'));
    // A profile folder inside the work folder gives the office suite its own user settings for
    // this conversion.
    std::string profile = "file://" + work.file("lo-profile");
    Shell("soffice -env:UserInstallation=" + profile + " --headless --norestore --convert-to pdf --outdir '" +
          work.path().string() + "' '" + file + "' >/dev/null 2>&1");
    // The office suite names its PDF after the input with a .pdf extension, in --outdir; this path
    // assumes the report was written into the work folder.
    std::string pdf = fs::path(file).replace_extension(".pdf").string();
    ASSERT_TRUE(fs::exists(pdf)) << format;
    auto v = RunCli({"verify", "--pdf", pdf, "--key", pub, "--project", project, "--app-dir", App()});
    EXPECT_EQ(v.exitCode, 0) << format << "\n" << v.out << v.err;
    // Exactly one code is found in the converted report.
    EXPECT_EQ(Count(v.out, "签名有效"), 1) << format << "\n" << v.out;
    EXPECT_NE(v.out.find(std::string("构件数：") + (std::string(format) == "25" ? "2" : "3")), std::string::npos)
        << v.out;
  }
}

}  // namespace
}  // namespace korvane
