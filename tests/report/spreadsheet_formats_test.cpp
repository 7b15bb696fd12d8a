// The spreadsheet formats: member blocks, cell addresses and the texts of the cells.

#include <gtest/gtest.h>

#include <cstdio>
#include <cstdlib>
#include <map>
#include <regex>

#include "report/make_report.h"
#include "report/zip_package.h"
#include "report/report_test_support.h"
#include "support/test_support.h"

namespace korvane {
namespace {

using SpreadsheetFormats = test::ReportTest;

TEST_F(SpreadsheetFormats, Format25CopiesTheBlockForEachFurtherMember) {
  fx.members.Add(test::ResultMember("KL1", 10));
  MemberRecord second = test::ResultMember("KL2", 10);
  second.readings[3][0] = 0;  // area 4 not measured
  second.minStrength = 9.0f;
  fx.members.Add(second);
  fx.members.Add(test::ResultMember("KL3", 10));
  test::Xlsx x;
  Make(25, fx.Input({0, 1, 2}), x);
  EXPECT_EQ(x.Value("A1"), "回弹法检测混凝土抗压强度原始记录");
  EXPECT_EQ(x.Value("A30"), "回弹法检测混凝土抗压强度原始记录");
  EXPECT_EQ(x.Value("A59"), "回弹法检测混凝土抗压强度原始记录");
  EXPECT_EQ(x.Value("C4"), "KL1");
  EXPECT_EQ(x.Value("C33"), "KL2");
  EXPECT_EQ(x.Value("C62"), "KL3");
  EXPECT_EQ(x.Value("O5"), "18℃");
  EXPECT_EQ(x.Value("O7"), "80");
  EXPECT_EQ(x.Value("B10"), "30");
  // Numbers are stored as numbers (their formats show "1.50", "20.0": see below).
  EXPECT_EQ(x.Value("X10"), "1.5");
  EXPECT_EQ(x.Value("Z10"), "20");
  EXPECT_EQ(x.Value("Y10"), "1.5");
  EXPECT_EQ(x.Value("G20"), "33.4");
  EXPECT_EQ(x.Value("T20"), "2.25");
  for (const char* cell : {"O4", "O7", "B10", "R10", "X10", "Z10", "Y10", "G20", "T20", "Z41"}) {
    EXPECT_TRUE(x.IsNumber(cell)) << cell;
  }
  EXPECT_FALSE(x.IsNumber("G50"));  // "<10.0" stays text
  EXPECT_FALSE(x.IsNumber("O5"));
  // The area whose first reading is 0: no conversion strength, no carbonation cells.
  EXPECT_FALSE(x.Has("Z42"));
  EXPECT_FALSE(x.Has("U42"));
  EXPECT_FALSE(x.Has("X42"));
  EXPECT_TRUE(x.Has("Z41"));
  EXPECT_EQ(x.Value("G50"), "<10.0");
}

TEST_F(SpreadsheetFormats, Format33ShowsTheUpperLimitInsteadOfTheEstimate) {
  MemberRecord m = test::ResultMember("LB1", 5);
  m.estimatedStrength = 63.2f;
  m.pumpedCorrection[0] = 1.5f;
  fx.members.Add(m);
  test::Xlsx x;
  Make(33, fx.Input({0}), x);
  EXPECT_EQ(x.Value("J34"), ">60.0");
  EXPECT_EQ(x.Value("C5"), "SY-9");
  EXPECT_EQ(x.Value("Z5"), "C30");
  EXPECT_TRUE(x.IsNumber("V12"));  // mean rebound as a number
  EXPECT_EQ(x.Value("J31"), "1.5");
  EXPECT_EQ(x.Value("J32"), "21.5");
  EXPECT_EQ(x.Value("V30"), "24");  // conversion strength of area 5, a number shown "24.0"
  EXPECT_TRUE(x.IsNumber("V30"));
}

TEST_F(SpreadsheetFormats, Format34PutsTheSecondAreaInColumnH) {
  MemberRecord m = test::ResultMember("KZ1", 10);
  m.areaCarbonation[1] = -1;
  fx.members.Add(m);
  fx.members.Add(test::ResultMember("KZ2", 10));
  test::Xlsx x;
  Make(34, fx.Input({0, 1}), x);
  EXPECT_EQ(x.Value("H36"), "21");
  EXPECT_EQ(x.Value("H35"), "--");
  EXPECT_EQ(x.Value("U12"), "--");
  EXPECT_EQ(x.Value("F40"), "=29.7");
  EXPECT_EQ(x.Value("H93"), "21");  // the second member's block, 57 rows down
  EXPECT_FALSE(x.IsNumber("F40"));  // "=29.7" stays text
  EXPECT_EQ(x.Value("W62"), "C30");
}

TEST_F(SpreadsheetFormats, MoreAreasThanTheBlockHoldsAreRefusedByName) {
  fx.members.Add(test::ResultMember("KZ1", 12));
  ReportInput in = fx.Input({0});
  Status s = CheckReport(25, in);
  ASSERT_FALSE(s.ok());
  EXPECT_EQ(s.error(), "客户格式25每个构件最多10个测区，构件KZ1有12个测区。");
}

// How the written workbook prints: the number format of each cell, the manual row breaks,
// the print area and the page setup.
struct SheetPrinting {
  std::map<std::string, std::string> formats;  // cell -> number format code ("" for General)
  std::vector<int> rowBreaks;                  // rows after which a page ends
  std::string printArea;
  std::string orientation;
  bool fitToWidth = false;
};

SheetPrinting ReadPrinting(const std::string& path) {
  SheetPrinting out;
  auto package = ZipPackage::Read(path);
  EXPECT_TRUE(package.ok());
  if (!package) return out;
  auto load = [&](const char* part, pugi::xml_document& doc) {
    const std::string* bytes = package->Find(part);
    EXPECT_NE(bytes, nullptr) << part;
    return bytes && doc.load_buffer(bytes->data(), bytes->size());
  };
  pugi::xml_document styles, sheet, workbook;
  if (!load("xl/styles.xml", styles) || !load("xl/worksheets/sheet1.xml", sheet) ||
      !load("xl/workbook.xml", workbook)) {
    return out;
  }
  // The built-in codes the templates may use; the others are listed in numFmts.
  std::map<int, std::string> codes = {{0, ""}, {1, "0"}, {2, "0.00"}};
  for (pugi::xml_node f : styles.child("styleSheet").child("numFmts").children("numFmt")) {
    codes[f.attribute("numFmtId").as_int()] = f.attribute("formatCode").value();
  }
  std::vector<std::string> xfs;
  for (pugi::xml_node xf : styles.child("styleSheet").child("cellXfs").children("xf")) {
    xfs.push_back(codes[xf.attribute("numFmtId").as_int()]);
  }
  pugi::xml_node ws = sheet.child("worksheet");
  for (pugi::xml_node row : ws.child("sheetData").children("row")) {
    for (pugi::xml_node c : row.children("c")) {
      const std::size_t s = c.attribute("s").as_uint();
      out.formats[c.attribute("r").value()] = s < xfs.size() ? xfs[s] : "?";
    }
  }
  for (pugi::xml_node b : ws.child("rowBreaks").children("brk")) {
    EXPECT_EQ(b.attribute("man").as_int(), 1);
    out.rowBreaks.push_back(b.attribute("id").as_int());
  }
  for (pugi::xml_node n : workbook.child("workbook").child("definedNames").children("definedName")) {
    if (std::string(n.attribute("name").value()) == "_xlnm.Print_Area") out.printArea = n.text().get();
  }
  out.orientation = ws.child("pageSetup").attribute("orientation").value();
  out.fitToWidth = ws.child("sheetPr").child("pageSetUpPr").attribute("fitToPage").as_bool() &&
                   ws.child("pageSetup").attribute("fitToWidth").as_int() == 1 &&
                   ws.child("pageSetup").attribute("fitToHeight").as_int() == 0;
  return out;
}

TEST_F(SpreadsheetFormats, EveryMemberBlockPrintsOnAPageOfItsOwnWithItsNumberFormats) {
  struct Case {
    int format;
    int areas;
    int blockRows;
    const char* printArea;                      // for three members (the first block's code included)
    std::vector<std::pair<const char*, const char*>> numberCells;  // first block: cell, format
  } cases[] = {
      {25, 10, 29, "报告!$A$1:$Z$86",
       {{"O4", "0"}, {"B10", "0"}, {"R10", "0.0"}, {"T10", "0.0"}, {"U10", "0.00"}, {"X10", "0.00"}, {"Z10", "0.0"},
        {"Y10", "0.00"}, {"G20", "0.0"}, {"T20", "0.00"}}},
      {27, 10, 29, "报告!$A$1:$X$86",
       {{"C9", "0"}, {"S9", "0.0"}, {"V9", "0.0"}, {"X9", "0.0"}, {"V19", "0.0"}, {"V21", "0.00"}}},
      {33, 5, 57, "报告!$A$1:$Z$156", {{"V11", "0.0"}, {"V15", "0.0"}, {"W11", "0.00"}, {"J31", "0.0"}, {"V31", "0.0"}}},
      {34, 10, 57, "报告!$A$1:$Z$162", {{"T11", "0.0"}, {"T20", "0.0"}, {"U11", "0.00"}, {"F37", "0.0"}, {"U37", "0.0"}}},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.format);
    fx.members = MemberList();
    for (const char* name : {"KL1", "KL2", "KL3"}) fx.members.Add(test::ResultMember(name, c.areas));
    test::Xlsx x;
    Make(c.format, fx.Input({0, 1, 2}), x);
    const SheetPrinting p = ReadPrinting(dir.file("sheet.xlsx"));
    EXPECT_EQ(p.rowBreaks, (std::vector<int>{c.blockRows, 2 * c.blockRows}));
    EXPECT_EQ(p.printArea, c.printArea);
    EXPECT_EQ(p.orientation, "portrait");
    EXPECT_TRUE(p.fitToWidth);
    for (const auto& [cell, format] : c.numberCells) {
      // The cell holds a number, and every member's block shows it with the same decimals.
      EXPECT_TRUE(x.IsNumber(cell)) << cell;
      for (int k = 0; k < 3; ++k) {
        const std::string letters = std::regex_replace(cell, std::regex("[0-9]"), "");
        const std::string at = letters + std::to_string(std::stoi(cell + letters.size()) + k * c.blockRows);
        auto found = p.formats.find(at);
        ASSERT_NE(found, p.formats.end()) << at;
        EXPECT_EQ(found->second, format) << at;
      }
    }
  }
  // A single member: no break, the template's print area (down to the signed code below the table).
  fx.members = MemberList();
  fx.members.Add(test::ResultMember("KL1", 5));
  test::Xlsx x;
  Make(33, fx.Input({0}), x);
  const SheetPrinting one = ReadPrinting(dir.file("sheet.xlsx"));
  EXPECT_TRUE(one.rowBreaks.empty());
  EXPECT_EQ(one.printArea, "报告!$A$1:$Z$42");
}

std::string CommandOutput(const std::string& command) {
  std::string out;
  if (FILE* p = popen(command.c_str(), "r")) {
    char buf[4096];
    std::size_t n;
    while ((n = fread(buf, 1, sizeof buf, p)) > 0) out.append(buf, n);
    pclose(p);
  }
  return out;
}

// Rendered by an office suite, three members give three pages, each with one whole block:
// its title at the top and its last label at the bottom.
TEST_F(SpreadsheetFormats, AnOfficeSuitePrintsOneMemberBlockPerPage) {
  if (std::system("command -v soffice >/dev/null 2>&1") != 0) {
    GTEST_SKIP() << "soffice is not installed (scripts/install-deps.sh installs it)";
  }
  struct Case {
    int format;
    int areas;
    const char* last;  // the last label of a block
  } cases[] = {{25, 10, "推定值"}, {27, 10, "推定值"}, {33, 5, "推定值(MPa)"}, {34, 10, "推定值(MPa)"}};
  std::string files;
  for (const auto& c : cases) {
    fx.members = MemberList();
    for (const char* name : {"KL1", "KL2", "KL3"}) fx.members.Add(test::ResultMember(name, c.areas));
    test::Xlsx x;
    Make(c.format, fx.Input({0, 1, 2}), x);
    const std::string name = "f" + std::to_string(c.format) + ".xlsx";
    std::rename(dir.file("sheet.xlsx").c_str(), dir.file(name).c_str());
    files += " " + name;
  }
  const std::string cmd = "cd '" + dir.path().string() + "' && timeout 240 soffice -env:UserInstallation=file://" +
                          dir.path().string() + "/lo-profile --headless --norestore --convert-to pdf --outdir pdf" +
                          files + " >/dev/null 2>&1";
  ASSERT_EQ(std::system(cmd.c_str()), 0);
  for (const auto& c : cases) {
    SCOPED_TRACE(c.format);
    const std::string pdf = dir.file("pdf/f" + std::to_string(c.format) + ".pdf");
    std::smatch m;
    const std::string info = CommandOutput("pdfinfo '" + pdf + "'");
    ASSERT_TRUE(std::regex_search(info, m, std::regex("Pages:\\s+(\\d+)"))) << info;
    EXPECT_EQ(std::stoi(m[1]), 3);
    EXPECT_NE(info.find("595.") , std::string::npos) << info;  // A4 portrait: 595 points wide
    for (int page = 1; page <= 3; ++page) {
      const std::string text = std::regex_replace(
          CommandOutput("pdftotext -f " + std::to_string(page) + " -l " + std::to_string(page) + " '" + pdf + "' -"),
          std::regex("\\s+"), "");
      EXPECT_NE(text.find("回弹法检测混凝土抗压强度"), std::string::npos) << page;
      EXPECT_NE(text.find(c.last), std::string::npos) << page << text;
    }
  }
}

}  // namespace
}  // namespace korvane
