// Every format produced once from a demonstration project through the command line, opened
// again as a package; and documents converted to PDF by an office suite, where the Chinese
// texts and numbers are found again.

#include <gtest/gtest.h>

#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <sstream>

#include "cli/cli.h"
#include "document/document.h"
#include "records/member_helpers.h"
#include "report/report_catalogue.h"
#include "report/report_test_support.h"
#include "support/test_support.h"

namespace korvane {
namespace {

// Members of the demonstration project a format can take (the spreadsheet blocks hold ten
// or five areas, formats 6 and 7 need one count).
std::string MembersFor(int format) {
  // Formats not listed get no --members argument, so the whole project is reported.
  switch (format) {
    case 6:
    case 7:
    case 25:
    case 27:
    case 34: return "0,1,2,4";
    case 33: return "3,9";
    default: return "";
  }
}

class AllFormats : public ::testing::Test {
 protected:
  void SetUp() override {
    std::ostringstream out, err;
    project = dir.file("演示工程.KVRA");
    // Creates a demonstration project of 12 members for all the tests to read.
    ASSERT_EQ(cli::Run({"demo", project, "--members", "12"}, out, err), 0) << err.str();
    // The same project with members named by building, floor, kind and axis.
    building = dir.file("楼.KVRA");
    Document doc;
    test::RecordingUi ui;
    ASSERT_TRUE(doc.ReadMemberFile(project, false, ui, {}));
    const char* names[] = {"1#1FZ101", "1#1FL102", "1#2FQ103", "1#2FZ104"};
    for (int i = 0; i < 4; ++i) {
      MemberRecord m = doc.members().GetAt(i);
      ASSERT_TRUE(NameNewMemberUtf8(m, names[i]).ok());
      doc.members().SetAt(i, m);
    }
    // Only indexes 0 to 3 are written. The in-memory names are then replaced for the second file,
    // so each file holds one naming scheme.
    ASSERT_TRUE(doc.WriteMembersTo(building, std::vector<int>{0, 1, 2, 3}).ok());
    // And named by kind letter and location, as the summary without building numbers sorts.
    kinds = dir.file("类.KVRA");
    const char* kindNames[] = {"Z101", "L102", "Q103", "Z104"};
    for (int i = 0; i < 4; ++i) {
      MemberRecord m = doc.members().GetAt(i);
      ASSERT_TRUE(NameNewMemberUtf8(m, kindNames[i]).ok());
      doc.members().SetAt(i, m);
    }
    ASSERT_TRUE(doc.WriteMembersTo(kinds, std::vector<int>{0, 1, 2, 3}).ok());
  }
  // Runs the report command and returns its exit code; stderr is copied out only when a string is
  // given.
  int Report(const std::string& file, int format, const std::string& output, const std::string& members,
             std::string* error = nullptr) {
    std::vector<std::string> args = {"report", file, "--format", std::to_string(format), "-o", output,
                                     "--app-dir", test::BuiltAppDir()};
    if (!members.empty()) {
      args.push_back("--members");
      args.push_back(members);
    }
    std::ostringstream out, err;
    int rc = cli::Run(args, out, err);
    if (error) *error = err.str();
    return rc;
  }
  test::TempDir dir;
  std::string project, building, kinds;
};

TEST_F(AllFormats, EachFormatIsProducedAndOpens) {
  for (int format = 0; format < kReportFormatCount; ++format) {
    const ReportFormat* f = FindReportFormat(format);
    std::string out = dir.file("r" + std::to_string(format));
    std::string error;
    // Format 5 gets the building-style names and format 8 the kind-letter names, since format 5
    // refuses names it cannot read (see RefusalsAreOneClearLine).
    const std::string& file = format == 5 ? building : format == 8 ? kinds : project;
    ASSERT_EQ(Report(file, format, out, MembersFor(format), &error), 0) << format << ": " << error;
    // The output name is given without an extension; the format's extension is appended to find
    // the file.
    std::string path = out + "." + std::string(ReportExtension(*f));
    if (f->engine == ReportEngine::Word) {
      test::Docx d;
      test::OpenDocx(path, d);
      EXPECT_FALSE(d.paragraphs.empty()) << format;
      // Any "{{" left in a paragraph would be a template placeholder that was not filled.
      for (const auto& p : d.paragraphs) EXPECT_EQ(p.find("{{"), std::string::npos) << format << ": " << p;
    } else {
      test::Xlsx x;
      test::OpenXlsx(path, x);
      EXPECT_FALSE(x.cells.empty()) << format;
    }
  }
}

TEST_F(AllFormats, Format10ClosesItsTableAndRoundsThePercentageAsTheMemberList) {
  ASSERT_EQ(Report(project, 10, dir.file("f10"), ""), 0);
  test::Docx d;
  test::OpenDocx(dir.file("f10.docx"), d);
  ASSERT_EQ(d.tables.size(), 2u);
  const auto& rows = d.tables[1];
  ASSERT_EQ(rows.size(), 14u);  // heading, twelve members, closing line
  EXPECT_EQ(rows.back(), std::vector<std::string>{"(以下空白)"});
  // 1层L5: 19.0 MPa at C40 is 47.5 % in the member list, 48 here (half away from zero).
  EXPECT_EQ(rows[5][1], "1层L5");
  EXPECT_EQ(rows[5][7], "19.0");
  EXPECT_EQ(rows[5][8], "48");
}

TEST_F(AllFormats, RefusalsAreOneClearLine) {
  std::string error;
  // Members 0 and 3 cannot share one format 6 block. Exit code 1 and the message are prefixed with
  // the project path.
  EXPECT_EQ(Report(project, 6, dir.file("x"), "0,3", &error), 1);
  EXPECT_EQ(error, project + ": 所选择测区不一致或者不是5个或10个测区，请重新选择！\n");
  EXPECT_EQ(Report(project, 5, dir.file("x"), "0", &error), 1);
  // The only newline is the final one, so the refusal is a single line.
  EXPECT_EQ(error.find('\n'), error.size() - 1);
  EXPECT_NE(error.find("所选择的构件中存在无法识别的构件名称"), std::string::npos);
  EXPECT_EQ(Report(project, 1, dir.file("x"), "0", &error), 0);
  std::ostringstream out, err;
  ASSERT_EQ(cli::Run({"report", "--list"}, out, err), 0);
  // The list prints number, name and template file separated by tabs; format 6 names its 5-area
  // and 10-area templates.
  EXPECT_NE(out.str().find("25\t客户格式25\t客户格式25.xlsx\n"), std::string::npos);
  EXPECT_NE(out.str().find("6\t地区格式06\t地区格式06-5.docx / 地区格式06-10.docx\n"), std::string::npos);
}

// Removes the spacing and page breaks that pdftotext's layout mode adds, so texts split across
// columns or lines still match.
std::string Normalised(std::string text) {
  std::string out;
  for (char c : text) {
    if (c != ' ' && c != '\n' && c != '\t' && c != '\f') out += c;
  }
  return out;
}

// Returns an empty string if pdftotext cannot be started, and the searches then fail.
std::string PdfText(const std::string& pdf) {
  std::string cmd = "pdftotext -layout '" + pdf + "' -";
  std::string text;
  if (FILE* p = popen(cmd.c_str(), "r")) {
    char buf[4096];
    std::size_t n;
    while ((n = fread(buf, 1, sizeof buf, p)) > 0) text.append(buf, n);
    pclose(p);
  }
  return text;
}

TEST_F(AllFormats, AnOfficeSuiteConvertsReportsToPdfWithTheirTexts) {
  if (std::system("command -v soffice >/dev/null 2>&1") != 0) {
    GTEST_SKIP() << "soffice is not installed (scripts/install-deps.sh installs it)";
  }
  ASSERT_EQ(Report(project, 2, dir.file("record.docx"), "0"), 0);
  ASSERT_EQ(Report(project, 1, dir.file("summary.docx"), ""), 0);
  ASSERT_EQ(Report(project, 25, dir.file("sheet.xlsx"), "0,1"), 0);
  // A separate profile inside the test folder keeps the conversion from depending on a user
  // profile. The 240-second timeout bounds a stuck office suite.
  std::string profile = dir.path().string() + "/lo-profile";
  std::string cmd = "cd '" + dir.path().string() + "' && timeout 240 soffice -env:UserInstallation=file://" + profile +
                    " --headless --norestore --convert-to pdf --outdir pdf record.docx summary.docx sheet.xlsx"
                    " >/dev/null 2>&1";
  ASSERT_EQ(std::system(cmd.c_str()), 0);
  std::string record = Normalised(PdfText(dir.file("pdf/record.pdf")));
  std::string summary = Normalised(PdfText(dir.file("pdf/summary.pdf")));
  std::string sheet = Normalised(PdfText(dir.file("pdf/sheet.pdf")));
  // The searched texts are normalised the same way as the PDF text.
  for (const char* text : {"回弹法检测混凝土抗压强度原始记录", "滨江", "1层KL1", "平均回弹值"}) {
    EXPECT_NE(record.find(Normalised(text)), std::string::npos) << text;
  }
  EXPECT_NE(summary.find("共检测12个构件"), std::string::npos);
  EXPECT_NE(sheet.find("1层KZ2"), std::string::npos);
  // The numbers of the first member's first area as the document holds them.
  test::Docx d;
  test::OpenDocx(dir.file("record.docx"), d);
  // Cells 0 to 17 of the second table's second row are joined without separators, which matches
  // the normalised PDF text where the spaces between cells are removed.
  const auto& areaRow = d.tables[1][1];
  std::string numbers;
  for (std::size_t c = 0; c < 18; ++c) numbers += areaRow[c];
  EXPECT_NE(record.find(numbers), std::string::npos) << numbers;
}

}  // namespace
}  // namespace korvane
