#pragma once
// The rows of a member's tables, each drawn into one slot of the row grid: header lines,
// the rebound record table, the strength calculation table and the calibration table.

#include "print/page_context.h"

namespace korvane {

// Areas a member record can print (its count, at most the readings block holds).
int PrintedAreaCount(const MemberRecord& member);

// Member header line `line` (1-based): two label-value pairs of the member fields.
void DrawMemberHeaderLine(PageContext& ctx, const MemberRecord& m, int line, int slot);

// Record table on the 30-unit grid. The customer layout uses single-line headings and
// shows the corrections in place of the three carbonation readings.
void DrawRecordHeading(PageContext& ctx, int slot, bool customer);
// The first line of a member's continuation page: "构件名称" and the name with "（续）".
void DrawContinuationLine(PageContext& ctx, const MemberRecord& m, int slot);
void DrawRecordAreaRow(PageContext& ctx, const MemberRecord& m, int area, int slot, bool customer);

// Result lines 1 (mean, standard deviation) and 2 (minimum, estimated strength).
void DrawResultLine(PageContext& ctx, const MemberRecord& m, int line, int slot);

// Calculation table: heading lines 1..3 (the third holds the units), then area rows.
void DrawCalcHeading(PageContext& ctx, int line, int slot);
void DrawCalcAreaRow(PageContext& ctx, const MemberRecord& m, int area, int slot);

// Calibration table row k: 1 empty, 2 title, 3 使用前/使用后, 4 heading, 5..8 directions.
void DrawCalibrationRow(PageContext& ctx, const MemberRecord& m, int k, int slot);

}  // namespace korvane
