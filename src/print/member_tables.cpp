/*
 * Draws single rows of a member's printed tables: member header lines, a continuation line, the
 * reading record, the result lines, the calculation table and the calibration table. Each function
 * rules its own slot through PageContext, with SlotRule for verticals and Rule for horizontals,
 * and centres texts in columns derived from the frame width W. The record table uses a 30-unit
 * grid, the calculation table tenths and the calibration table ninths.
 */
#include "print/member_tables.h"

#include <algorithm>
#include <array>
#include <string>

#include "calc/carbonation.h"
#include "print/header_fields.h"
#include "print/print_texts.h"
#include "records/gbk_text.h"
#include "settings/print_config_view.h"

namespace korvane {
namespace {

// Units of the 30-unit record grid where vertical rules stand.
constexpr std::array<int, 24> kRecordRuleUnits = {0,  2,  3,  4,  5,  6,  7,  8,  9,  10, 11, 12,
                                                  13, 14, 15, 16, 17, 18, 20, 22, 24, 26, 28, 30};

// Maps a unit of the 30-unit grid to a device x; with left 100 and W 3000, unit 18 lies at 100 +
// 1800 = 1900.
int Unit(const PageContext& ctx, int u) { return ctx.left() + ctx.W() * u / 30; }

// Rules every record column boundary within the slot, plus the slot's bottom edge but not its top.
void RecordGrid(PageContext& ctx, int slot) {
  for (int u : kRecordRuleUnits) ctx.SlotRule(Unit(ctx, u), slot);
  ctx.Rule(ctx.SlotBottom(slot));
}

// Centre of the record column that ends at endUnit (two units wide from 18 on).
int RecordColumnCentre(const PageContext& ctx, int endUnit) {
  // The area column (units 0..2) and columns ending after unit 18 are two units wide, so they
  // centre one unit back. The others are one unit wide and centre half a unit back; with W 3000,
  // endUnit 5 centres at left + 500 − 50.
  return endUnit > 18 || endUnit == 2 ? ctx.left() + ctx.W() * (endUnit - 1) / 30
                                      : ctx.left() + ctx.W() * endUnit / 30 - ctx.W() / 60;
}

int RecordColumnWidth(const PageContext& ctx, int endUnit) {
  return endUnit > 18 || endUnit == 2 ? ctx.W() * 2 / 30 : ctx.W() / 30;
}

// k counts from 1; k 1 gives left + W/10 − W/20, the middle of the first tenth.
int TenthCentre(const PageContext& ctx, int k) {
  return ctx.left() + ctx.W() * k / 10 - ctx.W() / 20;
}

double Sum(std::initializer_list<float> values) {
  double s = 0;
  for (float v : values) s += v;
  return s;
}

}  // namespace

// Caps the stored area count at kMaxAreas, so a larger count prints only kMaxAreas rows.
int PrintedAreaCount(const MemberRecord& member) {
  return std::min<int>(member.areaCount, kMaxAreas);
}

void DrawMemberHeaderLine(PageContext& ctx, const MemberRecord& m, int line, int slot) {
  ctx.canvas.SetFont(ctx.tableHeaderFont);
  const int W = ctx.W();
  const int l = ctx.left();
  ctx.Rule(ctx.SlotTop(slot));
  ctx.Rule(ctx.SlotBottom(slot));
  for (int x : {l, l + W / 8, l + W / 2, l + W / 2 + W / 8, ctx.right()}) ctx.SlotRule(x, slot);
  auto codes = MemberFieldCodes(ctx.config);
  for (int j = 0; j < 2; ++j) {
    std::size_t index = 2 * (line - 1) + j;
    if (index >= codes.size()) continue;
    int code = codes[index];
    const int x0 = l + j * W / 2;
    ctx.CellText(x0, x0 + W / 8, slot, MemberFieldLabel(code), ctx.tableHeaderFont);
    ctx.CellText(x0 + W / 8, x0 + W / 2, slot, MemberFieldValue(code, m, ctx.job), ctx.tableHeaderFont);
  }
  ctx.canvas.SetFont(ctx.bodyFont);
}

// One row with a label cell and the member's name followed by （续） across the rest of the width.
void DrawContinuationLine(PageContext& ctx, const MemberRecord& m, int slot) {
  ctx.canvas.SetFont(ctx.tableHeaderFont);
  const int l = ctx.left();
  const int W = ctx.W();
  ctx.Rule(ctx.SlotTop(slot));
  ctx.Rule(ctx.SlotBottom(slot));
  for (int x : {l, l + W / 8, ctx.right()}) ctx.SlotRule(x, slot);
  ctx.CellText(l, l + W / 8, slot, "构件名称", ctx.tableHeaderFont);
  ctx.CellText(l + W / 8, ctx.right(), slot, FieldUtf8(m.name) + "（续）", ctx.tableHeaderFont);
  ctx.canvas.SetFont(ctx.bodyFont);
}

void DrawRecordHeading(PageContext& ctx, int slot, bool customer) {
  RecordGrid(ctx, slot);
  const int hb = ctx.hb;
  const int y = ctx.RowTextY(slot, hb);
  const FontSpec& f = ctx.bodyFont;
  ctx.CenteredIn(RecordColumnCentre(ctx, 2), y, "测区", f, RecordColumnWidth(ctx, 2));
  for (int i = 1; i <= 16; ++i) {
    ctx.CenteredIn(RecordColumnCentre(ctx, 2 + i), y, Format("%d", i), f, RecordColumnWidth(ctx, 2 + i));
  }
  // The customer layout heads the six wide columns with carbonation, mean, both corrections,
  // corrected rebound and strength. The other layout shows three carbonation readings, their area
  // value, the mean and strength, with units on a second line where a unit is given.
  if (customer) {
    constexpr std::array<const char*, 6> kHeads = {"碳化", "平均", "角修", "面修", "回弹", "强度"};
    for (int c = 0; c < 6; ++c) {
      ctx.CenteredIn(RecordColumnCentre(ctx, 20 + 2 * c), y, kHeads[c], f, RecordColumnWidth(ctx, 20));
    }
    return;
  }
  struct TwoLine {
    int end;
    const char* label;
    const char* unit;
  };
  // 平均 has no unit, so it is drawn as one centred line instead of two.
  constexpr std::array<TwoLine, 6> kHeads = {{{20, "碳化1", "mm"},
                                              {22, "碳化2", "mm"},
                                              {24, "碳化3", "mm"},
                                              {26, "碳化", "mm"},
                                              {28, "平均", nullptr},
                                              {30, "强度", "MPa"}}};
  for (const auto& h : kHeads) {
    int cx = RecordColumnCentre(ctx, h.end);
    const int width = RecordColumnWidth(ctx, h.end);
    if (h.unit) {
      ctx.TwoLineCell(cx, slot, h.label, h.unit, f, width);
    } else {
      ctx.CenteredIn(cx, y, h.label, f, width);
    }
  }
}

void DrawRecordAreaRow(PageContext& ctx, const MemberRecord& m, int k, int slot, bool customer) {
  RecordGrid(ctx, slot);
  const int hb = ctx.hb;
  const int y = ctx.RowTextY(slot, hb);
  const FontSpec& f = ctx.bodyFont;
  ctx.CenteredIn(RecordColumnCentre(ctx, 2), y, Format("%d", k + 1), f, RecordColumnWidth(ctx, 2));
  // Reading i goes in the one-unit column ending at unit 3 + i; k is 0-based, so the printed area
  // number is k + 1.
  for (int i = 0; i < kReadingsPerArea; ++i) {
    ctx.CenteredIn(RecordColumnCentre(ctx, 3 + i), y, Format("%d", static_cast<int>(m.readings[k][i])), f,
                   RecordColumnWidth(ctx, 3 + i));
  }
  std::array<std::string, 6> values;
  // The fifth customer value adds both corrections to the mean rebound, for example 35.2 − 1.3 +
  // 0.5 = 34.4.
  if (customer) {
    values = {RecordCarbonationText(m.areaCarbonation[k]),
              Format("%0.1f", m.meanRebound[k]),
              Format("%0.1f", m.angleCorrection[k]),
              Format("%0.1f", m.surfaceCorrection[k]),
              Format("%0.1f", Sum({m.meanRebound[k], m.angleCorrection[k], m.surfaceCorrection[k]})),
              StrengthInRange(m.areaStrength[k], "%0.1f")};
  } else {
    values = {RecordCarbonationText(m.carbonationReadings[k][0]),
              RecordCarbonationText(m.carbonationReadings[k][1]),
              RecordCarbonationText(m.carbonationReadings[k][2]),
              RecordCarbonationText(m.areaCarbonation[k]),
              Format("%0.1f", m.meanRebound[k]),
              StrengthInRange(m.areaStrength[k], "%0.1f")};
  }
  for (int c = 0; c < 6; ++c) {
    ctx.CenteredIn(RecordColumnCentre(ctx, 20 + 2 * c), y, values[c], f, RecordColumnWidth(ctx, 20));
  }
}

void DrawResultLine(PageContext& ctx, const MemberRecord& m, int line, int slot) {
  const int l = ctx.left();
  const int W = ctx.W();
  for (int x : {l, l + W / 2, ctx.right()}) ctx.SlotRule(x, slot);
  ctx.Rule(ctx.SlotBottom(slot));
  std::string leftText, rightText;
  if (!StrengthsReportable(m)) {
    leftText = line == 1 ? "强度换算平均值：---" : "强度换算最小值：---";
    rightText = line == 1 ? "强度换算标准差：---" : "构件强度推定值：---";
  } else if (line == 1) {
    leftText = m.meanStrength >= 0 ? Format("强度换算平均值：%0.1f MPa", m.meanStrength)
                                   : std::string("强度换算平均值：---");
    rightText = m.stdDev >= 0 ? Format("强度换算标准差：%0.2f MPa", m.stdDev)
                              : std::string("强度换算标准差：---");
  } else {
    leftText = "强度换算最小值：" + StrengthInRange(m.minStrength, "%0.1f") + " MPa";
    rightText = "构件强度推定值：" + StrengthInRange(m.estimatedStrength, "%0.1f") + " MPa";
  }
  const int y = ctx.RowTextY(slot, ctx.hb);
  ctx.CenteredIn(l + W / 4, y, leftText, ctx.bodyFont, W / 2);
  ctx.CenteredIn(l + 3 * W / 4, y, rightText, ctx.bodyFont, W / 2);
}

namespace {

void CalcGrid(PageContext& ctx, int slot, bool bottomRule) {
  for (int k = 0; k <= 10; ++k) ctx.SlotRule(ctx.left() + ctx.W() * k / 10, slot);
  if (bottomRule) ctx.Rule(ctx.SlotBottom(slot));
}

}  // namespace

void DrawCalcHeading(PageContext& ctx, int line, int slot) {
  static constexpr std::array<std::array<const char*, 10>, 3> kHeads = {{
      {"测区", "测区平均", "角度", "角度修正", "浇筑面", "面修正后", "碳化", "测区强度", "泵送",
       "修正后测区"},
      {"编号", "回弹值", "修正值", "后回弹值", "修正值", "回弹值", "深度", "推算值", "修正值",
       "强度换算值"},
      {" ", " ", " ", " ", " ", " ", "mm", "MPa", "MPa", "MPa"},
  }};
  // Only the third heading line gets a bottom rule, so the three lines read as one block of cells.
  CalcGrid(ctx, slot, line == 3);
  const int y = ctx.RowTextY(slot, ctx.hb);
  for (int k = 1; k <= 10; ++k) {
    // line runs 1..3 and picks a row of kHeads; the blank entries of the third row leave unitless
    // columns empty.
    ctx.CenteredIn(TenthCentre(ctx, k), y, kHeads[line - 1][k - 1], ctx.bodyFont, ctx.W() / 10);
  }
}

void DrawCalcAreaRow(PageContext& ctx, const MemberRecord& m, int k, int slot) {
  CalcGrid(ctx, slot, true);
  // The angle-corrected and fully corrected rebounds are derived from the stored mean and
  // corrections rather than stored themselves.
  const double angled = Sum({m.meanRebound[k], m.angleCorrection[k]});
  const double surfaced = Sum({m.meanRebound[k], m.angleCorrection[k], m.surfaceCorrection[k]});
  // Carbonation is printed at 0.25 times the stored area value (a stored 6 prints 1.5), and as --
  // when negative.
  const std::array<std::string, 10> values = {
      Format("%d", k + 1),
      Format("%0.1f", m.meanRebound[k]),
      Format("%0.1f", m.angleCorrection[k]),
      Format("%0.1f", angled),
      Format("%0.1f", m.surfaceCorrection[k]),
      Format("%0.1f", surfaced),
      m.areaCarbonation[k] >= 0 ? Format("%0.1f", m.areaCarbonation[k] * 0.25) : std::string("--"),
      StrengthInRange(m.convertedStrength[k], "%0.1f"),
      Format("%0.1f", m.pumpedCorrection[k]),
      StrengthInRange(m.areaStrength[k], "%0.1f")};
  const int y = ctx.RowTextY(slot, ctx.hb);
  for (int c = 1; c <= 10; ++c) ctx.CenteredIn(TenthCentre(ctx, c), y, values[c - 1], ctx.bodyFont, ctx.W() / 10);
}

// k selects the row of the calibration block: 2 is the caption, 3 the before and after heading of
// four ninths each, 4 the column heads, and 5 to 8 the readings; any other k draws nothing.
void DrawCalibrationRow(PageContext& ctx, const MemberRecord& m, int k, int slot) {
  const int l = ctx.left();
  const int W = ctx.W();
  const int hb = ctx.hb;
  const int y = ctx.RowTextY(slot, hb);
  if (k == 2) {
    ctx.Text(l, y, "附：率定表");
    ctx.Rule(ctx.SlotBottom(slot));
  } else if (k == 3) {
    for (int x : {l, l + W / 9, l + 5 * W / 9, ctx.right()}) ctx.SlotRule(x, slot);
    ctx.Rule(ctx.SlotBottom(slot));
    ctx.CenteredIn(l + 3 * W / 9, y, "使用前", ctx.bodyFont, 4 * W / 9);
    ctx.CenteredIn(l + 7 * W / 9, y, "使用后", ctx.bodyFont, 4 * W / 9);
  } else if (k >= 4 && k <= 8) {
    // Nine equal columns: angle, then three readings and their mean before use, then three
    // readings and their mean after use.
    for (int j = 0; j <= 8; ++j) ctx.SlotRule(l + W * j / 9, slot);
    ctx.SlotRule(ctx.right(), slot);
    ctx.Rule(ctx.SlotBottom(slot));
    std::array<std::string, 9> cells;
    if (k == 4) {
      cells = {"角度", "1", "2", "3", "平均", "1", "2", "3", "平均"};
    } else {
      // d = k − 5 indexes the readings and gives the angle 90·d, so k 5 prints 0 and k 8 prints
      // 270.
      const int d = k - 5;
      cells[0] = Format("%d", 90 * d);
      for (int i = 0; i < 3; ++i) {
        cells[1 + i] = Format("%d", static_cast<int>(m.calibBeforeReadings[d][i]));
        cells[5 + i] = Format("%d", static_cast<int>(m.calibAfterReadings[d][i]));
      }
      cells[4] = Format("%d", static_cast<int>(m.calibBeforeMeans[d]));
      cells[8] = Format("%d", static_cast<int>(m.calibAfterMeans[d]));
    }
    for (int j = 0; j < 9; ++j) ctx.CenteredIn(l + W * j / 9 + W / 18, y, cells[j], ctx.bodyFont, W / 9);
  }
}

}  // namespace korvane
