// The {{qr}} field of the shipped templates: a picture of the report's signed code in a Word
// document (a drawing in the field's paragraph) and in a spreadsheet (a drawing anchored at the
// field's cell), and an empty field without a key.

#include <gtest/gtest.h>

#include "report/make_report.h"
#include "report/report_test_support.h"
#include "report/zip_package.h"
#include "sign/qr_code.h"

namespace korvane {
namespace {

class ReportQr : public test::ReportTest {
 protected:
  void SetUp() override {
    for (int i = 0; i < 3; ++i) fx.members.Add(test::ResultMember("柱Z" + std::to_string(i + 1), 10));
    ASSERT_TRUE(CreateSigningKey(keyDir(), false));
  }
  std::string keyDir() const { return keys.path().string() + "/"; }
  ZipPackage Make(int format, const std::string& name, bool signing) {
    ReportInput in = fx.Input({0, 1, 2});
    EXPECT_TRUE(CheckReport(format, in));
    ReportJob job{format, test::BuiltAppDir(), dir.file(name)};
    DocumentSigner signer = LoadDocumentSigner(signing ? keyDir() : dir.path().string() + "/", "2026-12-14");
    Status made = MakeReport(job, in, ui, signer);
    EXPECT_TRUE(made) << made.error();
    auto package = ZipPackage::Read(dir.file(name));
    EXPECT_TRUE(package) << package.error();
    return package ? std::move(*package) : ZipPackage{};
  }
  // The signed text the report's code must hold: the three members under the project.
  std::string ExpectedPng() {
    auto signer = LoadDocumentSigner(keyDir(), "2026-12-14");
    std::vector<const MemberRecord*> members;
    for (int i = 0; i < 3; ++i) members.push_back(&fx.members.ElementAt(i));
    auto text = signer.Sign(fx.project, members);
    EXPECT_TRUE(text) << text.error();
    return QrPng(*EncodeQr(*text), 8);
  }
  test::TempDir keys;
};

TEST_F(ReportQr, WordDocumentHoldsThePictureWhereTheFieldWas) {
  ZipPackage signedDoc = Make(1, "signed.docx", true);
  const std::string* png = signedDoc.Find("word/media/korvane-qr1.png");
  ASSERT_NE(png, nullptr);
  EXPECT_EQ(*png, ExpectedPng());
  const std::string& body = *signedDoc.Find("word/document.xml");
  EXPECT_EQ(body.find("{{qr}}"), std::string::npos);
  auto blip = body.find("<a:blip r:embed=\"rIdKq1\"");
  ASSERT_NE(blip, std::string::npos);
  // The drawing follows the closing sentence, in the last paragraph of the body.
  EXPECT_GT(blip, body.find("该工程所有构件"));
  EXPECT_NE(signedDoc.Find("word/_rels/document.xml.rels")->find("Target=\"media/korvane-qr1.png\""), std::string::npos);
  EXPECT_NE(signedDoc.Find("[Content_Types].xml")->find("Extension=\"png\""), std::string::npos);

  ZipPackage plain = Make(1, "plain.docx", false);
  EXPECT_FALSE(plain.Has("word/media/korvane-qr1.png"));
  EXPECT_EQ(plain.Find("word/document.xml")->find("{{qr}}"), std::string::npos);
  EXPECT_EQ(plain.Find("word/document.xml")->find("<w:drawing"), std::string::npos);
}

TEST_F(ReportQr, SpreadsheetAnchorsThePictureAtTheFieldsCell) {
  ZipPackage book = Make(25, "signed.xlsx", true);
  const std::string* drawing = book.Find("xl/drawings/korvane-drawing1.xml");
  ASSERT_NE(drawing, nullptr);
  // A22: column 0, row 21 counted from 0; one picture for the whole report.
  EXPECT_NE(drawing->find("<xdr:col>0</xdr:col>"), std::string::npos) << *drawing;
  EXPECT_NE(drawing->find("<xdr:row>21</xdr:row>"), std::string::npos) << *drawing;
  const auto first = drawing->find("<xdr:oneCellAnchor>");
  ASSERT_NE(first, std::string::npos);
  EXPECT_EQ(drawing->find("<xdr:oneCellAnchor>", first + 1), std::string::npos);
  EXPECT_EQ(*book.Find("xl/media/korvane-qr1.png"), ExpectedPng());
  EXPECT_NE(book.Find("xl/worksheets/_rels/sheet1.xml.rels")->find("../drawings/korvane-drawing1.xml"),
            std::string::npos);
  EXPECT_NE(book.Find("[Content_Types].xml")->find("/xl/drawings/korvane-drawing1.xml"), std::string::npos);
  test::Xlsx cells;
  test::OpenXlsx(dir.file("signed.xlsx"), cells);
  for (const auto& [address, value] : cells.cells) EXPECT_EQ(value.find("{{"), std::string::npos) << address;

  ZipPackage plain = Make(25, "plain.xlsx", false);
  EXPECT_FALSE(plain.Has("xl/drawings/korvane-drawing1.xml"));
}

}  // namespace
}  // namespace korvane
