// Header and footer bands, page numbers and the signature line of every printed page.

#include <gtest/gtest.h>

#include "print/page_composer.h"
#include "print/print_test_support.h"
#include "print/print_texts.h"
#include "records/gbk_text.h"

namespace korvane {
namespace {

using test::DefaultJob;
using test::DrawPage;
using test::SampleMember;

constexpr int kHf = 42;         // header and footer font height at 254 dpi
constexpr int kBottom = 2770;   // frame bottom: 20 mm margin, no footer band

// Three one-page members without summary.
PrintJob ThreePageJob() {
  PrintJob job = DefaultJob();
  job.config.printSummary = 0;
  job.members = {SampleMember("A", 3), SampleMember("B", 3), SampleMember("C", 3)};
  return job;
}

PageComposer Compose(const PrintJob& job) {
  auto composer = PageComposer::Create(job);
  EXPECT_TRUE(composer.ok()) << composer.error();
  return std::move(composer).value();
}

TEST(PageNumber, SixFormatsWithTheJobsTotalUnlessOneIsEntered) {
  const char* expected[] = {".3.", "3", "-3-", "3/3", "第3页", "第3页 共3页"};
  for (int format = 0; format < 6; ++format) {
    PrintJob job = ThreePageJob();
    job.config.pageNumberFormat = static_cast<uint8_t>(format);
    RecordingCanvas page = DrawPage(Compose(job), 3);
    const CanvasCall* number = page.FindText(expected[format]);
    ASSERT_NE(number, nullptr) << expected[format];
    EXPECT_EQ(number->y1, 2970 - kHf - 20);  // whole inside the printable area
    EXPECT_EQ(number->x1, 1050 - static_cast<int>(GbkWidth(expected[format])) * kHf / 4);
  }
  PrintJob job = ThreePageJob();
  job.config.pageNumberFormat = 5;
  job.config.totalPages = 12;
  EXPECT_TRUE(DrawPage(Compose(job), 2).HasText("第2页 共12页"));
  job.config.pageNumberFormat = 7;  // a position the list cannot hold
  RecordingCanvas page = DrawPage(Compose(job), 2);
  for (const auto& c : page.Texts()) EXPECT_LT(c.y1, 2900) << c.text;
}

TEST(PageNumber, SixPositions) {
  struct Case {
    int position;
    int x, y;
  } cases[] = {{0, 1050 - 3 * kHf / 4, 2970 - kHf - 20}, {1, 2100 - 3 * kHf, 2970 - kHf - 20},
               {2, 0, 2970 - kHf - 20},                  {3, 1050 - 3 * kHf / 4, 20},
               {4, 2100 - 3 * kHf, 20},                 {5, 0, 20}};
  for (const auto& c : cases) {
    PrintJob job = ThreePageJob();
    job.config.pageNumberFormat = 0;
    job.config.pageNumberPosition = static_cast<uint8_t>(c.position);
    RecordingCanvas page = DrawPage(Compose(job), 1);
    const CanvasCall* number = page.FindText(".1.");
    ASSERT_NE(number, nullptr) << c.position;
    EXPECT_EQ(number->x1, c.x) << c.position;
    EXPECT_EQ(number->y1, c.y) << c.position;
  }
}

TEST(PageNumber, ANewInstallationPrintsPageOfTotal) {
  PrintJob job = test::NewInstallationJob();
  job.members = {SampleMember("A", 3), SampleMember("B", 3)};
  PageComposer composer = Compose(job);
  ASSERT_EQ(composer.PageCount(), 3);  // the summary and one page a member
  for (int page = 1; page <= 3; ++page) {
    EXPECT_TRUE(DrawPage(composer, page).HasText("第" + std::to_string(page) + "页 共3页")) << page;
  }
  // A job that starts at page 5 ends at page 7: the total is the last number printed.
  job.config.startPage = 5;
  EXPECT_TRUE(DrawPage(Compose(job), 1).HasText("第5页 共7页"));
}

TEST(PageNumber, CountsSummaryPagesAndStartsAtTheStartPage) {
  PrintJob job = ThreePageJob();
  job.config.startPage = 5;
  job.config.pageNumberFormat = 1;
  EXPECT_TRUE(DrawPage(Compose(job), 1).HasText("5"));
  job.config.printSummary = 1;
  PageComposer withSummary = Compose(job);
  EXPECT_TRUE(DrawPage(withSummary, 1).HasText("5"));
  EXPECT_TRUE(DrawPage(withSummary, 2).HasText("6"));  // first member page after the summary
}

TEST(PageBands, HeaderAndFooterTextsAndRules) {
  PrintJob job = ThreePageJob();
  job.config.footerHeight = 10;
  (void)SetFieldUtf8(job.config.headerText, "示范工程");
  (void)SetFieldUtf8(job.config.footerText, "第一检测所");
  struct Case {
    int position;
    int headerX, footerX;
  } cases[] = {{0, 1050 - 8 * kHf / 4, 1050 - 10 * kHf / 4}, {1, 2100 - 8 * kHf, 2100 - 10 * kHf},
               {2, 0, 0}};
  for (const auto& c : cases) {
    job.config.headerPosition = static_cast<uint8_t>(c.position);
    job.config.footerPosition = static_cast<uint8_t>(c.position);
    RecordingCanvas page = DrawPage(Compose(job), 1);
    const CanvasCall* header = page.FindText("示范工程");
    const CanvasCall* footer = page.FindText("第一检测所");
    ASSERT_NE(header, nullptr);
    ASSERT_NE(footer, nullptr);
    EXPECT_EQ(header->x1, c.headerX);
    EXPECT_EQ(header->y1, 210 - 3 * kHf / 2 - 20);
    EXPECT_EQ(footer->x1, c.footerX);
    EXPECT_EQ(footer->y1, 2670 + kHf / 2 + 20);
    auto lines = page.Lines();
    ASSERT_GE(lines.size(), 3u);
    EXPECT_EQ(lines[0], (CanvasCall{CanvasCall::Kind::Line, 0, 190, 2100, 190, {}, {}}));
    EXPECT_EQ(lines[1], (CanvasCall{CanvasCall::Kind::Line, 0, 2690, 2100, 2690, {}, {}}));
    EXPECT_EQ(lines[2], (CanvasCall{CanvasCall::Kind::Line, 0, 210, 2100, 210, {}, {}}));  // top border
  }
  job.config.headerPosition = 255;  // typed text in the list
  RecordingCanvas page = DrawPage(Compose(job), 1);
  EXPECT_FALSE(page.HasText("示范工程"));
  EXPECT_TRUE(page.HasText("第一检测所"));
}

PrintJob SignatureJob(int kind) {
  PrintJob job = ThreePageJob();
  job.config.signatureKind = static_cast<uint8_t>(kind);
  for (int k = 0; k < 3; ++k) job.config.signatureOn[k] = 1;
  job.config.signatureRole[0] = 2;  // 计算人: staff slot 6
  job.config.signatureRole[1] = 0;
  job.config.signatureRole[2] = 3;
  (void)SetFieldUtf8(job.config.staffCopy[2], "李四");
  (void)SetFieldUtf8(job.config.staffCopy[6], "王五");
  (void)SetFieldUtf8(job.config.staffCopy[0], "张三");
  (void)SetFieldUtf8(job.config.staffCopy[3], "赵六");
  return job;
}

TEST(SignatureLine, TextKindsAndRoleTwoPrintsTheCalculator) {
  // On its own line, two heights below the footer text.
  const int y = kBottom + kHf / 2 + 20 + 2 * kHf;
  RecordingCanvas names = DrawPage(Compose(SignatureJob(1)), 1);
  const CanvasCall* first = names.FindText("计算人:王五");
  ASSERT_NE(first, nullptr);
  EXPECT_EQ(first->x1, 0);
  EXPECT_EQ(first->y1, y);
  EXPECT_FALSE(names.HasText("计算人:李四"));
  const CanvasCall* second = names.FindText("检测人一:张三");
  ASSERT_NE(second, nullptr);
  EXPECT_EQ(second->x1, 1050 - 13 * kHf / 4);
  const CanvasCall* third = names.FindText("审核人:赵六");
  ASSERT_NE(third, nullptr);
  EXPECT_EQ(third->x1, 2100 - 11 * kHf);

  RecordingCanvas blank = DrawPage(Compose(SignatureJob(0)), 1);
  EXPECT_TRUE(blank.HasText("计算人:"));
  EXPECT_FALSE(blank.HasText("王五"));

  PrintJob off = SignatureJob(1);
  off.config.signatureOn[0] = 0;
  off.config.signatureRole[1] = 6;  // outside the role list
  RecordingCanvas some = DrawPage(Compose(off), 1);
  EXPECT_FALSE(some.HasText("计算人:王五"));
  EXPECT_FALSE(some.HasText("检测人一:张三"));
  EXPECT_TRUE(some.HasText("审核人:赵六"));
}

TEST(SignatureLine, PicturesInTheirBoxesOrTheNameInstead) {
  PrintJob job = SignatureJob(2);
  (void)SetFieldUtf8(job.config.staffCopy[3], "../x");  // would leave Image/: not used
  PageComposer composer = Compose(job);
  RecordingCanvas canvas;
  canvas.readablePictures = {"/data/Image/王五.bmp"};
  composer.DrawPage(1, canvas);
  // The signature line two heights below the footer text; the box from one height above it,
  // clear of the footer text and of the table above the band.
  const int textY = kBottom + kHf / 2 + 20 + 2 * kHf;
  const int boxY = textY - kHf;
  ASSERT_GE(boxY, kBottom + kHf / 2 + 20 + kHf);

  // Each place: label, half a height, box of 8 heights. "计算人:" is 7 GBK bytes wide.
  const CanvasCall* label1 = canvas.FindText("计算人:");
  ASSERT_NE(label1, nullptr);
  EXPECT_EQ(label1->x1, 0);
  EXPECT_EQ(label1->y1, textY);
  std::vector<CanvasCall> pictures;
  for (const auto& c : canvas.calls)
    if (c.kind == CanvasCall::Kind::Picture) pictures.push_back(c);
  ASSERT_EQ(pictures.size(), 1u);
  EXPECT_EQ(pictures[0], (CanvasCall{CanvasCall::Kind::Picture, 4 * kHf, boxY, 12 * kHf, boxY + 3 * kHf,
                                     "/data/Image/王五.bmp", {}}));
  EXPECT_FALSE(canvas.HasText("王五"));

  // Place 2, the group centred: missing picture, the name printed where the box would be.
  const int group2 = 9 * kHf / 2 + kHf / 2 + 8 * kHf;
  const int label2X = 1050 - group2 / 2;
  const int boxX2 = label2X + 9 * kHf / 2 + kHf / 2;
  const CanvasCall* label2 = canvas.FindText("检测人一:");
  ASSERT_NE(label2, nullptr);
  EXPECT_EQ(label2->x1, label2X);
  const CanvasCall* name2 = canvas.FindText("张三");
  ASSERT_NE(name2, nullptr);
  EXPECT_EQ(name2->x1, boxX2);
  EXPECT_EQ(name2->y1, textY);

  // Place 3, the group ending at the right edge; the unusable name as text in the box.
  const int group3 = 7 * kHf / 2 + kHf / 2 + 8 * kHf;
  const CanvasCall* label3 = canvas.FindText("审核人:");
  ASSERT_NE(label3, nullptr);
  EXPECT_EQ(label3->x1, 2100 - group3);
  const CanvasCall* name3 = canvas.FindText("../x");
  ASSERT_NE(name3, nullptr);
  EXPECT_EQ(name3->x1, 2100 - group3 + 7 * kHf / 2 + kHf / 2);
}

TEST(SignatureLine, CustomerLayoutLabels) {
  PrintJob job = SignatureJob(0);
  job.config.printFormat = 1;
  RecordingCanvas page = DrawPage(Compose(job), 1);
  EXPECT_TRUE(page.HasText("计算人:"));
  EXPECT_TRUE(page.HasText("检测:"));
  EXPECT_TRUE(page.HasText("校核:"));
  EXPECT_FALSE(page.HasText("审核人:"));
}

}  // namespace
}  // namespace korvane
