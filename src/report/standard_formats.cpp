/*
 * Builds the fill data for the three standard report formats from the report input. The
 * weakest-area list and the member summary are built whole. The summary adds project fields, a
 * span of test dates and a closing sentence that counts the members meeting their grade. The test
 * record is handed over as a stream: its pages are made one member at a time while the document is
 * written, and progress and cancellation are checked in between. Members whose carbonation data do
 * not allow reporting have their strength fields overwritten with the unreported text.
 */
#include "report/standard_formats.h"

#include <optional>

#include "calc/carbonation.h"
#include "calc/design_grade.h"
#include "records/dates.h"
#include "records/member_helpers.h"
#include "records/name_lists.h"
#include "report/project_fields.h"
#include "report/report_texts.h"

namespace korvane {
namespace {

// The area's mean rebound after the angle correction and the surface correction.
double Corrected(const MemberRecord& m, int a) {
  return m.meanRebound[a] + m.angleCorrection[a] + m.surfaceCorrection[a];
}

// The test date of the reported members: one day as "2024年03月05日", or the first and the
// last day "2024年03月05日～2024年03月09日" when they differ. Dates that do not parse are
// left out; with none parsed, the stored text of the first member.
std::string TestDateSpan(const ReportInput& in, const std::vector<int>& reported) {
  std::optional<CivilDate> first, last;
  // year × 10000 + month × 100 + day orders dates as plain integers.
  auto key = [](const CivilDate& d) { return d.year * 10000 + d.month * 100 + d.day; };
  for (int i : reported) {
    auto d = ParseRecordDate(FieldText(in.Member(i).testDate));
    if (!d) continue;
    if (!first || key(*d) < key(*first)) first = d;
    if (!last || key(*d) > key(*last)) last = d;
  }
  // With no dates parsed and no member reported, the text is empty.
  if (!first) return reported.empty() ? std::string() : FieldUtf8(in.Member(reported.front()).testDate);
  auto text = [](const CivilDate& d) { return Format("%04d年%02d月%02d日", d.year, d.month, d.day); };
  return key(*first) == key(*last) ? text(*first) : text(*first) + "～" + text(*last);
}

// A member whose carbonation data do not allow its strengths to be reported shows "---".
void ClearStrengths(FillData& data) {
  // Called after the strengths are set, so it replaces what they wrote.
  for (const char* field : {"meanStrength", "stdDev", "minStrength", "estimatedStrength"}) {
    data.Set(field, kUnreportedStrength);
  }
}

}  // namespace

Result<FillData> BuildWeakestAreaReport(const ReportInput& in) {
  FillData data;
  auto& rows = data.List("members");
  for (int i : in.Reported()) {
    const MemberRecord& m = in.Member(i);
    // The search starts at 10000 and uses a strict "<", so ties keep the first area. A member
    // without areas reports area 1 with area 0's values.
    int weakest = 0;
    double lowest = 10000.0;
    for (int a = 0; a < AreaCount(m); ++a) {
      if (Corrected(m, a) < lowest) {
        lowest = Corrected(m, a);
        weakest = a;
      }
    }
    FillData& row = rows.emplace_back();
    row.Set("name", FieldUtf8(m.name));
    row.Set("area", Format("%d", weakest + 1));
    row.Set("rebound", Format("%0.1f", Corrected(m, weakest)));
  }
  return data;
}

Result<FillData> BuildMemberSummaryReport(const ReportInput& in) {
  FillData data;
  SetProjectFields(data, *in.project, {"projectName", "commissionNo", "commissioningParty", "testingBody", "contractor"});
  const MemberList& list = *in.members;
  // The instrument model comes from the current member, not from the reported ones, and is empty
  // when the index lies outside the list.
  bool hasCurrent = in.currentMember >= 0 && in.currentMember < list.GetSize();
  std::vector<int> reported = in.Reported();
  data.Set("testDate", TestDateSpan(in, reported));
  data.Set("instrumentModel", hasCurrent ? FieldUtf8(list.ElementAt(in.currentMember).instrumentModel) : std::string());
  data.Set("basis", std::string(BasisText(in.basisIndex)));
  auto& rows = data.List("members");
  int n = 0, meeting = 0;
  for (int i : reported) {
    const MemberRecord& m = in.Member(i);
    StrengthRange range = in.RangeOf(m);
    FillData& row = rows.emplace_back();
    row.Set("no", Format("%d", ++n));
    row.Set("name", FieldUtf8(m.name));
    row.Set("designGrade", FieldUtf8(m.designGrade));
    row.Set("meanCarbonation", MeanCarbonationText(m, "%0.1f"));
    row.Set("meanStrength", DefinedText(m.meanStrength, "%0.1f"));
    row.Set("stdDev", DefinedText(m.stdDev, "%0.2f"));
    row.Set("minStrength", StrengthText(m.minStrength, range, "%0.1f"));
    row.Set("estimatedStrength", StrengthText(m.estimatedStrength, range, "%0.1f"));
    // Unreportable members count towards n but never towards meeting. Only a grade check that
    // compares equal to true is counted.
    if (!StrengthsReportable(m)) ClearStrengths(row);
    else if (MeetsDesignGrade(m, range.low, range.high) == true) ++meeting;
  }
  data.Set("closing", Format("该工程所有构件的混凝土强度按单个构件检测，共检测%d个构件，其中%d个构件符合设计要求。", n,
                             meeting));
  return data;
}

Result<FillData> BuildTestRecordReport(const ReportInput& in) {
  // These lines are shown before any page is made; the pages follow only once the stream is read.
  in.Status(Format("\r\n=>正在生成报告：共%d个构件，", in.ProgressCount()));
  in.Status("正在生成工程信息。");
  FillData data;
  std::vector<int> reported = in.Reported();
  const std::size_t total = reported.size();
  // The pages are made a member at a time while the document is written.
  data.Stream("pages", MemberStream(std::move(reported), [&in, total](std::size_t n, int i, std::vector<FillData>& pages) -> Status {
    if (in.Cancelled()) return ReportCancelled();
    const MemberRecord& m = in.Member(i);
    in.Status(Format("当前第%d个", static_cast<int>(n) + 1));
    in.Fraction(static_cast<double>(n) / static_cast<double>(total));
    StrengthRange range = in.RangeOf(m);
    int areas = AreaCount(m);
    // A member gets one page per ten areas, rounded up: 13 areas give pages starting at areas 0
    // and 10, and the second page uses three of its rows. A member with no areas gets no page.
    for (int k = 0; k < areas; k += kRecordAreasPerPage) {
      FillData& page = pages.emplace_back();
      SetProjectFields(page, *in.project, {"projectName", "commissioningParty", "temperature"});
      page.Set("instrumentModel", FieldUtf8(m.instrumentModel));
      page.Set("instrumentNo", FieldUtf8(m.instrumentNo));
      page.Set("pumped", std::string(PumpedWord(m)));
      page.Set("calibration", Format("%d/%d", CalibrationValue(m.calibBefore), CalibrationValue(m.calibAfter)));
      page.Set("name", FieldUtf8(m.name));
      page.Set("designGrade", FieldUtf8(m.designGrade));
      page.Set("surface", std::string(SurfaceWord(m.surface)));
      page.Set("angle", std::string(AngleWord(m.angle)));
      page.Set("meanStrength", DefinedText(m.meanStrength, "%.1f"));
      page.Set("stdDev", DefinedText(m.stdDev, "%.2f"));
      page.Set("minStrength", StrengthText(m.minStrength, range));
      page.Set("estimatedStrength", StrengthText(m.estimatedStrength, range));
      if (!StrengthsReportable(m)) ClearStrengths(page);
      auto& rows = page.List("areas");
      // Every page keeps its ten rows; the rows after a member's last area stay empty.
      for (int j = k; j < k + kRecordAreasPerPage; ++j) {
        FillData& row = rows.emplace_back();
        bool used = j < areas;
        row.Set("no", used ? Format("%d", j + 1) : "");
        for (int r = 0; r < kReadingsPerArea; ++r) {
          row.Set(Format("r%d", r + 1), used ? Format("%d", m.readings[j][r]) : "");
        }
        row.Set("mean", used ? Format("%.1f", m.meanRebound[j]) : "");
        row.Set("angleCorrected", used ? Format("%.1f", m.meanRebound[j] + m.angleCorrection[j]) : "");
        row.Set("surfaceCorrected", used ? Format("%.1f", Corrected(m, j)) : "");
        row.Set("carbonation", used ? DepthText(m.areaCarbonation[j]) : "");
        row.Set("converted", used ? InRange(m.convertedStrength[j], range.low, range.high) : "");
        row.Set("final", used ? StrengthText(m.areaStrength[j], range) : "");
      }
    }
    // The last member sets the fraction to 1.0, since the fraction above is taken before each
    // member.
    if (n + 1 == total) in.Fraction(1.0);
    return Status::Ok();
  }));
  return data;
}

}  // namespace korvane
