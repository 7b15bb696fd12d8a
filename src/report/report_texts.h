#pragma once
// The number, date and word texts the report formats print (UTF-8).

#include <string>
#include <string_view>

#include "calc/batch_evaluation.h"  // BasisText
#include "records/format_text.h"         // Format
#include "records/gbk_text.h"         // FieldUtf8: a GBK record field as UTF-8
#include "records/member_record.h"
#include "report/report_input.h"  // StrengthRange

namespace korvane {

// "<%.1f" of low below low, ">%.1f" of high above high, else the value in format.
std::string InRange(double v, double low, double high, const char* format = "%.1f");
// A strength against the member's range as the window shows it: "<10.0", ">60.0", else the
// value in format (the stored below-range and undefined values are never printed as numbers).
inline std::string StrengthText(double v, const StrengthRange& r, const char* format = "%.1f") {
  return InRange(v, r.low, r.high, format);
}
// A result stored negative when undefined (mean strength, standard deviation): "---", else
// the value in format.
std::string DefinedText(double v, const char* format);
// The member's mean carbonation depth, "--" when it was not measured.
std::string MeanCarbonationText(const MemberRecord& m, const char* format = "%.1f");
// Estimate ÷ grade in whole percent, from the member list's one-decimal percentage rounded half
// away from zero ("48" for 19.0 MPa at C40); "<25" / ">150" for an estimate outside the range;
// "---%" without a grade number.
std::string DesignPercentText(const MemberRecord& m, const StrengthRange& r);
// The same for a strength and a grade number ("0" without a grade).
std::string GradePercentText(double strength, int grade, const StrengthRange& r);
// A member strength text, or "---" when the member's carbonation data do not allow its
// strengths to be reported.
std::string StrengthOrUnreported(const MemberRecord& m, std::string text);
// "--" for a carbonation depth that was not measured, else quarters × 0.25 in format.
std::string DepthText(int quarters, const char* format = "%.1f");

// Chinese numerals for |n| (3 三, 12 十二, 105 一佰十五, 0 empty).
std::string ChineseNumeral(int n);
// "地下二层", "十五层", "层" for floor 0.
std::string FloorText(int floor);

std::string_view PumpedWord(const MemberRecord& m);   // "泵送"/"非泵送"/""
std::string_view SurfaceWord(int surface);            // "侧面"/"表面"/"底面"
std::string_view TextureWord(int texture);            // "光洁"/"粗糙"
std::string_view AngleWord(int angle);                // "向上90" … "向下90"
std::string_view AngleDegrees(int angle);             // "向上90°" … "水平" … "向下90°"

// A record date ("2024年03月05日" or "2024-03-05 …") in another layout, e.g. "%Y.%m.%d";
// empty when it does not parse.
std::string DateAs(std::string_view gbkDate, const char* layout);


}  // namespace korvane
