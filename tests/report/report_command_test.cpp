// The report command's rules: which members, the format checks, extensions, the remembered
// choice, a missing template, and a failed write that leaves nothing behind.

#include <gtest/gtest.h>

#include <sys/stat.h>

#include <filesystem>

#include "records/gbk_text.h"
#include "report/make_report.h"
#include "report/report_catalogue.h"
#include "report/report_checks.h"
#include "report/report_selection_file.h"
#include "report/report_test_support.h"
#include "report/zip_package.h"
#include "support/test_support.h"

namespace korvane {
namespace {


// The cases accept a building part before the floor (10#) or none (20FL123) and skip blanks inside
// the name. They reject fewer than four digits after the letter, a missing F, three digits before
// F, and a kind letter other than Z, L or Q.
TEST(ReportChecks, BuildingMemberNamingRule) {
  struct Case {
    const char* name;
    bool ok;
  } cases[] = {{"10#20FZ1234", true}, {"20FL123", true},   {"3#1FQ123", true}, {"3#1FQ12", false},
               {"20FZ12", false},     {"10#20Z1234", false}, {"123FZ1234", false}, {"1FK123", false},
               {"1 0#2 0FZ1234", true}};
  for (const auto& c : cases) EXPECT_EQ(IsBuildingMemberName(c.name), c.ok) << c.name;
}

// Input({}, 0) ticks nothing but has a current member, yet format 5 still refuses: unlike other
// formats it does not let the current member stand in.
TEST(ReportChecks, Format5NeedsTickedMembersWithRecognisedNames) {
  test::ReportFixture fx;
  fx.members.Add(test::ResultMember("10#20FZ1234", 10));
  fx.members.Add(test::ResultMember("KL1", 10));
  ReportInput none = fx.Input({}, 0);
  EXPECT_EQ(CheckReport(5, none).error(), "请选择构件！");
  ReportInput bad = fx.Input({0, 1});
  EXPECT_EQ(CheckReport(5, bad).error(), std::string(kNamingRuleMessage));
  ReportInput good = fx.Input({0});
  EXPECT_TRUE(CheckReport(5, good).ok());
}

// A mix of 5 and 10 areas and a lone count of 12 get the same message. A passing check writes the
// shared count back into the input, and the template path then pads the format to two digits:
// format 6 with 10 areas gives 地区格式06-10.docx.
TEST(ReportChecks, Formats6And7NeedOneAreaCountOf5Or10) {
  test::ReportFixture fx;
  fx.members.Add(test::ResultMember("A", 5));
  fx.members.Add(test::ResultMember("B", 10));
  fx.members.Add(test::ResultMember("C", 10));
  fx.members.Add(test::ResultMember("D", 10));
  fx.members.Add(test::ResultMember("E", 12));
  for (int format : {6, 7}) {
    ReportInput mixed = fx.Input({0, 1});
    EXPECT_EQ(CheckReport(format, mixed).error(), std::string(kAreaCountMessage));
    ReportInput twelve = fx.Input({4});
    EXPECT_EQ(CheckReport(format, twelve).error(), std::string(kAreaCountMessage));
    ReportInput tens = fx.Input({1, 2, 3});
    ASSERT_TRUE(CheckReport(format, tens).ok());
    EXPECT_EQ(tens.commonAreaCount, 10);
    EXPECT_EQ(ReportTemplatePath("/app/", format, tens.commonAreaCount),
              "/app/Report/地区格式0" + std::to_string(format) + "-10.docx");
  }
}

// The current member is reported only while nothing is ticked. Once member 2 is ticked the result
// is {2}, not {1, 2}.
TEST(ReportChecks, CurrentMemberStandsInWhenNothingIsTicked) {
  std::vector<char> ticked = {0, 0, 0};
  EXPECT_EQ(ReportMembers(ticked, 1), std::vector<int>{1});
  ticked[2] = 1;
  EXPECT_EQ(ReportMembers(ticked, 1), std::vector<int>{2});
}

// Indices run from 0 to 40 and each entry's index matches its position; 41 finds nothing. Format 6
// has templates only for 5 or 10 areas, so a count of 7 yields an empty name.
TEST(ReportCatalogue, FortyOneFormatsWithOfficeOpenXmlTemplates) {
  int sheets = 0;
  for (int i = 0; i < kReportFormatCount; ++i) {
    const ReportFormat* f = FindReportFormat(i);
    ASSERT_NE(f, nullptr);
    EXPECT_EQ(f->index, i);
    if (f->engine == ReportEngine::Spreadsheet) ++sheets;
  }
  EXPECT_EQ(sheets, 4);
  EXPECT_EQ(FindReportFormat(41), nullptr);
  EXPECT_EQ(TemplateFileName(*FindReportFormat(0), 0), "常规格式一.docx");
  EXPECT_EQ(TemplateFileName(*FindReportFormat(25), 0), "客户格式25.xlsx");
  EXPECT_EQ(TemplateFileName(*FindReportFormat(6), 5), "地区格式06-5.docx");
  EXPECT_EQ(TemplateFileName(*FindReportFormat(6), 7), "");
}

// The extension is matched without regard to case and only as the suffix of a name after a dot. So
// r.XLSX is kept, while r.doc, a dot in a folder name, or a bare .docx still get one appended.
TEST(ReportCatalogue, OutputExtensionIsAddedOnce) {
  EXPECT_EQ(WithReportExtension("/tmp/r", "xlsx"), "/tmp/r.xlsx");
  EXPECT_EQ(WithReportExtension("/tmp/r.XLSX", "xlsx"), "/tmp/r.XLSX");
  EXPECT_EQ(WithReportExtension("/tmp/r.xlsx", "xlsx"), "/tmp/r.xlsx");
  EXPECT_EQ(WithReportExtension("/tmp/r.doc", "docx"), "/tmp/r.doc.docx");
  // The extension counts only after a dot and a name.
  EXPECT_EQ(WithReportExtension("mydocx", "docx"), "mydocx.docx");
  EXPECT_EQ(WithReportExtension("/tmp/a.b/xlsx", "xlsx"), "/tmp/a.b/xlsx.xlsx");
  EXPECT_EQ(WithReportExtension(".docx", "docx"), ".docx.docx");
  EXPECT_EQ(WithReportExtension("/tmp/.docx", "docx"), "/tmp/.docx.docx");
  EXPECT_EQ(WithReportExtension("a.docx", "docx"), "a.docx");
}

// The choice is stored as bare ASCII digits in myReportSel.txt, with no line end. A missing file
// or a leading non-digit reads as 0. Reading stops at the first non-digit, so 25\r\n7 gives 25.
TEST(ReportSelection, RemembersTheFormatInTheDataFolder) {
  test::TempDir dir;
  std::string data = dir.path().string() + "/";
  EXPECT_EQ(ReadReportSelection(data), 0);
  ASSERT_TRUE(WriteReportSelection(data, 33).ok());
  EXPECT_EQ(test::ReadBytes(dir.file("myReportSel.txt")), (std::vector<char>{'3', '3'}));
  EXPECT_EQ(ReadReportSelection(data), 33);
  test::WriteBytes(dir.file("myReportSel.txt"), std::vector<char>{'x', '1'});
  EXPECT_EQ(ReadReportSelection(data), 0);
  test::WriteBytes(dir.file("myReportSel.txt"), std::vector<char>{'2', '5', '\r', '\n', '7'});
  EXPECT_EQ(ReadReportSelection(data), 25);
}

// A plain blocking open of a FIFO with no writer would hang the test. Passing shows the reader
// returns the default 0 instead.
TEST(ReportSelection, AFifoInItsPlaceIsNotWaitedFor) {
  test::TempDir dir;
  ASSERT_EQ(::mkfifo(dir.file("myReportSel.txt").c_str(), 0600), 0);
  // Nobody writes to the FIFO: reading it as a file would block here for good.
  EXPECT_EQ(ReadReportSelection(dir.path().string() + "/"), 0);
}

// The fixture's app folder has an empty Report directory, so every template lookup there fails and
// MakeReport must go through the chooser.
class ReportFiles : public ::testing::Test {
 protected:
  void SetUp() override {
    fx.members.Add(test::ResultMember("KL1", 10));
    appDir = dir.path().string() + "/app/";
    std::filesystem::create_directories(appDir + "Report");
  }
  test::TempDir dir;
  test::RecordingUi ui;
  test::ReportFixture fx;
  std::string appDir;
};

// The queued path is the answer the recording UI gives to the open dialog. The test expects
// exactly one message and one dialog, then a report built from the chosen template, whose second
// table's second row names the member.
TEST_F(ReportFiles, MissingTemplateAsksForAnotherOfTheRightKind) {
  ui.openFiles.push_back(test::BuiltAppDir() + "Report/常规格式二.docx");
  ReportJob job{1, appDir, dir.file("out.docx")};
  ASSERT_TRUE(MakeReport(job, fx.Input({0}), ui).ok());
  ASSERT_EQ(ui.messages.size(), 1u);
  EXPECT_EQ(ui.messages[0].text, "没有找到模版文档，请其查找！");
  EXPECT_EQ(ui.openDialogs, 1);
  test::Docx d;
  test::OpenDocx(job.outputPath, d);
  EXPECT_EQ(d.tables[1][1][1], "KL1");
}

// The chosen file is checked as a package before anything is written, so no output file appears.
TEST_F(ReportFiles, AChosenFileThatIsNoDocumentIsRefused) {
  std::string fake = dir.file("fake.docx");
  test::WriteBytes(fake, std::vector<char>{'n', 'o', 't', ' ', 'z', 'i', 'p'});
  ui.openFiles.push_back(fake);
  ReportJob job{1, appDir, dir.file("out.docx")};
  Status s = MakeReport(job, fx.Input({0}), ui);
  ASSERT_FALSE(s.ok());
  EXPECT_NE(s.error().find("不是可读的 Office Open XML 文件"), std::string::npos) << s.error();
  EXPECT_FALSE(std::filesystem::exists(job.outputPath));
}

// A nullopt answer is a cancelled dialog. The error wording depends on the engine, Word for format
// 1 and spreadsheet for format 25, and neither path leaves a file.
TEST_F(ReportFiles, CancelledChooserWritesNothing) {
  ui.openFiles.push_back(std::nullopt);
  ReportJob word{1, appDir, dir.file("out.docx")};
  EXPECT_EQ(MakeReport(word, fx.Input({0}), ui).error(), "加载word文档模版出错!");
  ui.openFiles.push_back(std::nullopt);
  ReportJob sheet{25, appDir, dir.file("out.xlsx")};
  EXPECT_EQ(MakeReport(sheet, fx.Input({0}), ui).error(), "加载Excle模版出错!");
  EXPECT_FALSE(std::filesystem::exists(word.outputPath));
  EXPECT_FALSE(std::filesystem::exists(sheet.outputPath));
}

TEST_F(ReportFiles, ATemplateWithAWrongFieldLeavesTheOldReportUntouched) {
  // A lab's edited template with a mistyped field.
  auto package = ZipPackage::Read(test::BuiltAppDir() + "Report/常规格式一.docx");
  ASSERT_TRUE(package.ok());
  std::string xml = *package->Find("word/document.xml");
  // 11 is the length of {{rebound}}, so the whole field is replaced by the misspelt one.
  xml.replace(xml.find("{{rebound}}"), 11, "{{rebond}}");
  package->Put("word/document.xml", xml);
  ASSERT_TRUE(package->Save(appDir + "Report/常规格式一.docx").ok());
  std::string out = dir.file("old.docx");
  test::WriteBytes(out, std::vector<char>{'o', 'l', 'd'});
  ReportJob job{0, appDir, out};
  Status s = MakeReport(job, fx.Input({0}), ui);
  ASSERT_FALSE(s.ok());
  EXPECT_EQ(s.error(), "模版 常规格式一.docx：模版中的字段 {{rebond}} 不属于本格式");
  EXPECT_EQ(test::ReadBytes(out), (std::vector<char>{'o', 'l', 'd'}));
  // The folder holds only the app directory and old.docx. A third entry would be a leftover
  // temporary from the failed write.
  EXPECT_EQ(std::distance(std::filesystem::directory_iterator(dir.path()), {}), 2);  // no temporary left
}

// The built app dir has the template, so the only failure left is the missing output folder, and
// its path must appear in the error.
TEST_F(ReportFiles, AnUnwritableFolderIsReportedAndLeavesNoFile) {
  ReportJob job{0, test::BuiltAppDir(), dir.file("missing/folder/out.docx")};
  Status s = MakeReport(job, fx.Input({0}), ui);
  ASSERT_FALSE(s.ok());
  EXPECT_NE(s.error().find("missing/folder"), std::string::npos) << s.error();
  EXPECT_FALSE(std::filesystem::exists(job.outputPath));
}

}  // namespace
}  // namespace korvane
