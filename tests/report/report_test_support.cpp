/*
 * Builds the inputs of the report tests and reads the produced reports back. ResultMember and
 * SampleProject fill fixed records with UTF-8 texts stored as GBK. ReportFixture::Input ties a
 * ReportInput to the fixture's members and project. ReportTest::Produce checks and then makes a
 * report in the test's folder. OpenDocx and OpenXlsx unzip the package and walk its XML into flat
 * texts: paragraphs, tables of cell texts, page breaks and header text for a document, or
 * address/value pairs, numeric addresses and merge ranges for a sheet.
 */
#include "report/report_test_support.h"

#include <gtest/gtest.h>

#include <cstring>
#include <sstream>

#include "records/gbk_text.h"
#include "report/make_report.h"
#include "report/zip_package.h"

namespace korvane::test {

// KORVANE_BIN_DIR is fixed at build time; the trailing slash lets callers append a subfolder name
// directly, as with BuiltAppDir() + "Info".
std::string BuiltAppDir() { return std::string(KORVANE_BIN_DIR) + "/"; }

bool ReportTest::Produce(int format, ReportInput& in, const std::string& name) {
  // CheckReport runs first and MakeReport only after it accepts; a refusal fails the test and
  // returns false, so Make never opens a file that was not written.
  Status checked = CheckReport(format, in);
  EXPECT_TRUE(checked.ok()) << checked.error();
  if (!checked) return false;
  Status made = MakeReport(ReportJob{format, BuiltAppDir(), dir.file(name)}, in, ui);
  EXPECT_TRUE(made.ok()) << made.error();
  return made.ok();
}

void SetUtf8(char* field, std::size_t width, const std::string& utf8) {
  auto gbk = Utf8ToGbk(utf8);
  // ASSERT_TRUE returns only from SetUtf8, so on a failed conversion the field is left as it was
  // while the caller goes on.
  ASSERT_TRUE(gbk.ok()) << utf8;
  SetFieldGbkRaw(field, width, *gbk);
}

MemberRecord ResultMember(const std::string& utf8Name, int areas) {
  MemberRecord m = MakeEmptyMember();
  SetUtf8(m.name, sizeof m.name, utf8Name);
  SetUtf8(m.shortName, sizeof m.shortName, utf8Name.substr(0, 8));
  SetUtf8(m.designGrade, sizeof m.designGrade, "C30");
  SetUtf8(m.testDate, sizeof m.testDate, "2024年05月06日");
  SetUtf8(m.castDate, sizeof m.castDate, "2024年01月02日");
  SetUtf8(m.instrumentModel, sizeof m.instrumentModel, "HT225");
  SetUtf8(m.instrumentNo, sizeof m.instrumentNo, "NO-7");
  m.areaCount = static_cast<uint8_t>(areas);
  m.angle = 4;
  m.pumped = 1;
  m.calibBefore = 2;
  m.calibAfter = 1;
  // The results are stored as given and not derived from the readings, so a report shows exactly
  // these values, e.g. 29.7 as the estimate.
  m.meanCarbonation = 1.5f;
  m.meanStrength = 33.4f;
  m.stdDev = 2.25f;
  m.minStrength = 28.1f;
  m.estimatedStrength = 29.7f;
  for (int a = 0; a < areas; ++a) {
    // Area a, reading r holds 30 + (a + r) % 10: area 0 reads 30..39, and area 1 reads 31..39 then
    // 30.
    for (int r = 0; r < kReadingsPerArea; ++r) m.readings[a][r] = static_cast<uint8_t>(30 + (a + r) % 10);
    m.meanRebound[a] = 30.0f + a;
    m.angleCorrection[a] = 0.0f;
    m.surfaceCorrection[a] = 0.0f;
    m.convertedStrength[a] = 20.0f + a;
    m.areaStrength[a] = 21.0f + a;
    m.areaCarbonation[a] = 6;  // 1.5 mm
    for (int k = 0; k < 3; ++k) m.carbonationReadings[a][k] = 6;
  }
  return m;
}

ProjectInfo SampleProject() {
  ProjectInfo p{};
  SetUtf8(p.projectName, sizeof p.projectName, "滨江花园3号楼");
  SetUtf8(p.commissioningParty, sizeof p.commissioningParty, "滨江置业有限公司");
  SetUtf8(p.commissionNo, sizeof p.commissionNo, "WT-2024-018");
  SetUtf8(p.testingBody, sizeof p.testingBody, "市建设工程质量检测中心");
  SetUtf8(p.contractor, sizeof p.contractor, "第三建筑工程公司");
  SetUtf8(p.reportNo, sizeof p.reportNo, "BG-0042");
  SetUtf8(p.temperature, sizeof p.temperature, "18");
  SetUtf8(p.testNo, sizeof p.testNo, "SY-9");
  SetUtf8(p.commissionDate, sizeof p.commissionDate, "2024年05月01日");
  return p;
}

ReportInput ReportFixture::Input(std::vector<int> tickedMembers, int current) {
  ReportInput in;
  in.members = &members;
  in.project = &project;
  // One flag per member, all cleared, then set for each listed index; every index must be below
  // GetSize(). An empty list leaves nothing ticked.
  in.ticked.assign(static_cast<std::size_t>(members.GetSize()), 0);
  for (int i : tickedMembers) in.ticked[static_cast<std::size_t>(i)] = 1;
  in.currentMember = current;
  // A fixed today keeps any date-dependent output of a report stable from run to run.
  in.today = CivilDate{2024, 6, 1};
  // Every member gets the range 10 to 60, so a strength of 8.3 is shown as "<10.0" and 61.0 as
  // ">60.0".
  in.range = [](const MemberRecord&) { return StrengthRange{10.0, 60.0}; };
  // The lambda captures this, so the returned input must not outlive the fixture whose statuses it
  // fills.
  in.progress.status = [this](std::string_view t) { statuses.emplace_back(t); };
  return in;
}

namespace {

std::string NodeText(pugi::xml_node n) {
  std::string s;
  // Text of each w:t is appended in document order and every other node is searched recursively,
  // so runs split across elements join into one string.
  for (pugi::xml_node c = n.first_child(); c; c = c.next_sibling()) {
    if (std::strcmp(c.name(), "w:t") == 0) s += c.text().get();
    else s += NodeText(c);
  }
  return s;
}

void Walk(pugi::xml_node n, Docx& out) {
  for (pugi::xml_node c = n.first_child(); c; c = c.next_sibling()) {
    // A paragraph is taken whole and not walked further; its page breaks are counted through an
    // XPath search over all of its descendants.
    if (std::strcmp(c.name(), "w:p") == 0) {
      out.paragraphs.push_back(NodeText(c));
      for (pugi::xpath_node br : c.select_nodes(".//w:br[@w:type='page']")) {
        (void)br;
        ++out.pageBreaks;
      }
    } else if (std::strcmp(c.name(), "w:tbl") == 0) {
      // Rows and cells are read from direct children only; the Walk that follows still collects
      // each cell's paragraphs, and any nested table lands after its parent in tables.
      auto& table = out.tables.emplace_back();
      for (pugi::xml_node tr = c.child("w:tr"); tr; tr = tr.next_sibling("w:tr")) {
        auto& row = table.emplace_back();
        for (pugi::xml_node tc = tr.child("w:tc"); tc; tc = tc.next_sibling("w:tc")) row.push_back(NodeText(tc));
      }
      Walk(c, out);
    } else {
      Walk(c, out);
    }
  }
}

}  // namespace

void OpenDocx(const std::string& path, Docx& out) {
  auto package = ZipPackage::Read(path);
  ASSERT_TRUE(package.ok()) << package.error();
  const std::string* xml = package->Find("word/document.xml");
  ASSERT_NE(xml, nullptr);
  // parse_ws_pcdata_single keeps a text node that is only whitespace, such as a w:t holding one
  // space, which default parsing would drop.
  ASSERT_TRUE(out.doc.load_buffer(xml->data(), xml->size(), pugi::parse_default | pugi::parse_ws_pcdata_single));
  Walk(out.doc, out);
  // Every part whose name begins with word/header adds its text, in the order parts() gives.
  for (const auto& [name, bytes] : package->parts()) {
    if (name.starts_with("word/header")) {
      pugi::xml_document h;
      ASSERT_TRUE(h.load_buffer(bytes.data(), bytes.size()));
      out.headerText += NodeText(h);
    }
  }
}

bool HasParagraph(const Docx& d, const std::string& text) {
  for (const auto& p : d.paragraphs) {
    // Only a whole-paragraph match counts; a paragraph that merely contains the text does not.
    if (p == text) return true;
  }
  return false;
}

std::string Xlsx::Value(const std::string& address) const {
  for (const auto& [a, v] : cells) {
    // The first cell with this address wins; an absent address gives an empty string, the same as
    // an empty cell, which Has tells apart.
    if (a == address) return v;
  }
  return {};
}
bool Xlsx::Has(const std::string& address) const {
  for (const auto& [a, v] : cells) {
    if (a == address && !v.empty()) return true;
  }
  return false;
}
bool Xlsx::IsNumber(const std::string& address) const {
  for (const auto& a : numbers) {
    if (a == address) return true;
  }
  return false;
}

void OpenXlsx(const std::string& path, Xlsx& out) {
  auto package = ZipPackage::Read(path);
  ASSERT_TRUE(package.ok()) << package.error();
  const std::string* xml = package->Find("xl/worksheets/sheet1.xml");
  ASSERT_NE(xml, nullptr);
  pugi::xml_document doc;
  ASSERT_TRUE(doc.load_buffer(xml->data(), xml->size(), pugi::parse_default | pugi::parse_ws_pcdata_single));
  for (pugi::xml_node row : doc.child("worksheet").child("sheetData").children("row")) {
    for (pugi::xml_node c : row.children("c")) {
      std::string a = c.attribute("r").value();
      std::string type = c.attribute("t").value();
      std::string v;
      // Inline strings keep their text in is/t; any other type is read from v.
      if (type == "inlineStr") v = c.child("is").child("t").text().get();
      else v = c.child("v").text().get();
      // A cell counts as a number only when it has no t attribute and has a v child.
      if (type.empty() && c.child("v")) out.numbers.push_back(a);
      out.cells.emplace_back(a, v);
    }
  }
  for (pugi::xml_node m : doc.child("worksheet").child("mergeCells").children("mergeCell")) {
    out.merges.push_back(m.attribute("ref").value());
  }
}

}  // namespace korvane::test
