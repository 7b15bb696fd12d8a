// korvane-cli print: the printed tables of a member data file as a PDF, read back with
// pdftotext.

#include <gtest/gtest.h>

#include <cstdio>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <regex>
#include <sstream>

#include "cli/cli_process.h"
#include "records/gbk_text.h"
#include "settings/print_config_file.h"
#include "settings/print_defaults.h"
#include "support/test_support.h"

namespace korvane {
namespace {

using test::RunCli;
using test::TempDir;

// An application folder of its own (the rule files of the build, its own settings files).
struct AppFolder {
  TempDir dir;
  AppFolder() {
    std::filesystem::create_directory_symlink(std::string(KORVANE_BIN_DIR) + "/Info", dir.file("Info"));
  }
  std::string path() const { return dir.path().string(); }
};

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

// The text of the PDF with runs of white space made single blanks (pdftotext separates CJK
// from digits with spaces of its own choosing).
std::string PdfText(const std::string& pdf, int page = 0) {
  std::string range = page > 0 ? " -f " + std::to_string(page) + " -l " + std::to_string(page) : "";
  std::string text = Shell("pdftotext -layout" + range + " '" + pdf + "' -");
  return std::regex_replace(text, std::regex("\\s+"), " ");
}

// Texts as pdftotext gives them: every white space run a single blank, none inside numbers.
std::string Squeeze(const std::string& text) { return std::regex_replace(text, std::regex("\\s+"), ""); }

int PdfPages(const std::string& pdf) {
  std::smatch m;
  std::string info = Shell("pdfinfo '" + pdf + "'");
  return std::regex_search(info, m, std::regex("Pages:\\s+(\\d+)")) ? std::stoi(m[1]) : -1;
}

class CliPrint : public ::testing::Test {
 protected:
  void SetUp() override {
    project = work.file("演示工程.KVRA");
    ASSERT_EQ(RunCli({"demo", project, "--app-dir", app.path()}).exitCode, 0);
    doc = test::LoadEvaluatedInProcess(project);
  }
  AppFolder app;
  TempDir work;
  std::string project;
  Document doc;
};

TEST_F(CliPrint, DemonstrationProjectWithTheDefaultConfiguration) {
  std::string pdf = work.file("out.pdf");
  auto run = RunCli({"print", project, "--pdf", pdf, "--app-dir", app.path()});
  ASSERT_EQ(run.exitCode, 0) << run.err;
  EXPECT_EQ(run.err, "");
  // One summary page, then the pages of each member: a member of more than eleven areas
  // does not fit the rows of one page and goes on to a second.
  auto pagesOf = [](const MemberRecord& m) { return m.areaCount > 11 ? 2 : 1; };
  int pages = 1;
  for (const auto& m : doc.members()) pages += pagesOf(m);
  EXPECT_EQ(PdfPages(pdf), pages);

  std::string summary = Squeeze(PdfText(pdf, 1));
  EXPECT_NE(summary.find("构件名称平均碳化设计等级换算强度平"), std::string::npos) << summary;
  EXPECT_NE(summary.find("工程名称："), std::string::npos) << summary;
  for (const auto& m : doc.members()) {
    char row[160];
    std::snprintf(row, sizeof row, "%s%0.1f%s%0.1f", FieldUtf8(m.name).c_str(), m.meanCarbonation,
                  FieldUtf8(m.designGrade).c_str(), m.meanStrength);
    EXPECT_NE(summary.find(row), std::string::npos) << row;
  }

  const MemberRecord& third = doc.members().ElementAt(2);
  const int thirdPage = 2 + pagesOf(doc.members().ElementAt(0)) + pagesOf(doc.members().ElementAt(1));
  std::string page = Squeeze(PdfText(pdf, thirdPage));
  char line[160];
  std::snprintf(line, sizeof line, "强度换算平均值：%0.1fMPa", third.meanStrength);
  EXPECT_NE(page.find(line), std::string::npos) << line << "\n" << page;
  std::snprintf(line, sizeof line, "构件强度推定值：%0.1fMPa", third.estimatedStrength);
  EXPECT_NE(page.find(line), std::string::npos) << line;
  std::snprintf(line, sizeof line, "1%0.1f", third.meanRebound[0]);
  EXPECT_NE(page.find(line), std::string::npos) << line;
  EXPECT_NE(page.find("测区测区平均角度角度修正"), std::string::npos);
  EXPECT_NE(page.find("检测：审核：计算：日期："), std::string::npos);
  // The page number of the default configuration: "第N页 共M页", M the job's pages.
  EXPECT_NE(page.find("第" + std::to_string(thirdPage) + "页共"), std::string::npos) << page;

  std::string fonts = Shell("pdffonts '" + pdf + "'");
  EXPECT_NE(fonts.find(" yes "), std::string::npos) << fonts;  // embedded
}

TEST_F(CliPrint, ListedMembersOnly) {
  std::string pdf = work.file("some.pdf");
  auto run = RunCli({"print", project, "--pdf", pdf, "--members", "5,1", "--app-dir", app.path()});
  ASSERT_EQ(run.exitCode, 0) << run.err;
  auto pagesOf = [this](int i) { return doc.members().ElementAt(i).areaCount > 11 ? 2 : 1; };
  EXPECT_EQ(PdfPages(pdf), 1 + pagesOf(5) + pagesOf(1));
  std::string summary = Squeeze(PdfText(pdf, 1));
  const std::string second = FieldUtf8(doc.members().ElementAt(1).name);
  const std::string sixth = FieldUtf8(doc.members().ElementAt(5).name);
  const std::string first = FieldUtf8(doc.members().ElementAt(0).name);
  EXPECT_LT(summary.find(second), summary.find(sixth));  // list order
  EXPECT_EQ(summary.find(first + FieldUtf8(doc.members().ElementAt(0).designGrade)), std::string::npos);
}

TEST_F(CliPrint, CustomerLayoutFromTheDataFolderConfiguration) {
  PrintConfig config = NewPrintConfig();
  config.printFormat = 1;
  config.printCalibration = 1;
  ASSERT_TRUE(SavePrintConfig(app.dir.file("prtcfg.cfg"), config, PrintConfigSaveMode::Create));
  std::string pdf = work.file("customer.pdf");
  auto run = RunCli({"print", project, "--pdf", pdf, "--members", "0", "--app-dir", app.path()});
  ASSERT_EQ(run.exitCode, 0) << run.err;
  std::string text = Squeeze(PdfText(pdf));
  EXPECT_NE(text.find("回弹法检测混凝土抗压强度原始记录"), std::string::npos) << text;
  EXPECT_NE(text.find("附：率定表"), std::string::npos);
  EXPECT_NE(text.find("构件名称" + FieldUtf8(doc.members().ElementAt(0).name)), std::string::npos);
}

TEST_F(CliPrint, FacesThatAreNotInstalledFallBackToAChineseFont) {
  PrintConfig config = NewPrintConfig();
  for (LogFont* font : {&config.bodyFont, &config.headerFooterFont, &config.tableHeaderFont}) {
    std::memset(font->faceName, 0, sizeof font->faceName);
    std::memcpy(font->faceName, "NoSuchFace Sans", 15);
  }
  ASSERT_TRUE(SavePrintConfig(app.dir.file("prtcfg.cfg"), config, PrintConfigSaveMode::Create));
  std::string pdf = work.file("fallback.pdf");
  auto run = RunCli({"print", project, "--pdf", pdf, "--members", "0", "--app-dir", app.path()});
  ASSERT_EQ(run.exitCode, 0) << run.err;
  EXPECT_NE(Squeeze(PdfText(pdf, 2)).find("强度换算平均值："), std::string::npos);
  std::string fonts = Shell("pdffonts '" + pdf + "'");
  EXPECT_NE(fonts.find("WenQuanYi"), std::string::npos) << fonts;
}

TEST_F(CliPrint, ImpossibleConfigurationIsRefusedWithOneLine) {
  test::WriteBytes(app.dir.file("prtcfg.cfg"), std::vector<char>{});  // all zero: row height 0
  std::string pdf = work.file("refused.pdf");
  auto run = RunCli({"print", project, "--pdf", pdf, "--app-dir", app.path()});
  EXPECT_EQ(run.exitCode, 1);
  EXPECT_EQ(std::count(run.err.begin(), run.err.end(), '\n'), 1) << run.err;
  EXPECT_NE(run.err.find("表格行高"), std::string::npos) << run.err;
  EXPECT_FALSE(std::filesystem::exists(pdf));
}

TEST_F(CliPrint, FailedWriteLeavesTheEarlierPdfAsItWas) {
  std::string pdf = work.file("kept.pdf");
  const std::vector<char> earlier = {'%', 'P', 'D', 'F', '-', '1', '.', '4', '\n', 'o', 'l', 'd'};
  test::WriteBytes(pdf, earlier);
  // A file size limit of 4 KiB stands in for a full disk; the signal is ignored so that the
  // write fails with EFBIG instead of killing the program.
  std::string command = "(trap '' XFSZ; ulimit -f 8; '" + std::string(KORVANE_BIN_DIR) + "/korvane-cli' print '" +
                        project + "' --pdf '" + pdf + "' --app-dir '" + app.path() + "') 2>&1; echo \"exit=$?\"";
  std::string out = Shell(command);
  EXPECT_NE(out.find("exit=1"), std::string::npos) << out;
  EXPECT_EQ(test::ReadBytes(pdf), earlier);
}

TEST_F(CliPrint, UsageErrors) {
  EXPECT_EQ(RunCli({"print", project}).exitCode, 2);
  auto run = RunCli({"print", project, "--pdf", work.file("x.pdf"), "--members", "99", "--app-dir", app.path()});
  EXPECT_EQ(run.exitCode, 1);
  EXPECT_NE(run.err.find("99"), std::string::npos);
}

}  // namespace
}  // namespace korvane
