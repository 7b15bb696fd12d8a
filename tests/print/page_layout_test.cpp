// Page counts, row slots and the refusal of configurations that leave no room for a row.

#include <gtest/gtest.h>

#include <algorithm>
#include <random>

#include "print/page_composer.h"
#include "print/page_geometry.h"
#include "print/print_test_support.h"
#include "records/gbk_text.h"

namespace korvane {
namespace {

using test::DefaultJob;
using test::DrawPage;
using test::SampleMember;
using test::TextsBetween;

PageComposer Compose(PrintJob job) {
  auto composer = PageComposer::Create(std::move(job));
  EXPECT_TRUE(composer.ok()) << composer.error();
  return std::move(composer).value();
}

// Only the record table, no summary: a member's pages hold its header lines and areas.
PrintJob RecordOnlyJob(int memberFields) {
  PrintJob job = DefaultJob();
  job.config.printSummary = 0;
  job.config.printCalcTable = 0;
  job.config.printCalibration = 0;
  job.config.memberFieldCount = static_cast<uint8_t>(memberFields);
  for (int i = 0; i < memberFields; ++i) job.config.memberFields[i] = static_cast<uint8_t>(i);
  job.members = {SampleMember("梁1", 10)};
  return job;
}

TEST(PageGeometry, DefaultsOnA4AtTenUnitsPerMillimetre) {
  PrintJob job = DefaultJob();
  EXPECT_DOUBLE_EQ(PxPerMm(job.device), 10.0);
  PageFrame f = MarginFrame(job.config, job.device);
  EXPECT_EQ(f.left, 0);
  EXPECT_EQ(f.top, 130);  // gutter 5 mm on the top edge, then the top margin of 8 mm
  EXPECT_EQ(f.right, 2100);
  EXPECT_EQ(f.bottom, 2770);
  EXPECT_EQ(RowsPerPage(job.config, job.device), 32);  // (297 - 8 - 20 - 8) / 8

  job.config.gutterPosition = 1;
  job.config.marginLeft = 10;
  job.config.marginRight = 7;
  f = MarginFrame(job.config, job.device);
  EXPECT_EQ(f.left, 150);
  EXPECT_EQ(f.top, 80);
  EXPECT_EQ(f.right, 2030);
}

TEST(PageGeometry, PrinterFontKeepsThePointSizeChosenOnScreen) {
  DeviceMetrics d = test::TenPerMmDevice();
  LogFont font{};
  font.height = -16;  // 12 points on a 96-dpi screen
  font.weight = 700;
  std::memcpy(font.faceName, "SimSun", 6);
  FontSpec fontSpec = PrinterFont(font, d);
  EXPECT_EQ(fontSpec.height, -42);  // 12 * 254 / 72 = 42.33
  EXPECT_EQ(fontSpec.weight, 700);
  EXPECT_EQ(fontSpec.face, "SimSun");
  font.height = 20;  // a cell height stays positive
  EXPECT_EQ(PrinterFont(font, d).height, 53);  // 15 * 254 / 72 = 52.9
  EXPECT_EQ(TitleFont(font, d).height, 64);    // 18 points, bold
  EXPECT_EQ(TitleFont(font, d).weight, 700);
}

TEST(PageLayout, HeaderLinesAreHalfTheMemberFieldsRoundedUp) {
  for (auto [fields, lines] : {std::pair{4, 2}, {5, 3}, {0, 0}, {18, 9}}) {
    PageComposer composer = Compose(RecordOnlyJob(fields));
    EXPECT_EQ(composer.MemberRowTotal(0), lines + 11) << fields << " fields";
  }
  // Five fields: the third line shows only the fifth field (测区数 of code 4).
  PageComposer composer = Compose(RecordOnlyJob(5));
  RecordingCanvas page = DrawPage(composer, 1);
  auto third = TextsBetween(page, 210 + 160 - 10, 210 + 240 - 10);  // the heading below starts higher
  EXPECT_EQ(third, (std::vector<std::string>{"测区数", "10"}));
}

TEST(PageLayout, TwentyEightRowsOverTwoPagesOfTwentyFive) {
  PrintJob job = DefaultJob();
  job.config.printSummary = 0;
  job.config.printCalibration = 0;
  job.config.marginBottom = 81;  // (297 - 8 - 81 - 8) / 8 = 25 rows
  job.config.memberFieldCount = 3;
  job.config.memberFields[0] = 0;
  job.config.memberFields[1] = 1;
  job.config.memberFields[2] = 4;
  job.members = {SampleMember("柱1", 10)};
  job.members[0].areaStrength[9] = 31.4f;
  PageComposer composer = Compose(job);
  EXPECT_EQ(composer.rowsPerPage(), 25);
  EXPECT_EQ(composer.MemberRowTotal(0), 28);  // 2 + 11 + 15
  ASSERT_EQ(composer.PageCount(), 2);

  // Page 2: the member's name and the calculation table's three heading lines in slots 0-3,
  // then rows 26-28, the calculation rows of areas 8, 9 and 10, in slots 4-6.
  RecordingCanvas page = DrawPage(composer, 2);
  const int top = 210;
  EXPECT_EQ(TextsBetween(page, top, top + 80), (std::vector<std::string>{"构件名称", "柱1（续）"}));
  EXPECT_EQ(TextsBetween(page, top + 80, top + 160).at(1), "测区平均");
  for (int slot = 4; slot < 7; ++slot) {
    auto texts = TextsBetween(page, top + 80 * slot, top + 80 * (slot + 1));
    ASSERT_EQ(texts.size(), 10u) << "slot " << slot;
    EXPECT_EQ(texts[0], std::to_string(4 + slot));
  }
  EXPECT_EQ(TextsBetween(page, top + 560, 2160), std::vector<std::string>{});  // down to the frame bottom
  EXPECT_EQ(TextsBetween(page, top + 480, top + 560).back(), "31.4");
}

// The lowest text y of a page with this text, or -1.
int FirstY(const RecordingCanvas& page, const std::string& text) {
  int y = -1;
  for (const auto& c : page.Texts()) {
    if (c.text == text && (y < 0 || c.y1 < y)) y = c.y1;
  }
  return y;
}

TEST(PageLayout, ContinuationPagesOfALongMemberRepeatItsNameAndTheHeadings) {
  for (int format : {0, 1}) {  // the standard and the customer layout
    PrintJob job = test::NewInstallationJob();
    job.config.printFormat = static_cast<uint8_t>(format);
    job.config.printSummary = 0;
    job.members = {SampleMember("柱71", 71)};
    PageComposer composer = Compose(job);
    const int pages = composer.PageCount();
    ASSERT_GE(pages, 3) << format;
    for (int page = 1; page <= pages; ++page) {
      RecordingCanvas canvas = DrawPage(composer, page);
      EXPECT_TRUE(canvas.HasText("第" + std::to_string(page) + "页 共" + std::to_string(pages) + "页"));
      if (page > 1) {
        EXPECT_TRUE(canvas.HasText("柱71（续）")) << format << " page " << page;
      }
      // A page with rows of the record table (the first reading, 30, stands in each) shows
      // that table's heading ("测区" and the sixteen reading numbers) above them; a page
      // with rows of the calculation table (its corrections, 0.0) shows its heading ("测区平均").
      const int readings = FirstY(canvas, "30");
      if (readings >= 0) {
        EXPECT_GE(FirstY(canvas, "16"), 0) << format << " page " << page;
        EXPECT_LT(FirstY(canvas, "16"), readings) << format << " page " << page;
      }
      const int means = format == 0 ? FirstY(canvas, "0.0") : -1;
      if (means >= 0) {
        EXPECT_GE(FirstY(canvas, "测区平均"), 0) << "page " << page;
        EXPECT_LT(FirstY(canvas, "测区平均"), means) << "page " << page;
      }
    }
  }
}

TEST(PageLayout, RowTextsAreCentredInTheirSlot) {
  PageComposer composer = Compose(RecordOnlyJob(0));
  RecordingCanvas page = DrawPage(composer, 1);
  // Slot 1 (first area row): middle at 210 + 120, less half the font height 42.
  const CanvasCall* area = nullptr;
  for (const auto& c : page.calls)
    if (c.kind == CanvasCall::Kind::Text && c.text == "1" && c.y1 > 210 + 80) { area = &c; break; }
  ASSERT_NE(area, nullptr);
  EXPECT_EQ(area->y1, 210 + 120 - 21);
  // Centred on unit 1 of 30: 2100 * 1 / 30 = 70, less one byte of half the height.
  EXPECT_EQ(area->x1, 70 - 42 / 4);
  // The slot's bottom rule runs across the frame.
  std::vector<CanvasCall> lines = page.Lines();
  EXPECT_NE(std::find(lines.begin(), lines.end(),
                      CanvasCall{CanvasCall::Kind::Line, 0, 370, 2100, 370, {}, {}}),
            lines.end());
}

TEST(PageLayout, MembersStartOnNewPagesAfterTheSummary) {
  PrintJob job = DefaultJob();
  job.members = {SampleMember("A", 10), SampleMember("B", 30), SampleMember("C", 3)};
  PageComposer composer = Compose(job);
  // 32 rows a page; 0 header lines: 11 + 15 = 26 rows, 31 + 35 = 66 rows, 4 + 8 = 12 rows.
  EXPECT_EQ(composer.summaryPageCount(), 1);
  EXPECT_EQ(composer.PageCount(), 1 + 1 + 3 + 1);
  EXPECT_TRUE(DrawPage(composer, 1).HasText("换算强度平"));
  EXPECT_TRUE(DrawPage(composer, 3).HasText("碳化1"));     // B, first page: record heading
  EXPECT_FALSE(DrawPage(composer, 4).HasText("碳化1"));    // B, second page: calculation
  EXPECT_TRUE(DrawPage(composer, 4).HasText("测区平均"));
  EXPECT_TRUE(DrawPage(composer, 6).HasText("强度换算平均值：25.0 MPa"));
}

TEST(PageLayout, NoTablesGiveOneEmptyPage) {
  PrintJob job = DefaultJob();
  job.config.printSummary = 0;
  job.config.printRecordTable = 0;
  job.config.printCalcTable = 0;
  job.config.memberFieldCount = 4;
  job.members = {SampleMember("A", 10)};
  PageComposer composer = Compose(job);
  EXPECT_EQ(composer.PageCount(), 1);
  EXPECT_TRUE(DrawPage(composer, 1).calls.empty());
}

TEST(PageLayout, CalibrationAloneFollowsTheHeaderLinesWithAnEmptyRow) {
  PrintJob job = RecordOnlyJob(2);
  job.config.printRecordTable = 0;
  job.config.printCalibration = 1;
  job.members[0].calibBeforeReadings[1][0] = 79;
  job.members[0].calibBeforeMeans[1] = 81;  // printed as stored
  PageComposer composer = Compose(job);
  EXPECT_EQ(composer.MemberRowTotal(0), 1 + 8);
  RecordingCanvas page = DrawPage(composer, 1);
  EXPECT_TRUE(TextsBetween(page, 290, 370).empty());  // row 2: the empty row
  EXPECT_EQ(TextsBetween(page, 370, 450), (std::vector<std::string>{"附：率定表"}));
  EXPECT_EQ(TextsBetween(page, 690, 770),
            (std::vector<std::string>{"90", "79", "0", "0", "81", "0", "0", "0", "0"}));
}

TEST(PageLayout, RecordTableOffStartsTheCalculationAfterTheHeaderLines) {
  PrintJob job = RecordOnlyJob(4);
  job.config.printRecordTable = 0;
  job.config.printCalcTable = 1;
  PageComposer composer = Compose(job);
  EXPECT_EQ(composer.MemberRowTotal(0), 2 + 15);
  RecordingCanvas page = DrawPage(composer, 1);
  EXPECT_EQ(TextsBetween(page, 370, 450).front(), "强度换算平均值：25.0 MPa");
}

TEST(PageLayout, SameJobDrawsTheSameCalls) {
  PrintJob job = DefaultJob();
  job.members = {SampleMember("A", 12), SampleMember("B", 20)};
  PageComposer composer = Compose(job);
  for (int p = composer.PageCount(); p >= 1; --p) {
    EXPECT_EQ(DrawPage(composer, p).calls, DrawPage(composer, p).calls);
  }
  EXPECT_TRUE(DrawPage(composer, 0).calls.empty());
  EXPECT_TRUE(DrawPage(composer, composer.PageCount() + 1).calls.empty());
}

struct Refusal {
  const char* what;
  void (*setup)(PrintConfig&);
  const char* setting;
};

TEST(PageLayout, ImpossibleConfigurationsAreRefusedNamingTheSetting) {
  const Refusal cases[] = {
      {"empty configuration", [](PrintConfig& c) { c = PrintConfig{}; }, "表格行高"},
      {"negative row height", [](PrintConfig& c) { c.rowHeight = -3; }, "表格行高"},
      {"margins larger than the page", [](PrintConfig& c) { c.marginBottom = 400; }, "页边距"},
      {"row taller than the page", [](PrintConfig& c) { c.rowHeight = 300; }, "表格行高"},
      {"margin beyond any paper", [](PrintConfig& c) { c.marginLeft = 2000000000; }, "左边距"},
      {"font beyond any size", [](PrintConfig& c) { c.tableHeaderFont.height = -5000000; }, "表头字体"},
      {"customer title band", [](PrintConfig& c) {
         c.printFormat = 1;
         c.marginBottom = 260;  // 297 - 8 - 260 - 8 = 21 mm: one row, none after the title band
       }, "标题栏"},
      {"summary continuation pages", [](PrintConfig& c) {
         c.rowHeight = 100;  // two rows a page: no member fits below a repeated heading
       }, "汇总表"},
  };
  for (const auto& r : cases) {
    PrintJob job = DefaultJob();
    r.setup(job.config);
    job.members = {SampleMember("A", 10), SampleMember("B", 10)};
    auto composer = PageComposer::Create(job);
    ASSERT_FALSE(composer.ok()) << r.what;
    EXPECT_NE(composer.error().find(r.setting), std::string::npos) << r.what << ": " << composer.error();
  }
}

}  // namespace
}  // namespace korvane

namespace korvane {
namespace {

// Print configurations of random bytes (a damaged prtcfg.cfg): every job is either refused
// or composes pages that all draw.
TEST(PageLayout, RandomConfigurationsAreRefusedOrDrawn) {
  std::mt19937 rng(20261213);
  int drawn = 0;
  for (int round = 0; round < 300; ++round) {
    PrintJob job = DefaultJob();
    auto* bytes = reinterpret_cast<unsigned char*>(&job.config);
    for (std::size_t i = 0; i < 786; ++i) bytes[i] = static_cast<unsigned char>(rng());
    if (round % 2) {  // plausible lengths, random everything else
      job.config.rowHeight = static_cast<int32_t>(rng() % 12);
      for (int32_t* mm : {&job.config.marginTop, &job.config.marginBottom, &job.config.marginLeft,
                          &job.config.marginRight, &job.config.gutter, &job.config.headerHeight,
                          &job.config.footerHeight}) {
        *mm = static_cast<int32_t>(rng() % 60) - 10;
      }
      for (LogFont* f : {&job.config.bodyFont, &job.config.headerFooterFont, &job.config.tableHeaderFont}) {
        f->height = static_cast<int32_t>(rng() % 80) - 40;
      }
    }
    MemberRecord m = SampleMember("随机", kMaxAreas);
    m.areaCount = static_cast<uint8_t>(rng());  // counts past the readings block print 71 areas
    job.members = {m, SampleMember("B", 3)};
    auto composer = PageComposer::Create(job);
    if (!composer) {
      EXPECT_FALSE(composer.error().empty());
      continue;
    }
    ASSERT_GE(composer->PageCount(), 1);
    ASSERT_LT(composer->PageCount(), 1000);
    for (int p = 1; p <= composer->PageCount(); ++p) DrawPage(*composer, p);
    ++drawn;
  }
  EXPECT_GT(drawn, 50);
}

}  // namespace
}  // namespace korvane
