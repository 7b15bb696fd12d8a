// The pages a new installation prints: margins on every side, the member's header lines,
// the project's values in the page header, no text over another text, a picture or a cell
// rule, and no table whose heading is left alone at the foot of a page.

#include <gtest/gtest.h>

#include <algorithm>

#include "print/page_composer.h"
#include "print/page_geometry.h"
#include "print/print_test_support.h"
#include "print/print_texts.h"
#include "records/gbk_text.h"

namespace korvane {
namespace {

using test::DrawPage;
using test::NewInstallationJob;
using test::SampleMember;

struct Box {
  int left, top, right, bottom;
  std::string what;
};

// Where a text lies: a GBK byte is half the font height wide, the line one height tall.
Box TextBox(const CanvasCall& c) {
  const int h = -c.font.height;
  return {c.x1, c.y1, c.x1 + static_cast<int>(GbkWidth(c.text)) * h / 2, c.y1 + h, c.text};
}

bool Overlap(const Box& a, const Box& b) {
  return a.left < b.right && b.left < a.right && a.top < b.bottom && b.top < a.bottom;
}

// Every text and picture of a page against each other, and every text against the rules
// across it: a text that crosses one runs out of its cell.
void ExpectNothingOverlaps(const RecordingCanvas& page, int pageNumber, int pageWidth) {
  std::vector<Box> boxes;
  std::vector<CanvasCall> rules;
  for (const CanvasCall& c : page.calls) {
    if (c.kind == CanvasCall::Kind::Text) boxes.push_back(TextBox(c));
    if (c.kind == CanvasCall::Kind::Picture) boxes.push_back({c.x1, c.y1, c.x2, c.y2, "picture " + c.text});
    if (c.kind == CanvasCall::Kind::Line) rules.push_back(c);
  }
  for (std::size_t i = 0; i < boxes.size(); ++i) {
    const Box& a = boxes[i];
    if (a.left < 0 || a.right > pageWidth) ADD_FAILURE() << "page " << pageNumber << ": “" << a.what << "” off the page";
    for (std::size_t j = i + 1; j < boxes.size(); ++j) {
      if (Overlap(a, boxes[j])) {
        ADD_FAILURE() << "page " << pageNumber << ": “" << a.what << "” and “" << boxes[j].what << "”";
      }
    }
    if (a.what.starts_with("picture ")) continue;
    const int middle = (a.top + a.bottom) / 2;
    const int centre = (a.left + a.right) / 2;
    for (const CanvasCall& l : rules) {
      if (l.x1 == l.x2) {
        if (middle < std::min(l.y1, l.y2) || middle > std::max(l.y1, l.y2)) continue;
        if (l.x1 > a.left && l.x1 < a.right) {
          ADD_FAILURE() << "page " << pageNumber << ": “" << a.what << "” crosses the rule at x=" << l.x1;
        }
      } else if (l.y1 == l.y2 && centre >= std::min(l.x1, l.x2) && centre <= std::max(l.x1, l.x2)) {
        if (l.y1 > a.top && l.y1 < a.bottom) {
          ADD_FAILURE() << "page " << pageNumber << ": “" << a.what << "” crosses the rule at y=" << l.y1;
        }
      }
    }
  }
}

PrintJob LabJob() {
  PrintJob job = NewInstallationJob();
  (void)SetFieldUtf8(job.project.projectName, "滨江花园3号住宅楼");
  (void)SetFieldUtf8(job.project.testingBody, "市建设工程质量检测中心");
  (void)SetFieldUtf8(job.project.commissioningParty, "滨江置业有限公司");
  job.config.printCalibration = 1;
  job.config.signatureKind = 2;
  for (int k = 0; k < 3; ++k) job.config.signatureOn[k] = 1;
  job.config.signatureRole[0] = 0;
  job.config.signatureRole[1] = 3;
  job.config.signatureRole[2] = 4;
  (void)SetFieldUtf8(job.config.staffCopy[0], "张三");
  (void)SetFieldUtf8(job.config.staffCopy[3], "李四");
  (void)SetFieldUtf8(job.config.staffCopy[4], "王五");
  // Areas from 5 to 15: the calibration table lands at every place of a page.
  for (int areas = 5; areas <= 15; ++areas) {
    job.members.push_back(SampleMember("KL" + std::to_string(areas), areas));
  }
  // The longest name a record holds (46 GBK bytes).
  job.members.push_back(SampleMember("三层框架梁KL-12(2A)③～⑤轴交Ａ～Ｃ轴东侧跨中段", 10));
  return job;
}

TEST(DefaultPages, MarginsHeaderLinesAndTheProjectInTheHeader) {
  const PrintJob job = LabJob();
  const PageFrame frame = MarginFrame(job.config, job.device);
  EXPECT_GE(frame.left, 150);                       // binding side: margin and gutter
  EXPECT_LE(frame.right, job.device.widthPx - 100);  // at least 10 mm on the right
  EXPECT_GE(frame.top, 100);

  auto composer = PageComposer::Create(job);
  ASSERT_TRUE(composer.ok()) << composer.error();
  const std::string header = "工程名称：滨江花园3号住宅楼    检测单位：市建设工程质量检测中心";
  bool sawLongName = false;
  for (int p = 1; p <= composer->PageCount(); ++p) {
    RecordingCanvas page = DrawPage(*composer, p);
    EXPECT_TRUE(page.HasText(header)) << "page " << p;
  }
  // Each member's first page names it beside 构件名称 and gives its grade (a continuation
  // page repeats the name with "（续）" only).
  for (int p = composer->summaryPageCount() + 1; p <= composer->PageCount(); ++p) {
    RecordingCanvas page = DrawPage(*composer, p);
    bool continued = false;
    for (const auto& c : page.Texts()) continued |= c.text.ends_with("（续）");
    if (!page.HasText("构件名称") || continued) continue;
    EXPECT_TRUE(page.HasText("设计强度")) << "page " << p;
    EXPECT_TRUE(page.HasText("C30")) << "page " << p;
    for (const MemberRecord& m : job.members) {
      if (page.HasText(FieldUtf8(m.name))) sawLongName |= FieldUtf8(m.name).size() > 40;
    }
  }
  // The summary starts with the project.
  RecordingCanvas summary = DrawPage(*composer, 1);
  EXPECT_TRUE(summary.HasText("工程名称"));
  EXPECT_TRUE(summary.HasText("滨江花园3号住宅楼"));
  EXPECT_TRUE(summary.HasText("市建设工程质量检测中心"));
  EXPECT_TRUE(summary.HasText("滨江置业有限公司"));
  EXPECT_FALSE(sawLongName) << "the long name should have been wrapped onto two lines";
}

TEST(DefaultPages, NoTextOverlapsAnotherOrLeavesItsCell) {
  for (int format : {0, 1}) {
    SCOPED_TRACE(format == 0 ? "standard layout" : "customer layout");
    PrintJob job = LabJob();
    job.config.printFormat = format;
    auto composer = PageComposer::Create(job);
    ASSERT_TRUE(composer.ok()) << composer.error();
    for (int p = 1; p <= composer->PageCount(); ++p) {
      RecordingCanvas page;
      page.readablePictures = {"/data/Image/张三.bmp", "/data/Image/李四.bmp", "/data/Image/王五.bmp"};
      composer->DrawPage(p, page);
      ExpectNothingOverlaps(page, p, job.device.widthPx);
    }
  }
}

// A table's heading never stays alone at the foot of a page: the calibration table is
// whole on one page, the record and calculation headings have their first area below them.
TEST(DefaultPages, TablesAreNotSplitBetweenHeadingAndBody) {
  const PrintJob job = LabJob();
  auto composer = PageComposer::Create(job);
  ASSERT_TRUE(composer.ok()) << composer.error();
  int calibrationTables = 0;
  for (int p = composer->summaryPageCount() + 1; p <= composer->PageCount(); ++p) {
    RecordingCanvas page = DrawPage(*composer, p);
    if (page.HasText("附：率定表")) {
      ++calibrationTables;
      EXPECT_TRUE(page.HasText("使用前")) << "page " << p;
      EXPECT_TRUE(page.HasText("270")) << "page " << p;  // the last direction row
    }
    if (page.HasText("碳化1")) {
      // The record heading, then area 1's readings: 30 is its first reading.
      EXPECT_TRUE(page.HasText("30")) << "page " << p;
    }
    if (page.HasText("修正后测区")) {
      EXPECT_TRUE(page.HasText("强度换算值")) << "page " << p;
    }
    if (page.HasText("强度换算平均值：25.0 MPa")) {
      EXPECT_TRUE(page.HasText("构件强度推定值：22.5 MPa")) << "page " << p;
    }
  }
  EXPECT_EQ(calibrationTables, static_cast<int>(job.members.size()));
}

}  // namespace
}  // namespace korvane
