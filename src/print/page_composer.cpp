/*
 * Splits a print job into pages and draws each one. Create checks the settings, works out how many
 * rows fit on a page, and lists every page as a PageRef. Summary pages come first, then each
 * member's row range as cut by PageStarts. PageStarts cuts at page capacity, keeps grouped runs
 * together, and reserves lead slots that repeat the member name and table heading. DrawPage later
 * reads one PageRef and maps each member row to a slot through the same StandardRows or
 * CustomerRows arithmetic, so the layout structs and the draw loops must stay in step.
 */
#include "print/page_composer.h"

#include "print/page_seal.h"

#include <algorithm>
#include <array>
#include <string>

#include "calc/carbonation.h"
#include "calc/batch_evaluation.h"
#include "print/header_fields.h"
#include "print/member_chart_drawing.h"
#include "print/member_tables.h"
#include "print/page_context.h"
#include "print/page_seal.h"
#include "print/print_texts.h"
#include "records/gbk_text.h"
#include "records/name_lists.h"
#include "settings/member_chart_setting.h"
#include "settings/print_config_view.h"

namespace korvane {
namespace {

// Height of the customer title band. RowsPerPage subtracts it from the page, and DrawCustomerPage
// moves frame.top down by it, so both places must use the same value.
constexpr int kTitleBandMm = 18;
constexpr int32_t kMaxLengthMm = 1000;
constexpr int32_t kMaxFontHeight = 1000;  // screen pixels, about 750 points
constexpr std::string_view kCustomerTitle = "回弹法检测混凝土抗压强度原始记录";

// Only the value 1 counts as on; any other nonzero byte reads as off.
bool On(uint8_t flag) { return flag == 1; }

// Rows of a member in the standard layout, numbered from 1.
struct StandardRows {
  int H = 0;  // header lines
  int N = 0;  // areas
  int chart = 0;  // rows of the strength chart under the calculation table
  bool record = false, calc = false, calibration = false;
  // Each helper returns the last row of a block, counted cumulatively. For example, H=3, N=10 with
  // every table and a 4-row chart gives R=14 (heading plus 10 areas), C=29 (2 result lines, 3
  // heading lines, 10 areas), G=33 and total=41.
  int R() const { return H + (record ? N + 1 : 0); }
  int C() const { return R() + (calc ? N + 5 : 0); }
  int G() const { return C() + chart; }
  int total() const { return G() + (calibration ? 8 : 0); }
  bool anyTable() const { return record || calc || calibration || chart > 0; }
};

StandardRows StandardRowsOf(const PrintConfig& c, const MemberRecord& m, int chartRows) {
  StandardRows rows;
  // Each header line holds two fields, so 5 field codes give (5+1)/2 = 3 lines.
  rows.H = static_cast<int>((MemberFieldCodes(c).size() + 1) / 2);
  rows.N = PrintedAreaCount(m);
  rows.record = On(c.printRecordTable);
  rows.calc = On(c.printCalcTable);
  rows.calibration = On(c.printCalibration);
  rows.chart = chartRows;
  return rows;
}

// Rows of a member in the customer layout; with the record table off the calibration table
// starts with its title (C = -1, so row 1 is calibration row 2).
struct CustomerRows {
  int N = 0;
  bool record = false, calibration = false;
  // The record block is 2 project lines, 4 info lines, a heading, N areas and 2 result lines, so
  // calibration row k sits at row C()+k.
  int C() const { return record ? N + 9 : -1; }
  int total() const { return (record ? N + 9 : 0) + (calibration ? 8 : 0); }
};

CustomerRows CustomerRowsOf(const PrintConfig& c, const MemberRecord& m) {
  return {PrintedAreaCount(m), On(c.printRecordTable), On(c.printCalibration)};
}

// Rows that belong together: a table's heading with its first row, the header lines, the
// calibration table. Such a run starts a new page rather than being split, unless it is
// longer than a page.
struct KeptTogether {
  int first;
  int length;
};

// The record group is its heading plus its first area, and the calculation group is 2 result
// lines, 3 heading lines and the first area. Both are clipped when there are fewer areas.
std::vector<KeptTogether> StandardGroups(const StandardRows& rows) {
  std::vector<KeptTogether> groups;
  if (rows.H > 0) groups.push_back({1, rows.H});
  if (rows.record) groups.push_back({rows.H + 1, std::min(2, rows.N + 1)});
  if (rows.calc) groups.push_back({rows.R() + 1, std::min(6, rows.N + 5)});
  if (rows.chart > 0) groups.push_back({rows.C() + 1, rows.chart});  // never split
  if (rows.calibration) groups.push_back({rows.G() + 1, 8});
  return groups;
}

// Group first/length pairs use the same 1-based row numbers as CustomerRows.
std::vector<KeptTogether> CustomerGroups(const CustomerRows& rows) {
  std::vector<KeptTogether> groups;
  if (rows.record) {
    groups.push_back({1, std::min(8, rows.N + 7)});        // project, member, heading, first area
    groups.push_back({rows.N + 7, 3});                     // last area and the result lines
  }
  // With the record table off, rows start at calibration row 2, so only 7 rows remain to keep
  // together.
  if (rows.calibration) groups.push_back({rows.record ? rows.C() + 1 : 1, rows.record ? 8 : 7});
  return groups;
}

// What a continuation page starting at row r repeats above its rows: one slot for the
// member's name, and the heading of the table whose area rows it continues (one slot for the
// record table, three for the calculation table); a page that starts with the chart, titled
// with the name, repeats nothing.
int StandardLead(const StandardRows& rows, int r) {
  // The chart names the member in its own title.
  if (r <= 1 || (rows.chart > 0 && r > rows.C() && r <= rows.G())) return 0;
  // Lead counts the name slot plus any heading slots. Record area rows repeat 1 heading line (2
  // slots in all); calculation area rows, from R()+6, repeat 3 heading lines (4 slots).
  if (rows.record && r >= rows.H + 2 && r <= rows.R()) return 2;
  if (rows.calc && r >= rows.R() + 6 && r <= rows.C()) return 4;
  return 1;
}

// Rows 8..N+7 are the customer area rows; a page continuing them repeats the name and the
// single-line heading.
int CustomerLead(const CustomerRows& rows, int r) {
  if (r <= 1) return 0;
  return rows.record && r >= 8 && r <= rows.N + 7 ? 2 : 1;
}

// first is the page's first member row; lead is the slots drawn above it.
struct PageSpan {
  int first;
  int lead;
};

// The first row of each page for rows 1 … total, perPage slots a page at most, and the
// slots each page repeats first (leadAt); a page too short for them repeats nothing.
template <typename Lead>
std::vector<PageSpan> PageStarts(int total, int perPage, const std::vector<KeptTogether>& groups, Lead leadAt) {
  // Returns an empty list for zero rows, so a member with nothing printed gets no pages.
  std::vector<PageSpan> starts;
  if (total <= 0) return starts;
  auto lead = [&](int r) {
    const int n = leadAt(r);
    // A lead that would fill the whole page is dropped, so every page keeps at least one slot for
    // rows.
    return n < perPage ? n : 0;
  };
  int pageStart = 1;
  // Rows 1 always starts a page with no lead, because both lead functions return 0 for r <= 1.
  int room = perPage - lead(1);
  starts.push_back({1, lead(1)});
  for (int r = 1; r <= total; ++r) {
    // Break when the rows already placed reach this page's room.
    bool breakHere = r - pageStart >= room;
    for (const KeptTogether& g : groups) {
      const int length = std::min(g.length, total - g.first + 1);
      // A group starting here moves to a new page only if it would overflow the current one and
      // fits whole on a fresh page after that page's lead. Longer groups are split by the plain
      // room check. Example: perPage=20, H=3, N=10, record and calculation tables only: the
      // calculation group (rows 15..20) fits, row 21 breaks with lead 4, and page 2 holds rows
      // 21..29.
      if (g.first == r && r != pageStart && length <= perPage - lead(r) && r - pageStart + length > room) {
        breakHere = true;
      }
    }
    if (breakHere) {
      pageStart = r;
      room = perPage - lead(r);
      starts.push_back({r, lead(r)});
    }
  }
  return starts;
}

// -1 marks a value with no result; it prints as "---".
std::string SummaryMissing(float value, const char* format) {
  return value == -1.0f ? std::string("---") : Format(format, value);
}

}  // namespace

// Each check runs before any arithmetic that uses the value. Lengths and font heights are bounded
// first, and rowHeight must be positive because it later divides the chart height.
Result<PageComposer> PageComposer::Create(PrintJob job) {
  const PrintConfig& c = job.config;
  if (job.device.heightMm <= 0 || job.device.heightPx <= 0 || job.device.widthPx <= 0) {
    return Error{"打印机没有报告纸张大小，无法打印。"};
  }
  // Values far beyond any paper (a damaged file) would overflow the device arithmetic.
  const std::pair<const char*, int32_t> lengths[] = {
      {"上边距", c.marginTop},     {"下边距", c.marginBottom}, {"左边距", c.marginLeft},
      {"右边距", c.marginRight},   {"装订线", c.gutter},       {"页眉高度", c.headerHeight},
      {"页脚高度", c.footerHeight}, {"表格行高", c.rowHeight}};
  for (const auto& [name, mm] : lengths) {
    if (mm < -kMaxLengthMm || mm > kMaxLengthMm) {
      return Error{std::string("“") + name + "”为" + std::to_string(mm) +
                   "毫米，远超纸张尺寸，无法排版：请在“打印设置”中修改。"};
    }
  }
  const std::pair<const char*, const LogFont*> fonts[] = {
      {"正文字体", &c.bodyFont}, {"页眉页脚字体", &c.headerFooterFont}, {"表头字体", &c.tableHeaderFont}};
  for (const auto& [name, font] : fonts) {
    if (font->height < -kMaxFontHeight || font->height > kMaxFontHeight) {
      return Error{std::string("“") + name + "”的字号过大，无法排版：请在“打印设置”中重新选择字体。"};
    }
  }
  if (c.rowHeight <= 0) {
    return Error{"表格行高为" + std::to_string(c.rowHeight) +
                 "毫米，无法排版：请在“打印设置”的“常规”页把“表格行高”设为大于0的值。"};
  }
  PageComposer composer(std::move(job));
  const PrintJob& j = composer.job_;
  const bool customer = composer.customer();
  // The customer layout gives up the title band on every page.
  composer.rowsPerPage_ = RowsPerPage(c, j.device, customer ? kTitleBandMm : 0);
  if (composer.rowsPerPage_ < 1) {
    return Error{std::string("页面放不下一行表格：请在“打印设置”中减小页边距、") +
                 (customer ? "页眉页脚高度（此格式另需18毫米标题栏）" : "页眉页脚高度") +
                 "或“表格行高”。"};
  }
  const int rpp = composer.rowsPerPage_;
  if (!customer && PrintsMemberChart(c)) {
    // The chart is drawn over whole rows and kept on one page, smaller when a page is shorter.
    composer.chartRows_ = std::min(rpp, (kPrintedChartMm + c.rowHeight - 1) / c.rowHeight);
  }
  const int n = static_cast<int>(j.members.size());

  if (!customer && On(c.printSummary)) {
    composer.firstSummaryRows_ = FirstSummaryRows(c, j.device);
    const int first = std::max(0, composer.firstSummaryRows_);
    // Continuation summary pages spend 2 slots on the column headings, so they list rpp-2 members.
    if (n > first && rpp - 2 < 1) {
      return Error{"汇总表的续页放不下一个构件：请在“打印设置”中减小页边距、页眉页脚高度或“表格行高”。"};
    }
    int pages = 1;
    // Members beyond the first page are rounded up into pages. For example, n=50, first=20, rpp=27
    // gives 1 + ceil(30/25) = 3 pages.
    if (n > first) pages += (n - first + (rpp - 2) - 1) / (rpp - 2);
    composer.summaryPages_ = pages;
    // member -1 with pageIndex k marks summary page k.
    for (int k = 0; k < pages; ++k) composer.pages_.push_back({-1, k});
  }
  for (int i = 0; i < n; ++i) {
    int total = 0;
    std::vector<PageSpan> starts;
    if (customer) {
      const CustomerRows rows = CustomerRowsOf(c, j.members[i]);
      total = rows.total();
      starts = PageStarts(total, rpp, CustomerGroups(rows), [&](int r) { return CustomerLead(rows, r); });
    } else {
      const StandardRows rows = StandardRowsOf(c, j.members[i], composer.chartRows_);
      // A member with no table printed gets total 0 and so no pages at all.
      total = rows.anyTable() ? rows.total() : 0;
      starts = PageStarts(total, rpp, StandardGroups(rows), [&](int r) { return StandardLead(rows, r); });
    }
    for (std::size_t q = 0; q < starts.size(); ++q) {
      // Each page ends one row before the next page starts; the last page ends at total.
      const int last = q + 1 < starts.size() ? starts[q + 1].first - 1 : total;
      composer.pages_.push_back({i, static_cast<int>(q), starts[q].first, last, starts[q].lead});
    }
  }
  // Keeps PageCount at least 1. The page {-1,-1} draws no body and only the seal with no members.
  if (composer.pages_.empty()) composer.pages_.push_back({-1, -1});
  return composer;
}

// Uses the same row arithmetic as Create, so it matches the pages built there.
int PageComposer::MemberRowTotal(int member) const {
  const MemberRecord& m = job_.members.at(member);
  if (customer()) return CustomerRowsOf(job_.config, m).total();
  StandardRows rows = StandardRowsOf(job_.config, m, chartRows_);
  return rows.anyTable() ? rows.total() : 0;
}

void PageComposer::DrawPage(int page, Canvas& canvas) const {
  if (page < 1 || page > PageCount()) return;
  const PageRef& ref = pages_[page - 1];
  std::vector<const MemberRecord*> covered;
  if (ref.member >= 0) {
    if (customer()) {
      DrawCustomerPage(page, ref, canvas);
    } else {
      DrawMemberPage(page, ref, canvas);
    }
    covered.push_back(&job_.members[ref.member]);
  } else if (ref.pageIndex >= 0) {
    DrawSummaryPage(page, ref.pageIndex, canvas);
    auto [first, count] = SummaryPageMembers(ref.pageIndex);
    for (int i = first; i < first + count; ++i) covered.push_back(&job_.members[i]);
  }
  // The seal covers the members drawn on this page: one member page, or every member listed on a
  // summary page.
  DrawPageSeal(canvas, job_, covered);
}

// Uses the same first/capacity formulas as Create and DrawSummaryPage. The result is clamped, so a
// k past the members gives count 0.
std::pair<int, int> PageComposer::SummaryPageMembers(int k) const {
  const int n = static_cast<int>(job_.members.size());
  int first = k == 0 ? 0 : std::max(0, firstSummaryRows_) + (k - 1) * (rowsPerPage_ - 2);
  int capacity = k == 0 ? std::max(0, firstSummaryRows_) : rowsPerPage_ - 2;
  first = std::min(first, n);
  return {first, std::max(0, std::min(capacity, n - first))};
}

void PageComposer::DrawMemberPage(int page, const PageRef& ref, Canvas& canvas) const {
  PageContext ctx(canvas, job_);
  ctx.DrawPageFrame(page, PageCount(), false);
  canvas.SetFont(ctx.bodyFont);
  ctx.Rule(ctx.top());
  const MemberRecord& m = job_.members[ref.member];
  const StandardRows rows = StandardRowsOf(job_.config, m, chartRows_);
  // Lead slot 0 is the name; slots 1, or 1..3, repeat the record or calculation heading, matching
  // StandardLead's 2 or 4.
  if (ref.lead > 0) {
    DrawContinuationLine(ctx, m, 0);
    if (ref.lead == 2) DrawRecordHeading(ctx, 1, false);
    for (int line = 1; ref.lead == 4 && line <= 3; ++line) DrawCalcHeading(ctx, line, line);
  }
  for (int r = ref.firstRow; r <= ref.lastRow; ++r) {
    // Rows are shifted below the lead slots, so slot s can be drawn straight from row r.
    const int s = r - ref.firstRow + ref.lead;
    if (r <= rows.H) {
      DrawMemberHeaderLine(ctx, m, r, s);
      continue;
    }
    if (rows.record && r <= rows.R()) {
      if (r == rows.H + 1) {
        DrawRecordHeading(ctx, s, false);
      } else {
        // Area indexes are 0-based; row H+2 is area 0.
        DrawRecordAreaRow(ctx, m, r - rows.H - 2, s, false);
      }
      continue;
    }
    if (rows.calc && r <= rows.C()) {
      const int k = r - rows.R();
      if (k <= 2) {
        DrawResultLine(ctx, m, k, s);
      } else if (k <= 5) {
        DrawCalcHeading(ctx, k - 2, s);
      } else {
        DrawCalcAreaRow(ctx, m, k - 6, s);
      }
      continue;
    }
    // The chart is drawn once, at its first row, across all chart slots. Grouping keeps it on one
    // page, and its other rows draw nothing.
    if (rows.chart > 0 && r <= rows.G()) {
      if (r == rows.C() + 1) {
        DrawMemberChart(ctx, MemberChartNumbers(m, kBatchRangeLow, kBatchRangeHigh), ctx.SlotTop(s),
                        ctx.SlotTop(s + rows.chart));
      }
      continue;
    }
    // Calibration row k is r - G(), from 1 to 8.
    if (rows.calibration) DrawCalibrationRow(ctx, m, r - rows.G(), s);
  }
}

void PageComposer::DrawSummaryPage(int page, int k, Canvas& canvas) const {
  PageContext ctx(canvas, job_);
  ctx.DrawPageFrame(page, PageCount(), false);
  const int l = ctx.left();
  const int W = ctx.W();
  const auto codes = CommonFieldCodes(job_.config);
  const int S = static_cast<int>((codes.size() + 1) / 2);

  int headingSlot = 0;
  int capacity = rowsPerPage_ - 2;
  // Page k>0 starts after the first page's members plus k-1 full continuation pages, as in
  // SummaryPageMembers.
  int firstMember = std::max(0, firstSummaryRows_) + (k - 1) * (rowsPerPage_ - 2);
  if (k == 0) {
    canvas.SetFont(ctx.tableHeaderFont);
    for (int i = 0; i <= S; ++i) ctx.Rule(ctx.SlotTop(i));
    // Column edges for two label/value pairs: each label takes W/8 and its value the rest of its
    // half.
    for (int x : {l, l + W / 8, l + W / 2, l + W / 2 + W / 8, ctx.right()}) {
      ctx.Line(x, ctx.SlotTop(0), x, ctx.SlotTop(S));
    }
    for (std::size_t i = 0; i < codes.size(); ++i) {
      const int line = static_cast<int>(i / 2);
      const int x0 = l + static_cast<int>(i % 2) * W / 2;
      ctx.CellText(x0, x0 + W / 8, line, CommonFieldLabel(codes[i]), ctx.tableHeaderFont);
      ctx.CellText(x0 + W / 8, x0 + W / 2, line, CommonFieldValue(codes[i], job_), ctx.tableHeaderFont);
    }
    headingSlot = S;
    capacity = std::max(0, firstSummaryRows_);
    firstMember = 0;
  }

  canvas.SetFont(ctx.bodyFont);
  if (k > 0) ctx.Rule(ctx.top());
  const int gridTop = ctx.SlotTop(headingSlot);
  // The grid spans 2 heading lines plus capacity member rows, whether or not that many members
  // remain.
  const int gridBottom = ctx.SlotTop(headingSlot + 2 + capacity);
  for (int j = 0; j <= 8; ++j) ctx.Line(l + W * j / 8, gridTop, l + W * j / 8, gridBottom);
  for (int i = 0; i <= capacity; ++i) ctx.Rule(ctx.SlotTop(headingSlot + 2 + i));

  // Each heading is split over two lines, and the halves join into one label per column.
  static constexpr std::array<std::array<const char*, 8>, 2> kHeads = {{
      {"构件名称", "平均碳化", "设计等级", "换算强度平", "换算强度标", "换算强度最", "换算强度最", "推定强度"},
      {"", "", "", "均值MPa", "准差MPa", "小值MPa", "大值MPa", "MPa"},
  }};
  for (int line = 0; line < 2; ++line) {
    const int y = ctx.RowTextY(headingSlot + line, ctx.hb);
    for (int j = 0; j < 8; ++j) ctx.CenteredIn(l + W / 16 + j * W / 8, y, kHeads[line][j], ctx.bodyFont, W / 8);
  }

  const int n = static_cast<int>(job_.members.size());
  for (int i = 0; i < capacity && firstMember + i < n; ++i) {
    const MemberRecord& m = job_.members[firstMember + i];
    // maxStrength10 is in tenths; for example, 356 prints as 35.6. Values up to 99 print as
    // "<10.0".
    std::array<std::string, 8> values = {
        FieldUtf8(m.name),
        SummaryMissing(m.meanCarbonation, "%0.1f"),
        FieldUtf8(m.designGrade),
        SummaryMissing(m.meanStrength, "%0.1f"),
        SummaryMissing(m.stdDev, "%0.2f"),
        StrengthInRange(m.minStrength, "%0.1f"),
        m.maxStrength10 > 99 ? StrengthInRange(m.maxStrength10 / 10.0, "%0.1f") : std::string("<10.0"),
        StrengthInRange(m.estimatedStrength, "%0.1f")};
    // For a member whose strengths are not reportable, every strength column (3..7) shows the same
    // marker.
    if (!StrengthsReportable(m)) {
      for (int j = 3; j < 8; ++j) values[j] = kUnreportedStrength;
    }
    for (int j = 0; j < 8; ++j) {
      ctx.CellText(l + W * j / 8, l + W * (j + 1) / 8, headingSlot + 2 + i, values[j], ctx.bodyFont);
    }
  }
}

namespace {

void DrawProjectLine(PageContext& ctx, int line, int slot) {
  ctx.canvas.SetFont(ctx.tableHeaderFont);
  const int l = ctx.left();
  const int W = ctx.W();
  ctx.Rule(ctx.SlotTop(slot));
  ctx.Rule(ctx.SlotBottom(slot));
  for (int x : {l, l + W / 8, l + W / 2, l + W / 2 + W / 8, ctx.right()}) ctx.SlotRule(x, slot);
  const ProjectInfo& p = ctx.job.project;
  std::array<std::pair<std::string, std::string>, 2> pairs;
  if (line == 1) {
    pairs = {{{"工程名称", FieldUtf8(p.projectName)}, {"检测单位", FieldUtf8(p.testingBody)}}};
  } else {
    pairs = {{{"检测依据", std::string(BasisText(ctx.job.basisIndex))}, {"检验编号", FieldUtf8(p.testNo)}}};
  }
  for (int j = 0; j < 2; ++j) {
    const int x0 = l + j * W / 2;
    ctx.CellText(x0, x0 + W / 8, slot, pairs[j].first, ctx.tableHeaderFont);
    ctx.CellText(x0 + W / 8, x0 + W / 2, slot, pairs[j].second, ctx.tableHeaderFont);
  }
  ctx.canvas.SetFont(ctx.bodyFont);
}

// i runs from 0 to 11, in the order of DrawInfoLine's labels. A negative mean carbonation prints
// "--".
std::string CustomerInfoValue(int i, const MemberRecord& m, const PrintJob& job) {
  switch (i) {
    case 0: return FieldUtf8(m.name);
    case 1: return m.pumped ? "泵送" : "非泵送";
    case 2: return m.meanCarbonation < 0 ? std::string("--") : Format("%0.1f mm", m.meanCarbonation);
    case 3: return FieldUtf8(m.designGrade);
    case 4: return std::string(ListText(kAngles, m.angle));
    case 5: return std::string(ListText(kSurfaces, m.surface));
    case 6: return std::string(m.moisture ? "潮湿 " : "干燥 ") + (m.texture ? "粗糙" : "光洁");
    case 7: return FieldUtf8(m.instrumentModel);
    case 8: return FieldUtf8(m.instrumentNo);
    case 9: return FieldUtf8(job.project.temperature) + "℃";
    case 10: return Format("%d", static_cast<int>(m.areaCount));
    case 11: return FieldUtf8(m.testDate);
    default: return {};
  }
}

void DrawInfoLine(PageContext& ctx, const MemberRecord& m, int row, int slot) {
  static constexpr std::array<const char*, 12> kLabels = {
      "构件名称", "混凝土", "平均碳化", "设计强度", "测试角度", "测试面型",
      "测面情况", "仪器型号", "仪器编号", "环境温度", "测区数",   "测试日期"};
  ctx.canvas.SetFont(ctx.tableHeaderFont);
  const int l = ctx.left();
  const int W = ctx.W();
  ctx.Rule(ctx.SlotTop(slot));
  ctx.Rule(ctx.SlotBottom(slot));
  for (int x : {l, l + W / 8, l + W / 3, l + 11 * W / 24, l + 2 * W / 3, l + 19 * W / 24, ctx.right()}) {
    ctx.SlotRule(x, slot);
  }
  for (int p = 0; p < 3; ++p) {
    // Rows 3..6 hold three fields each, so row 3 gives i=0..2 and row 6 gives i=9..11. Each third
    // of the width is a W/8 label and a 5W/24 value, matching the column edges above.
    const int i = 3 * (row - 3) + p;
    const int x0 = l + p * W / 3;
    ctx.CellText(x0, x0 + W / 8, slot, kLabels[i], ctx.tableHeaderFont);
    ctx.CellText(x0 + W / 8, l + (p + 1) * W / 3, slot, CustomerInfoValue(i, m, ctx.job), ctx.tableHeaderFont);
  }
  ctx.canvas.SetFont(ctx.bodyFont);
}

}  // namespace

void PageComposer::DrawCustomerPage(int page, const PageRef& ref, Canvas& canvas) const {
  PageContext ctx(canvas, job_);
  ctx.DrawPageFrame(page, PageCount(), true);
  const MemberRecord& m = job_.members[ref.member];
  const CustomerRows rows = CustomerRowsOf(job_.config, m);
  if (rows.record) {
    const FontSpec title = TitleFont(job_.config.bodyFont, job_.device);
    canvas.SetFont(title);
    // The title is centred vertically at 9 mm, half the band. Rows then start below the band on
    // every page of the member, first or continuation.
    const int y = static_cast<int>(ctx.top() + 9 * ctx.pxPerMm - title.height / 2.0);
    ctx.Centered(ctx.left() + ctx.W() / 2, y, kCustomerTitle, title.height);
    ctx.frame.top = static_cast<int>(ctx.frame.top + kTitleBandMm * ctx.pxPerMm);
    ctx.Rule(ctx.top());
  }
  canvas.SetFont(ctx.bodyFont);
  if (ref.lead > 0) {
    DrawContinuationLine(ctx, m, 0);
    if (ref.lead == 2) DrawRecordHeading(ctx, 1, true);
  }
  for (int r = ref.firstRow; r <= ref.lastRow; ++r) {
    const int s = r - ref.firstRow + ref.lead;
    // This uses the same numbering as CustomerRows: rows 1–2 are project lines, 3–6 info lines, 7
    // the heading, 8..N+7 areas, then 2 result lines.
    if (rows.record && r <= rows.N + 9) {
      if (r <= 2) {
        DrawProjectLine(ctx, r, s);
      } else if (r <= 6) {
        DrawInfoLine(ctx, m, r, s);
      } else if (r == 7) {
        DrawRecordHeading(ctx, s, true);
      } else if (r <= rows.N + 7) {
        DrawRecordAreaRow(ctx, m, r - 8, s, true);
      } else {
        DrawResultLine(ctx, m, r - rows.N - 7, s);
      }
      continue;
    }
    // rows.C() is -1 without the record table, so row 1 draws calibration row 2.
    if (rows.calibration) DrawCalibrationRow(ctx, m, r - rows.C(), s);
  }
}

}  // namespace korvane
