// The document writer on small templates made here: fields split over runs, repeated rows and
// blocks, merged cells, and templates whose fields do not fit.

#include <gtest/gtest.h>
#include <zip.h>

#include <filesystem>

#include "report/docx_fill.h"
#include "report/report_test_support.h"
#include "report/xlsx_sheet.h"
#include "report/xml_text.h"
#include "report/zip_package.h"
#include "support/test_support.h"

namespace korvane {
namespace {

using test::Docx;

// Every template below starts from this declaration and an open w:document and w:body with the
// WordprocessingML namespace; Template appends the body and the closing tags.
const char* kHead =
    "<?xml version=\"1.0\" encoding=\"UTF-8\"?><w:document "
    "xmlns:w=\"http://schemas.openxmlformats.org/wordprocessingml/2006/main\"><w:body>";

std::string P(const std::string& runs) { return "<w:p>" + runs + "</w:p>"; }
// xml:space="preserve" keeps the leading and trailing spaces of run texts such as "} 编号 {{no}}。",
// which would otherwise be dropped when the text is read back.
std::string R(const std::string& text) { return "<w:r><w:t xml:space=\"preserve\">" + text + "</w:t></w:r>"; }
// Each cell already carries a w:tcPr, so the merge test can look for the w:vMerge marks under that
// element of the written cell.
std::string Cell(const std::string& runs) { return "<w:tc><w:tcPr><w:tcW w:w=\"100\"/></w:tcPr>" + P(runs) + "</w:tc>"; }

// The smallest package FillDocx is given here: a content-types part and word/document.xml, with no
// relationships or styles.
ZipPackage Template(const std::string& body) {
  ZipPackage p;
  p.Put("[Content_Types].xml", "<Types/>");
  p.Put("word/document.xml", kHead + body + "</w:body></w:document>");
  return p;
}

// The filled package is saved to a file in the test's folder and parsed again, so the checks see
// what a saved file holds rather than the parts in memory.
void Reopen(const ZipPackage& p, Docx& d, const test::TempDir& dir) {
  std::string path = dir.file("out.docx");
  ASSERT_TRUE(p.Save(path).ok());
  test::OpenDocx(path, d);
}

// The field is cut into the runs "工程：{", "{proj", "ectName}" and "} 编号 {{no}}。". The writer has to
// join them to find the name, and the paragraph reads back as one unbroken text.
TEST(DocxWriter, FieldsSplitOverRunsAreFilledInTheFirstRun) {
  // An editor may cut "{{projectName}}" anywhere, even inside the braces.
  ZipPackage t = Template(P(R("工程：{") + R("{proj") + R("ectName}") + R("} 编号 {{no}}。")));
  FillData data;
  data.Set("projectName", "滨江花园");
  data.Set("no", "7");
  ASSERT_TRUE(FillDocx(t, data).ok());
  test::TempDir dir;
  Docx d;
  Reopen(t, d, dir);
  ASSERT_EQ(d.paragraphs.size(), 1u);
  EXPECT_EQ(d.paragraphs[0], "工程：滨江花园 编号 7。");
}

// A value is written once and not scanned for fields again: "{{no}}" stays literal. The control
// byte is dropped, and <&> is escaped in the XML, so it reads back as the same three characters.
TEST(DocxWriter, ValuesThatLookLikeFieldsOrCarryControlBytesArePrintedAsText) {
  ZipPackage t = Template(P(R("{{name}}|{{no}}")));
  FillData data;
  data.Set("name", "{{no}}");  // a member named like a field stays as it is
  // The literal is split after \x01 because "\x01B" would be read as one hex escape that swallows
  // the B.
  data.Set("no", "A\x01" "B<&>");
  ASSERT_TRUE(FillDocx(t, data).ok());
  test::TempDir dir;
  Docx d;
  Reopen(t, d, dir);
  ASSERT_EQ(d.paragraphs.size(), 1u);
  EXPECT_EQ(d.paragraphs[0], "{{no}}|AB<&>");
}

// The second row starts with {{#rows}}, so it is copied once per item of "rows" under the header
// row. The paragraphs {{#pages page}} and {{/pages}} enclose a block that is copied once per item
// of "pages".
TEST(DocxWriter, RowsRepeatPerItemAndBlocksPerPage) {
  std::string table = "<w:tbl><w:tr>" + Cell(R("序号")) + Cell(R("名称")) + "</w:tr><w:tr>" +
                      Cell(R("{{#rows}}{{no}}")) + Cell(R("{{name}}")) + "</w:tr></w:tbl>";
  // The text inside the block mixes a field of the page item ({{page}}) with one of the top level
  // ({{title}}). The expected "第1页 汇总" shows that both are found.
  ZipPackage t = Template(P(R("{{#pages page}}")) + P(R("第{{page}}页 {{title}}")) + table + P(R("{{/pages}}")));
  FillData data;
  data.Set("title", "汇总");
  for (int pg = 1; pg <= 2; ++pg) {
    // Add appends a new item to the named list and returns it, so the rows are nested under each
    // page. That gives two pages of three rows each.
    FillData& page = data.Add("pages");
    page.Set("page", std::to_string(pg));
    for (int i = 1; i <= 3; ++i) {
      FillData& row = page.Add("rows");
      row.Set("no", std::to_string(i));
      row.Set("name", "P" + std::to_string(pg) + "-" + std::to_string(i));
    }
  }
  ASSERT_TRUE(FillDocx(t, data).ok());
  test::TempDir dir;
  Docx d;
  Reopen(t, d, dir);
  // Each copy of the block holds its own table: 2 tables with 4 rows each (the header plus 3
  // items). There is a single page break, which falls between the two copies.
  ASSERT_EQ(d.tables.size(), 2u);
  EXPECT_EQ(d.pageBreaks, 1);
  EXPECT_TRUE(test::HasParagraph(d, "第1页 汇总"));
  EXPECT_TRUE(test::HasParagraph(d, "第2页 汇总"));
  ASSERT_EQ(d.tables[1].size(), 4u);
  EXPECT_EQ(d.tables[1][0], (std::vector<std::string>{"序号", "名称"}));
  EXPECT_EQ(d.tables[1][3], (std::vector<std::string>{"3", "P2-3"}));
}

// One repeated row whose grade cell gets a merge mark per item. Start writes vMerge
// w:val="restart", Continue writes vMerge without a value, and an item with no entry gets no
// vMerge. The continuing row's grade is left empty because the merged cell shows the first text.
TEST(DocxWriter, MergedCellsCarryTheVerticalMergeMarks) {
  std::string table = "<w:tbl><w:tr>" + Cell(R("{{#rows}}{{no}}")) + Cell(R("{{grade}}")) + "</w:tr></w:tbl>";
  ZipPackage t = Template(table);
  FillData data;
  CellMerge merges[] = {CellMerge::Start, CellMerge::Continue, CellMerge::None};
  const char* grades[] = {"C30", "", "C35"};
  for (int i = 0; i < 3; ++i) {
    FillData& row = data.Add("rows");
    row.Set("no", std::to_string(i + 1));
    row.Set("grade", grades[i]);
    if (merges[i] != CellMerge::None) row.merges["grade"] = merges[i];
  }
  ASSERT_TRUE(FillDocx(t, data).ok());
  test::TempDir dir;
  Docx d;
  Reopen(t, d, dir);
  // The second w:tc of each written row is the grade cell, one per item.
  auto cells = d.doc.select_nodes("//w:tr/w:tc[2]");
  ASSERT_EQ(cells.size(), 3u);
  EXPECT_STREQ(cells[0].node().child("w:tcPr").child("w:vMerge").attribute("w:val").value(), "restart");
  EXPECT_TRUE(cells[1].node().child("w:tcPr").child("w:vMerge"));
  EXPECT_FALSE(cells[1].node().child("w:tcPr").child("w:vMerge").attribute("w:val"));
  EXPECT_FALSE(cells[2].node().child("w:tcPr").child("w:vMerge"));
}

// A template body, paired with a piece of text that the error message must contain.
struct MisfitCase {
  std::string body;
  std::string expected;  // part of the error
};

// Names the case by the part of the message it expects, so that ctest lists readable names.
void PrintTo(const MisfitCase& c, std::ostream* os) { *os << c.expected; }

class DocxMisfit : public ::testing::TestWithParam<MisfitCase> {};

// All cases share the same data: the field "name" and the list "rows" without items. Each body
// lacks or misspells exactly one matching tag, and the error must name that tag.
TEST_P(DocxMisfit, IsReportedByName) {
  ZipPackage t = Template(GetParam().body);
  FillData data;
  data.Set("name", "x");
  data.List("rows");
  auto s = FillDocx(t, data);
  ASSERT_FALSE(s.ok());
  EXPECT_NE(s.error().find(GetParam().expected), std::string::npos) << s.error();
}

INSTANTIATE_TEST_SUITE_P(
    Cases, DocxMisfit,
    ::testing::Values(
        // a field the format does not know
        MisfitCase{P(R("{{name}} {{nmae}}")) + P(R("{{#rows}}")) + P(R("{{/rows}}")), "{{nmae}}"},
        // a value of the format without its field
        MisfitCase{P(R("{{#rows}}")) + P(R("{{/rows}}")), "{{name}}"},
        // a list of the format without its repeated part
        MisfitCase{P(R("{{name}}")), "{{#rows}}"},
        // a block that is never closed
        MisfitCase{P(R("{{name}}")) + P(R("{{#rows}}")), "{{/rows}}"}));

// Open finds the sheet through workbook.xml and its relationship rId1. Row 1 holds a styled inline
// string under the merge A1:C1, and row 2 holds an empty cell B2 with style 1.
TEST(XlsxSheet, CopiedRowsKeepStylesAndMergesAndWritesLandInPlace) {
  ZipPackage p;
  p.Put("[Content_Types].xml", "<Types/>");
  p.Put("xl/workbook.xml",
        "<workbook xmlns:r=\"r\"><sheets><sheet name=\"a\" sheetId=\"1\" r:id=\"rId1\"/></sheets></workbook>");
  p.Put("xl/_rels/workbook.xml.rels",
        "<Relationships><Relationship Id=\"rId1\" Target=\"worksheets/sheet1.xml\"/></Relationships>");
  p.Put("xl/worksheets/sheet1.xml",
        "<worksheet><sheetData><row r=\"1\"><c r=\"A1\" s=\"2\" t=\"inlineStr\"><is><t>标题</t></is></c></row>"
        "<row r=\"2\"><c r=\"B2\" s=\"1\"/></row></sheetData><mergeCells count=\"1\"><mergeCell ref=\"A1:C1\"/>"
        "</mergeCells></worksheet>");
  p.Put("xl/calcChain.xml", "<calcChain/>");
  auto sheet = XlsxSheet::Open(p);
  ASSERT_TRUE(sheet.ok()) << sheet.error();
  // Rows 1–2 are copied to start at row 30, so A1 becomes A30, B2 becomes B31 with its style kept,
  // and A1:C1 becomes A30:C30.
  sheet->CopyRows(1, 2, 30);
  // SetText stores "35.0" as text even though it looks like a number. SetNumber writes a numeric
  // cell into the existing row 2.
  sheet->SetText("B31", "35.0");
  sheet->SetNumber("C2", 1.25);
  test::TempDir dir;
  ASSERT_TRUE(sheet->Save(dir.file("o.xlsx")).ok());
  test::Xlsx x;
  test::OpenXlsx(dir.file("o.xlsx"), x);
  EXPECT_EQ(x.Value("A30"), "标题");
  EXPECT_EQ(x.Value("B31"), "35.0");
  EXPECT_FALSE(x.IsNumber("B31"));
  EXPECT_TRUE(x.IsNumber("C2"));
  EXPECT_EQ(x.merges, (std::vector<std::string>{"A1:C1", "A30:C30"}));
  auto saved = ZipPackage::Read(dir.file("o.xlsx"));
  ASSERT_TRUE(saved.ok());
  // The saved workbook no longer carries the calculation chain part.
  EXPECT_FALSE(saved->Has("xl/calcChain.xml"));
  // The copied cell keeps its border style.
  EXPECT_NE(saved->Find("xl/worksheets/sheet1.xml")->find("<c r=\"B31\" s=\"1\""), std::string::npos);
}

}  // namespace
}  // namespace korvane

namespace korvane {
namespace {

// Merges are listed with the originals first, then the copies in the order they were made.
TEST(XlsxSheet, EveryCopyOfABlockGetsItsMergesOnce) {
  ZipPackage p;
  p.Put("[Content_Types].xml", "<Types/>");
  p.Put("xl/workbook.xml",
        "<workbook xmlns:r=\"r\"><sheets><sheet name=\"a\" sheetId=\"1\" r:id=\"rId1\"/></sheets></workbook>");
  p.Put("xl/_rels/workbook.xml.rels",
        "<Relationships><Relationship Id=\"rId1\" Target=\"worksheets/sheet1.xml\"/></Relationships>");
  p.Put("xl/worksheets/sheet1.xml",
        "<worksheet><sheetData><row r=\"1\"><c r=\"A1\"/></row><row r=\"2\"><c r=\"A2\"/></row>"
        "<row r=\"9\"><c r=\"A9\"/></row></sheetData><mergeCells count=\"3\"><mergeCell ref=\"A1:C1\"/>"
        "<mergeCell ref=\"A2:B2\"/><mergeCell ref=\"A9:D9\"/></mergeCells></worksheet>");
  auto sheet = XlsxSheet::Open(p);
  ASSERT_TRUE(sheet.ok()) << sheet.error();
  // Copies to rows 3, 5 and 7 each add two merges (A3:C3, A4:B4, and so on).
  for (int dest : {3, 5, 7}) sheet->CopyRows(1, 2, dest);
  // Row 9 copied, then a block copied over it: the next copy of row 9 takes its new merge too.
  sheet->CopyRows(9, 9, 11);
  sheet->CopyRows(1, 2, 9);
  // Row 9 now lies under two merges, so this copy gives A13:D13 and A13:C13, each exactly once.
  // The total is 3 + 6 + 1 + 2 + 2 = 14, which the count attribute must show.
  sheet->CopyRows(9, 9, 13);
  test::TempDir dir;
  ASSERT_TRUE(sheet->Save(dir.file("o.xlsx")).ok());
  test::Xlsx x;
  test::OpenXlsx(dir.file("o.xlsx"), x);
  EXPECT_EQ(x.merges, (std::vector<std::string>{"A1:C1", "A2:B2", "A9:D9", "A3:C3", "A4:B4", "A5:C5", "A6:B6",
                                                "A7:C7", "A8:B8", "A11:D11", "A9:C9", "A10:B10", "A13:D13",
                                                "A13:C13"}));
  auto saved = ZipPackage::Read(dir.file("o.xlsx"));
  ASSERT_TRUE(saved.ok());
  EXPECT_NE(saved->Find("xl/worksheets/sheet1.xml")->find("count=\"14\""), std::string::npos);
}

TEST(ZipPackage, PartsThatTogetherUnpackTooLargeAreRefusedBeforeReading) {
  test::TempDir dir;
  std::string path = dir.file("crafted.docx");
  // Three parts of zeros, each below the limit of one part, together far above a template's
  // size; the archive itself stays small.
  const std::string zeros(200u << 20, '\0');
  const std::string types = "<Types/>";
  int code = 0;
  zip_t* z = zip_open(path.c_str(), ZIP_CREATE | ZIP_TRUNCATE, &code);
  ASSERT_NE(z, nullptr);
  ASSERT_GE(zip_file_add(z, "[Content_Types].xml", zip_source_buffer(z, types.data(), types.size(), 0), 0), 0);
  for (const char* name : {"word/a.bin", "word/b.bin", "word/c.bin"}) {
    // With freep set to 0, libzip does not free the buffer. The buffer is only read at zip_close,
    // and zeros lives past that call.
    ASSERT_GE(zip_file_add(z, name, zip_source_buffer(z, zeros.data(), zeros.size(), 0), 0), 0);
  }
  ASSERT_EQ(zip_close(z), 0);
  ASSERT_LT(std::filesystem::file_size(path), 8u << 20);
  auto read = ZipPackage::Read(path);
  ASSERT_FALSE(read.ok());
  EXPECT_NE(read.error().find("过大"), std::string::npos) << read.error();
}

// Templates that would crash the walks, carry misleading declarations or reach outside the
// package: refused with the part named, or written so that the result is well-formed.
TEST(DocxWriter, TemplatesNestedTooDeeplyAreRefusedNamingThePart) {
  FillData data;
  data.Set("name", "KL1");
  struct Case {
    const char* what;
    std::string open, inner, close;
    bool inParagraph;
  } cases[] = {{"content controls", "<w:sdt><w:sdtContent>", P(R("{{name}}")), "</w:sdtContent></w:sdt>", false},
               {"runs in one paragraph", "<w:r>", "<w:t>{{name}}</w:t>", "</w:r>", true}};
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    // The expected outcome is chosen by comparing each depth with kMaxTemplateDepth. Either depth
    // is checked against the right result whatever the limit is.
    for (int depth : {100, 30000}) {
      std::string nested;
      // Each open tag gets a matching close tag, so the part stays well-formed at any depth.
      for (int i = 0; i < depth; ++i) nested += c.open;
      nested += c.inner;
      for (int i = 0; i < depth; ++i) nested += c.close;
      ZipPackage p = Template(c.inParagraph ? P(nested) : nested);
      Status s = FillDocx(p, data);
      if (depth < kMaxTemplateDepth) {
        EXPECT_TRUE(s.ok()) << s.error();
        // FillDocx rewrites the parts of the package it is given, so the filled document is read
        // straight from p.
        EXPECT_NE(p.Find("word/document.xml")->find("KL1"), std::string::npos);
      } else {
        ASSERT_FALSE(s.ok());
        EXPECT_NE(s.error().find("word/document.xml"), std::string::npos) << s.error();
        EXPECT_NE(s.error().find("嵌套过深"), std::string::npos) << s.error();
      }
    }
  }
}

TEST(DocxWriter, AFieldWithoutItsClosingBracesIsRefused) {
  FillData data;
  data.Set("name", "KL1");
  // In order, the cases are: a field cut off at the end of a paragraph; a field split as "{{na"
  // and "me" in a paragraph that ends there, since a complete field in the next paragraph does not
  // close it; and a lone "{{" after stray closing braces.
  for (const std::string& body : {P(R("{{name}} {{name")), P(R("{{na") + R("me")) + P(R("{{name}}")),
                                  P(R("{{name}}")) + P(R("}}{{"))}) {
    SCOPED_TRACE(body);
    ZipPackage p = Template(body);
    Status s = FillDocx(p, data);
    ASSERT_FALSE(s.ok());
    EXPECT_NE(s.error().find("没有结尾的 }}"), std::string::npos) << s.error();
  }
}

TEST(DocxWriter, APartReadInAnotherEncodingIsWrittenDeclaredAsUtf8) {
  FillData data;
  data.Set("name", "构件一");
  const std::string utf8 = std::string("<?xml version=\"1.0\" encoding=\"UTF-16\"?><w:document "
                                       "xmlns:w=\"w\"><w:body>") + P(R("{{name}}")) + "</w:body></w:document>";
  // UTF-16 little-endian with its byte order mark, as editors write it.
  std::string utf16 = "\xff\xfe";
  // The template is all ASCII (the Chinese text comes in the data), so each byte followed by a
  // zero byte is its correct UTF-16LE form.
  for (char c : utf8) {
    utf16 += c;
    utf16 += '\0';
  }
  ZipPackage p = Template("");
  // This replaces the document part that Template("") put in.
  p.Put("word/document.xml", utf16);
  Status s = FillDocx(p, data);
  ASSERT_TRUE(s.ok()) << s.error();
  const std::string& written = *p.Find("word/document.xml");
  EXPECT_TRUE(written.starts_with("<?xml version=\"1.0\" encoding=\"UTF-8\"?>")) << written.substr(0, 80);
  EXPECT_NE(written.find("构件一"), std::string::npos);
  // Declared in an encoding its bytes are not in: refused.
  ZipPackage q = Template("");
  std::string lying = utf8;
  // "UTF-16" is 6 characters long, so only the declared name changes to GBK, while the bytes stay
  // plain ASCII.
  lying.replace(lying.find("UTF-16"), 6, "GBK");
  q.Put("word/document.xml", lying);
  Status refused = FillDocx(q, data);
  ASSERT_FALSE(refused.ok());
  EXPECT_NE(refused.error().find("GBK"), std::string::npos) << refused.error();
}

TEST(ZipPackage, EntriesThatReachOutsideThePackageAreRefusedByName) {
  test::TempDir dir;
  // The cases are a parent-folder climb, an absolute path, the same climb written with
  // backslashes, a climb after a folder name, and a "./" segment.
  for (const char* name : {"../../x.txt", "/etc/x.txt", "..\\..\\x.txt", "word/../../../up.xml", "word/./a.xml"}) {
    SCOPED_TRACE(name);
    const std::string path = dir.file("t.docx");
    int code = 0;
    zip_t* z = zip_open(path.c_str(), ZIP_CREATE | ZIP_TRUNCATE, &code);
    ASSERT_NE(z, nullptr);
    const std::string types = "<Types/>";
    ASSERT_GE(zip_file_add(z, "[Content_Types].xml", zip_source_buffer(z, types.data(), types.size(), 0), 0), 0);
    // ZIP_FL_ENC_RAW makes libzip store the name's bytes as given.
    ASSERT_GE(zip_file_add(z, name, zip_source_buffer(z, "x", 1, 0), ZIP_FL_ENC_RAW), 0);
    ASSERT_EQ(zip_close(z), 0);
    auto read = ZipPackage::Read(path);
    ASSERT_FALSE(read.ok());
    // The error must name both the package file and the offending entry.
    EXPECT_NE(read.error().find(path), std::string::npos) << read.error();
    EXPECT_NE(read.error().find(name), std::string::npos) << read.error();
  }
}

TEST(XlsxSheet, CellReferencesBeyondTheWorkbookLimitsAreRefused) {
  // XFD is the last column: 24×676 + 6×26 + 4 = 16384. One past it, or a name long enough to
  // overflow, gives 0.
  EXPECT_EQ(ColumnNumber("XFD"), 16384);
  EXPECT_EQ(ColumnNumber("XFE"), 0);
  EXPECT_EQ(ColumnNumber("ZZZZZZZZZZZZZZ"), 0);
  // The references are an overflowing column, a row far too large, row 1048577 just past the last
  // row, and XFE1 just past the last column. Each sits beside a valid C3, and Open must refuse the
  // sheet, naming the reference.
  for (const char* ref : {"ZZZZZZZZZZZZZZ3", "A99999999999", "A1048577", "XFE1"}) {
    SCOPED_TRACE(ref);
    ZipPackage p;
    p.Put("[Content_Types].xml", "<Types/>");
    p.Put("xl/workbook.xml",
          "<workbook xmlns:r=\"r\"><sheets><sheet name=\"a\" sheetId=\"1\" r:id=\"rId1\"/></sheets></workbook>");
    p.Put("xl/_rels/workbook.xml.rels",
          "<Relationships><Relationship Id=\"rId1\" Target=\"worksheets/sheet1.xml\"/></Relationships>");
    p.Put("xl/worksheets/sheet1.xml", std::string("<worksheet><sheetData><row r=\"3\"><c r=\"C3\"/><c r=\"") +
                                          ref + "\"><v>7</v></c></row></sheetData></worksheet>");
    auto sheet = XlsxSheet::Open(p);
    ASSERT_FALSE(sheet.ok());
    EXPECT_NE(sheet.error().find(ref), std::string::npos) << sheet.error();
  }
  // The largest cell is still a cell.
  ZipPackage p;
  p.Put("[Content_Types].xml", "<Types/>");
  p.Put("xl/workbook.xml",
        "<workbook xmlns:r=\"r\"><sheets><sheet name=\"a\" sheetId=\"1\" r:id=\"rId1\"/></sheets></workbook>");
  p.Put("xl/_rels/workbook.xml.rels",
        "<Relationships><Relationship Id=\"rId1\" Target=\"worksheets/sheet1.xml\"/></Relationships>");
  p.Put("xl/worksheets/sheet1.xml",
        "<worksheet><sheetData><row r=\"1048576\"><c r=\"XFD1048576\"><v>7</v></c></row></sheetData></worksheet>");
  auto sheet = XlsxSheet::Open(p);
  ASSERT_TRUE(sheet.ok()) << sheet.error();
  EXPECT_EQ(sheet->Value("XFD1048576"), "7");
  // A cell absent from the sheet reads as an empty string.
  EXPECT_EQ(sheet->Value("A1"), "");
}

}  // namespace
}  // namespace korvane
