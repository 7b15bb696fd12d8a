// Hostile templates, special files, cut uploads, long names and control characters, as the
// command-line tool meets them: each is refused with a message naming it (or handled), and
// nothing is written that should not be.
#include <gtest/gtest.h>
#include <sys/stat.h>

#include <pugixml.hpp>

#include <algorithm>
#include <filesystem>
#include <fstream>
#include <thread>

#include "cli/cli_process.h"
#include "datafile/member_file.h"
#include "records/gbk_text.h"
#include "report/zip_package.h"
#include "serial/pseudo_terminal.h"
#include "support/test_support.h"

namespace korvane {
namespace {

namespace fs = std::filesystem;
using namespace std::chrono_literals;
using test::RunCli;
using test::RunCliWithin;
using test::TempDir;

// Fixture files of deliberately malformed inputs that the tests below feed to the tool.
const std::string kFixtures = std::string(KORVANE_SOURCE_DIR) + "/tests/fixtures/robustness2/";
const std::string kFormat0Template = "常规格式一.docx";

// The names are sorted so that comparisons with expected vectors do not depend on directory order.
std::vector<std::string> Entries(const std::string& folder) {
  std::vector<std::string> names;
  for (const auto& e : fs::directory_iterator(folder)) names.push_back(e.path().filename().string());
  std::sort(names.begin(), names.end());
  return names;
}

bool HasControlBytes(std::string_view text) {
  return std::any_of(text.begin(), text.end(), [](char c) {
    const auto u = static_cast<unsigned char>(c);
    // Any byte below 0x20 other than newline and tab counts, as does DEL (0x7f). For example, ESC
    // (0x1b) and carriage return both count.
    return (u < 0x20 && c != '\n' && c != '\t') || u == 0x7f;
  });
}

// A folder with a demonstration project in out/ and an application folder app/ holding the
// built rule files and, for format 0, the given template.
struct ReportSetup {
  TempDir dir;
  std::string out = dir.file("out");
  std::string app = dir.file("app");
  std::string project = out + "/demo.KVRA";

  // An empty template path leaves Report/ without the format 0 template. The rule files are always
  // copied, and a three-member demo project with seed 5 is always written to out/.
  explicit ReportSetup(const std::string& templatePath) {
    fs::create_directories(out);
    fs::create_directories(app + "/Report");
    fs::copy(std::string(KORVANE_BIN_DIR) + "/Info", app + "/Info", fs::copy_options::recursive);
    if (!templatePath.empty()) fs::copy_file(templatePath, TemplatePath());
    auto made = RunCli({"demo", project, "--members", "3", "--seed", "5"});
    EXPECT_EQ(made.exitCode, 0) << made.err;
  }
  std::string TemplatePath() const { return app + "/Report/" + kFormat0Template; }
  test::CliRun Report(const std::string& output) const {
    // The run is bounded by RunCliWithin, so a report that hangs on a hostile template fails the
    // test instead of blocking it.
    return RunCliWithin(120, {"report", project, "--format", "0", "-o", output, "--app-dir", app});
  }
};

// The shipped template of format 0 with a field whose closing braces are missing.
std::string DanglingFieldTemplate(const TempDir& dir) {
  // Starts from the shipped template so that the unclosed field is its only fault.
  auto package = ZipPackage::Read(std::string(KORVANE_BIN_DIR) + "/Report/" + kFormat0Template);
  EXPECT_TRUE(package.ok());
  std::string document = *package->Find("word/document.xml");
  const auto body = document.find("<w:body>");
  EXPECT_NE(body, std::string::npos);
  // body + 8 is just past the eight characters of "<w:body>", so the unclosed field becomes the
  // first paragraph.
  document.insert(body + 8, "<w:p><w:r><w:t>{{dangling</w:t></w:r></w:p>");
  package->Put("word/document.xml", document);
  const std::string path = dir.file("dangling.docx");
  EXPECT_TRUE(package->Save(path).ok());
  return path;
}

TEST(CliHostileInput, HostileTemplatesAreRefusedByNameWritingNothing) {
  TempDir scratch;
  struct Case {
    std::string templatePath;
    std::string says;
  } cases[] = {
      {kFixtures + "deep_sdt_20000.docx", "嵌套过深"},
      {kFixtures + "deep_run_in_p_200000.docx", "嵌套过深"},
      {kFixtures + "traversal_names.docx", "../../korvane_escape.txt"},
      {DanglingFieldTemplate(scratch), "{{dangling 没有结尾的 }}"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.templatePath);
    ReportSetup setup(c.templatePath);
    // The report is written inside out/, so any stray file it leaves would show up in
    // Entries(setup.out).
    auto run = setup.Report(setup.out + "/r.docx");
    EXPECT_EQ(run.exitCode, 1) << run.err;
    EXPECT_NE(run.err.find(kFormat0Template), std::string::npos) << run.err;
    EXPECT_NE(run.err.find(c.says), std::string::npos) << run.err;
    // Empty stdout means no output path was announced; a successful report prints its path there.
    EXPECT_TRUE(run.out.empty()) << run.out;
    EXPECT_EQ(Entries(setup.out), std::vector<std::string>{"demo.KVRA"});
  }
}

TEST(CliHostileInput, AUtf16TemplateGivesAReportDeclaredAsItsBytes) {
  ReportSetup setup(kFixtures + "utf16_declaration.docx");
  auto run = setup.Report(setup.out + "/r.docx");
  ASSERT_EQ(run.exitCode, 0) << run.err;
  auto report = ZipPackage::Read(setup.out + "/r.docx");
  ASSERT_TRUE(report.ok()) << report.error();
  const std::string& document = *report->Find("word/document.xml");
  pugi::xml_document doc;
  // Read as the declaration says: parsing with the declared encoding must succeed.
  ASSERT_TRUE(doc.load_buffer(document.data(), document.size(),
                              pugi::parse_default | pugi::parse_declaration, pugi::encoding_utf8));
  EXPECT_STREQ(doc.first_child().attribute("encoding").value(), "UTF-8");
  EXPECT_TRUE(document.starts_with("<?xml")) << document.substr(0, 60);
  // The members of the project reached it, by name.
  auto content = ReadMemberFileContent(setup.project);
  ASSERT_TRUE(content.ok());
  ASSERT_EQ(content->members.size(), 3u);
  for (const MemberRecord& m : content->members) {
    // Each member name must appear as a whole text node, between > and <.
    EXPECT_NE(document.find(">" + FieldUtf8(m.name) + "<"), std::string::npos) << FieldUtf8(m.name);
  }
}

TEST(CliHostileInput, ReportOutputNamesGetTheirExtensionAndAnEmptyNameIsRefused) {
  ReportSetup setup(std::string(KORVANE_BIN_DIR) + "/Report/" + kFormat0Template);
  // A name without the extension gets ".docx" appended, and stdout prints the final path.
  auto plain = setup.Report(setup.out + "/mydocx");
  ASSERT_EQ(plain.exitCode, 0) << plain.err;
  EXPECT_EQ(plain.out, setup.out + "/mydocx.docx\n");
  EXPECT_TRUE(ZipPackage::Read(setup.out + "/mydocx.docx").ok());
  // An empty name and a name ending in a slash are both usage errors that exit 2.
  for (const std::string& name : {std::string(), setup.out + "/"}) {
    SCOPED_TRACE("-o '" + name + "'");
    auto run = setup.Report(name);
    EXPECT_EQ(run.exitCode, 2) << run.err;
    EXPECT_NE(run.err.find("-o needs a file name"), std::string::npos) << run.err;
  }
  EXPECT_EQ(Entries(setup.out), (std::vector<std::string>{"demo.KVRA", "mydocx.docx"}));
  // Checks that an empty name did not become ".docx" in the working directory.
  EXPECT_FALSE(fs::exists(".docx"));
}

TEST(CliHostileInput, AFifoAsInputIsRefusedAtOnce) {
  ReportSetup setup(std::string(KORVANE_BIN_DIR) + "/Report/" + kFormat0Template);
  const std::string fifo = setup.dir.file("input.KVRA");
  // Opening a FIFO for reading blocks until a writer appears, so the short bound on each run turns
  // a command that waits on it into a failure.
  ASSERT_EQ(::mkfifo(fifo.c_str(), 0644), 0);
  const std::string out = setup.out;
  const std::vector<std::vector<std::string>> commands = {
      {"info", fifo},
      {"evaluate", fifo},
      {"batch", fifo, "--all"},
      {"report", fifo, "--format", "0", "-o", out + "/r.docx"},
      {"print", fifo, "--pdf", out + "/p.pdf"},
      {"simulate-hammer", fifo, "--link", setup.dir.file("link")},
      {"rules", "dump", fifo},
  };
  for (const auto& args : commands) {
    SCOPED_TRACE(args[0]);
    auto run = RunCliWithin(20, args);
    EXPECT_EQ(run.exitCode, 1) << run.err;
    // The message must name the FIFO's path, not just report a read failure.
    EXPECT_NE(run.err.find(fifo), std::string::npos) << run.err;
  }
  // A FIFO in place of the template.
  fs::remove(setup.TemplatePath());
  // Replaces the template with a FIFO, so the refusal has to happen when the template is read.
  ASSERT_EQ(::mkfifo(setup.TemplatePath().c_str(), 0644), 0);
  auto run = setup.Report(out + "/r.docx");
  EXPECT_EQ(run.exitCode, 1) << run.err;
  EXPECT_NE(run.err.find(setup.TemplatePath()), std::string::npos) << run.err;
  // After the refused report, out/ still holds only the project.
  EXPECT_EQ(Entries(out), std::vector<std::string>{"demo.KVRA"});
}

TEST(CliHostileInput, AFifoOrADeviceAsOutputStaysAsItIs) {
  ReportSetup setup(std::string(KORVANE_BIN_DIR) + "/Report/" + kFormat0Template);
  const std::string fifo = setup.dir.file("target.docx");
  const std::string device = setup.dir.file("device.docx");
  ASSERT_EQ(::mkfifo(fifo.c_str(), 0644), 0);
  // A symbolic link to /dev/null stands as a character device behind an ordinary-looking name.
  fs::create_symlink("/dev/null", device);
  const std::string csv = setup.dir.file("t1.csv");
  // Gives "rules build" a conversion table, so the output target is the only thing it refuses.
  std::ofstream(csv) << "x,0,0.5\n20,10.3,10.1\n20.2,10.5,10.3\n";
  for (const std::string& target : {fifo, device}) {
    SCOPED_TRACE(target);
    const std::vector<std::vector<std::string>> commands = {
        {"demo", target},
        {"evaluate", setup.project, "--write", target},
        {"report", setup.project, "--format", "0", "-o", target, "--app-dir", setup.app},
        {"rules", "build", "--name", "t", "--conversion", csv, "-o", target},
        {"print", setup.project, "--pdf", target},
    };
    for (const auto& args : commands) {
      SCOPED_TRACE(args[0]);
      auto run = RunCliWithin(60, args);
      EXPECT_EQ(run.exitCode, 1) << run.err;
      // Each writing command must refuse the target with 不是普通文件 rather than write through it.
      EXPECT_NE(run.err.find("不是普通文件"), std::string::npos) << run.err;
    }
  }
  EXPECT_TRUE(fs::is_fifo(fifo));
  EXPECT_TRUE(fs::is_symlink(device));
  // is_character_file follows the link, so this confirms the link still leads to the device.
  EXPECT_TRUE(fs::is_character_file(device));
  // The refusals leave no partial or temporary file in out/.
  EXPECT_EQ(Entries(setup.out), std::vector<std::string>{"demo.KVRA"});
}

TEST(CliHostileInput, TheLongestFileNamesCanBeSaved) {
  TempDir dir;
  // Total name lengths of 243, 245 and 255 bytes, where 255 is the Linux limit for one name.
  for (std::size_t length : {243u, 245u, 255u}) {
    const std::string name = std::string(length - 5, 'm') + ".KVRA";
    SCOPED_TRACE(length);
    auto made = RunCli({"demo", dir.file(name), "--members", "2"});
    ASSERT_EQ(made.exitCode, 0) << made.err;
    // Writing back onto the same file must also succeed at each length.
    auto again = RunCli({"evaluate", dir.file(name), "--write", dir.file(name)});
    ASSERT_EQ(again.exitCode, 0) << again.err;
    auto content = ReadMemberFileContent(dir.file(name));
    ASSERT_TRUE(content.ok());
    EXPECT_EQ(content->members.size(), 2u);
  }
  // Exactly the three projects remain, so no temporary file is left over from the writes.
  EXPECT_EQ(Entries(dir.path()).size(), 3u) << ::testing::PrintToString(Entries(dir.path()));
}

// The line hangs up inside member 2 of 3: member 1 is kept, member 2 is not saved with zeros.
TEST(CliHostileInput, AnUploadCutByAHangUpKeepsTheWholeMembersOnly) {
  const std::vector<char> stream = test::ReadBytes(kFixtures + "upload_3_members.bin");
  // The part sent is the first 16 + 186 + 90 = 292 bytes, a cut that falls inside member 2.
  ASSERT_GE(stream.size(), 16u + 186u + 90u);
  auto pty = PseudoTerminal::Create();
  ASSERT_TRUE(pty.ok());
  TempDir dir;
  const std::string out = dir.file("got.KVRA");
  test::CliRun rx;
  std::thread receiver(
      [&] { rx = RunCliWithin(30, {"receive", "--port", pty->slavePath(), "-o", out, "--timeout", "5"}); });
  // Writing before the receiver opens the slave side could lose bytes, so the test waits for the
  // open and then a further 300 ms.
  ASSERT_TRUE(pty->WaitForSlaveOpen(10000ms));
  std::this_thread::sleep_for(300ms);
  const std::vector<std::uint8_t> part(stream.begin(), stream.begin() + 16 + 186 + 90);
  ASSERT_TRUE(pty->Write(part).ok());
  // Time for the receiver to take the bytes in (a hang-up discards what it has not read), yet
  // less than the silence that would end the data by itself.
  std::this_thread::sleep_for(150ms);
  // Closing the master side is the hang-up the receiver must handle.
  pty->CloseMaster();
  receiver.join();
  EXPECT_EQ(rx.exitCode, 1) << rx.err;
  EXPECT_NE(rx.out.find("1 of 3 members kept"), std::string::npos) << rx.out;
  // stdout reports the members kept, stderr the shortfall, and the run exits 1.
  EXPECT_NE(rx.err.find("only 1 of the 3 announced members arrived whole"), std::string::npos) << rx.err;
  auto got = ReadMemberFileContent(out);
  ASSERT_TRUE(got.ok()) << got.error();
  ASSERT_EQ(got->members.size(), 1u);
  // Member 1 as the instrument sent it: 10 areas, readings after the 10 carbonation bytes.
  const MemberRecord& m = got->members[0];
  // The record starts after a 16-byte header, and record[4] is its area count.
  const auto* record = reinterpret_cast<const std::uint8_t*>(stream.data()) + 16;
  ASSERT_EQ(m.areaCount, record[4]);
  EXPECT_EQ(FieldText(m.name), "GJ001");
  for (int a = 0; a < m.areaCount; ++a) {
    for (int k = 0; k < 16; ++k) {
      // Readings begin after 16 + areaCount bytes, 16 per area. With 10 areas, area 2 reading 3 is
      // at 16 + 10 + 35 = 61.
      EXPECT_EQ(m.readings[a][k], record[16 + m.areaCount + a * 16 + k]) << a << "," << k;
    }
  }
}

TEST(CliHostileInput, ControlCharactersFromAFileReachTheTerminalEscaped) {
  const std::string path = kFixtures + "hostile_texts.KVRA";
  auto content = ReadMemberFileContent(path);
  ASSERT_TRUE(content.ok());
  // The file does carry them.
  bool carries = false;
  for (const MemberRecord& m : content->members) carries |= HasControlBytes(FieldText(m.name));
  // A precondition: the fixture really carries control bytes in a member name.
  ASSERT_TRUE(carries);
  for (const std::vector<std::string>& args :
       {std::vector<std::string>{"info", path}, std::vector<std::string>{"evaluate", path}}) {
    SCOPED_TRACE(args[0]);
    auto run = RunCli(args);
    EXPECT_EQ(run.exitCode, 0) << run.err;
    EXPECT_FALSE(HasControlBytes(run.out));
    EXPECT_FALSE(HasControlBytes(run.err));
    // The ESC byte must reach the output as the four printable characters \x1b.
    EXPECT_NE(run.out.find("\\x1b"), std::string::npos);
  }
  TempDir dir;
  const std::string csv = dir.file("t1.csv");
  std::ofstream(csv) << "x,0,0.5\n20,10.3,10.1\n20.2,10.5,10.3\n";
  // A name holding ESC[2J is refused, the message itself carries no control byte, and no file is
  // written.
  auto build = RunCli({"rules", "build", "--name", "a\x1b[2Jb", "--conversion", csv, "-o", dir.file("x.CALC")});
  EXPECT_EQ(build.exitCode, 1) << build.err;
  EXPECT_NE(build.err.find("control characters"), std::string::npos) << build.err;
  EXPECT_FALSE(HasControlBytes(build.err));
  EXPECT_FALSE(fs::exists(dir.file("x.CALC")));
}

TEST(CliHostileInput, RulesDumpRefusesAFileOfAnotherKind) {
  TempDir dir;
  // The demo writes a member file under a .CALC name, so the extension alone does not decide the
  // file's kind.
  ASSERT_EQ(RunCli({"demo", dir.file("member.CALC"), "--members", "2"}).exitCode, 0);
  auto run = RunCli({"rules", "dump", dir.file("member.CALC")});
  EXPECT_EQ(run.exitCode, 1) << run.out;
  EXPECT_TRUE(run.out.empty()) << run.out;
  EXPECT_NE(run.err.find(dir.file("member.CALC")), std::string::npos) << run.err;
  EXPECT_NE(run.err.find("a member data file"), std::string::npos) << run.err;
  // The loader applies the same check: such a file never feeds an evaluation.
  fs::create_directories(dir.file("app/Info"));
  // The member file is placed under both rule file names, so whichever one the loader opens is
  // refused by the same check.
  fs::copy_file(dir.file("member.CALC"), dir.file("app/Info/全国旧版.CALC"));
  fs::copy_file(dir.file("member.CALC"), dir.file("app/Info/全国新版.CALC"));
  fs::copy_file(dir.file("member.CALC"), dir.file("member.KVRA"));
  auto evaluated = RunCli({"evaluate", dir.file("member.KVRA"), "--app-dir", dir.file("app")});
  EXPECT_EQ(evaluated.exitCode, 1) << evaluated.out;
  // The loader's message names the file, then 错误：, then the same reason that "rules dump" gives.
  EXPECT_NE(evaluated.err.find("全国旧版.CALC错误：a member data file"), std::string::npos) << evaluated.err;
}

}  // namespace
}  // namespace korvane
