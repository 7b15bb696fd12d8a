/*
 * Describes the generic report formats as a table of the field names each one prints, and turns a
 * format and a report input into FillData. Project fields and fixed fields are set at once. Record
 * pages and summary rows are streamed instead: each opening of the "pages" or "members" list
 * starts a reader that walks the reported members from the first one and builds their items on
 * demand. These readers keep references to the GenericFormat and the ReportInput passed in, so
 * both must outlive the writing of the document. FindGenericFormat picks the table entry,
 * GenericFixedText supplies texts that span the whole format, and SetBatchResult adds the lot's
 * result for batch sheets.
 */
#include "report/generic_formats.h"

#include <span>

#include "calc/batch_evaluation.h"
#include "records/gbk_text.h"
#include "records/member_helpers.h"
#include "records/name_lists.h"
#include "report/project_fields.h"
#include "report/record_fields.h"
#include "report/report_texts.h"

namespace korvane {
namespace {

using enum GenericKind;

// Strips leading and trailing spaces only, so tabs and other blanks stay. An empty string or a
// string of only spaces gives empty, and "  Li " gives "Li".
std::string TrimmedText(std::string s) {
  const auto first = s.find_first_not_of(' ');
  if (first == std::string::npos) return {};
  return s.substr(first, s.find_last_not_of(' ') - first + 1);
}

// Fields that every record page prints: the readings block of a test area.
#define READINGS "r1", "r2", "r3", "r4", "r5", "r6", "r7", "r8", "r9", "r10", "r11", "r12", "r13", "r14", "r15", "r16"
// The four statistics names shared by member lines and summary rows.
#define SUMMARY "meanStrength", "stdDev", "minStrength", "estimatedStrength"

// Each entry gives, in order: index, kind, project fields, member fields, area fields per row,
// fixed fields, and then for some the areas per record page and the summary row's fields. The
// table is built once on first use and lives for the program, so the pointers FindGenericFormat
// returns stay valid.
const std::vector<GenericFormat>& Formats() {
  static const std::vector<GenericFormat> formats = {
      {3, Record, {"commissionNo", "projectName"},
       {"name", "testDateYmd", "angleNumber", "surfaceBoxes", "moistureBoxes", "textureBoxes", "calibBefore",
        "calibAfter", "designGradeLine", "meanStrengthEq", "stdDevEq", "minStrengthEq", "estimatedEq"},
       {"no", READINGS, "mean", "corrected", "carbonation", "converted"}, {}},
      {4, Record, {"commissionNo", "projectName"},
       {"name", "testDateYmd", "castDate", "angleNumber", "surfaceBoxes", "moistureBoxes", "textureBoxes",
        "calibBefore", "calibAfter", "meanStrengthEq", "stdDevEq", "minStrengthEq", "estimatedEq"},
       {"no", READINGS, "mean", "corrected", "carbonation", "converted"}, {}},
      // 6 and 7: index 6 five areas, 106 ten areas; 7 and 107 likewise.
      {6, Record, {"reportNo", "projectName"},
       {"name", "testDate", "instrumentModel", "instrumentNo", "calibration", "pumpedBoxes", "angleBoxes",
        "standard", "floor", "designGrade", "areaCountText", "estimatedStrength"},
       {"no", "c1", "c2", "c3", READINGS, "mean", "corrected", "carbonation", "converted", "pumpedCorrection"},
       {}, 5},
      {106, Record, {"reportNo", "projectName"},
       {"name", "testDate", "instrumentModel", "instrumentNo", "calibration", "pumpedBoxes", "angleBoxes",
        "standard", "floor", "designGrade", "areaCountText", "meanStrength", "stdDev", "estimatedStrength"},
       {"no", "c1", "c2", "c3", READINGS, "mean", "corrected", "carbonation", "converted", "pumpedCorrection"},
       {}, 10},
      {7, Record, {"reportNo", "projectName", "temperature"},
       {"name", "testDate", "instrumentModel", "instrumentNo", "calibration", "pumpedBoxes", "angleBoxes",
        "standard", "floor", "designGrade", "areaCountText", "estimatedStrength"},
       {"no", "c1", "c2", "c3", READINGS, "mean", "corrected", "carbonation", "converted", "pumpedCorrection"},
       {}, 5},
      {107, Record, {"reportNo", "projectName", "temperature"},
       {"name", "testDate", "instrumentModel", "instrumentNo", "calibration", "pumpedBoxes", "angleBoxes",
        "standard", "floor", "designGrade", "areaCountText", "meanStrength", "stdDev", "estimatedStrength"},
       {"no", "c1", "c2", "c3", READINGS, "mean", "corrected", "carbonation", "converted", "pumpedCorrection"},
       {}, 10},
      {9, Record, {"testingBody", "projectName", "structureType", "testReason", "testNo"},
       {"recordNo", "name", "testDate", "designGrade", "pumpedBoxes", "surfaceBoxes", "moistureBoxes",
        "textureBoxes", "angleBoxes", "instrumentModel", "instrumentNo", "calibration", SUMMARY},
       {"no", READINGS, "mean", "corrected", "carbonation", "converted"}, {"yesNoHorizontal"}},
      {10, Summary,
       {"commissioningParty", "reportNo", "projectName", "commissionDate", "client", "designer", "siteSupervisor",
        "supervisingAuthority", "producer", "testReason"},
       {"no", "name", "designGrade", "instrumentMaker", SUMMARY, "percent"}, {}, {}},
      {11, RecordAndSummary, {"projectName", "testNo"},
       {"memberNo", "name", "age", "angleLabel", "surfaceLabel", "designGrade", SUMMARY},
       {"no", READINGS, "mean", "corrected", "carbonation", "converted", "final"}, {"siteSentence"}, 10,
       {"memberNo", "name", "designGrade", SUMMARY, "pageRef"}},
      {12, Record, {"projectName", "testNo", "temperature"},
       {"memberNo", "name", "age", "designGrade", "surfaceBoxes", "angleDegrees", SUMMARY},
       {"no", READINGS, "mean", "corrected", "carbonation", "converted", "final"}, {}},
      {13, Summary, {"projectName", "commissioningParty", "contractor", "testingBody"},
       {"no", "name", "designGrade", SUMMARY}, {}, {"temperatureSp", "signatures"}},
      {14, Summary, {"projectName", "commissioningParty", "contractor", "testingBody"},
       {"no", "floor", "name", "designGrade", "meanStrengthMPa", "stdDevMPa", "minStrength", "estimatedMpa"}, {},
       {"temperatureSp", "signatures"}},
      {15, Record, {"projectName"},
       {"name", "testDate", "surface", "moisturePad", "texture", "angleDegrees"},
       {"no", READINGS, "mean", "c1", "c2", "c3"}, {"shortSignatures"}},
      {16, Record, {"projectName", "commissionNo"},
       {"name", "testDateYmd", "calibration", "surfaceBoxes", "textureBoxes", "meanStrengthEq", "stdDevEq",
        "estimatedEqSp"},
       {"no", READINGS, "mean", "corrected", "carbonation", "convertedSp"}, {}},
      {17, Record, {"projectName", "commissionNo"},
       {"name", "testDateYmd", "calibration", "surfaceBoxes", "textureBoxes", "meanStrengthEq", "stdDevEq",
        "estimatedEqSp"},
       {"no", READINGS, "mean", "corrected", "carbonation", "convertedSp"}, {}},
      {18, Record, {"commissionNo", "projectName"},
       {"name", "testDateYmd", "angleNumber", "surfaceBoxes", "moistureBoxes", "textureBoxes", "calibBefore",
        "calibAfter", "designGradeLine", "meanStrengthEq", "stdDevEq", "minStrengthEq", "estimatedEq"},
       {"no", READINGS, "mean", "corrected", "carbonation", "converted"}, {}},
      {19, Summary, {"projectName", "commissioningParty"},
       {"no", "kind", "floor", "name", "designGrade", SUMMARY, "verdict"}, {}, {}},
      {20, Record, {"projectName", "commissionNo"},
       {"name", "kind", "testDate", "angleWordDegrees", "calibration", "designGrade", SUMMARY},
       {"no", READINGS, "mean", "corrected", "carbonation", "converted"}, {}},
      {21, Record, {"projectName"},
       {"name", "testDate", "surface", "moisturePad", "texturePad", "angleWordDegrees"},
       {"no", READINGS, "mean", "c1", "c2", "c3"}, {}},
      {22, Summary, {"projectName", "commissioningParty", "contractor", "reportNo"},
       {"no", "name", "designGrade", SUMMARY}, {}, {}},
      {23, Record, {"projectName", "commissionNo"},
       {"name", "ageSpaced", "angleNumber", "designGrade", SUMMARY},
       {"no", READINGS, "mean", "corrected", "carbonation", "converted", "pumpedCorrection"},
       {"climate"}},
      {24, Record, {"projectName", "carbonationRecordNo", "testReason"},
       {"name", "testDateTime2", "designGrade", "angle", "surface", SUMMARY},
       {"no", READINGS, "mean", "corrected", "carbonation", "converted"}, {}},
      {26, Record, {"projectName", "commissionNo"},
       {"name", "testDate", "moistureList", "angleTab", "surface", "designGrade", SUMMARY},
       {"no", READINGS, "mean", "corrected", "carbonation", "converted"}, {"basis"}},
      {28, Record, {"projectName", "commissionNo"},
       {"name", "kind", "testDateTime", "designGrade", SUMMARY},
       {"no", READINGS, "mean", "corrected", "carbonation", "converted"}, {}},
      {29, Record, {},
       {"name", "designGrade", SUMMARY},
       {"no", READINGS, "mean", "corrected", "carbonation", "converted", "core", "pumpedCorrection", "final"}, {}},
      {30, Record, {"projectName", "commissionNo"},
       {"name", "testDate", "designGradeLine", "areaCountText", SUMMARY},
       {"no", READINGS, "mean", "corrected", "carbonation", "converted"}, {}},
      {31, Record, {"projectName", "commissionNo"},
       {"name", "testDate", "surfaceSp", "moistureSp", "textureSp", "designGrade", SUMMARY},
       {"no", READINGS, "mean", "corrected", "carbonation", "converted"}, {}},
      {32, Summary, {"projectName", "commissioningParty", "reportNo"},
       {"no", "name", "designGrade", SUMMARY}, {}, {"approval", "nationalStandard"}},
      {35, Record, {"projectName", "commissionNo"},
       {"name", "testDate", "calibration", "designGrade", SUMMARY},
       {"no", READINGS, "mean", "corrected", "carbonation", "converted"}, {}},
      {36, Record, {"projectName", "commissionNo", "testNo"},
       {"name", "shortName", "testDate", "designGrade", SUMMARY},
       {"no", READINGS, "mean", "c1", "c2", "c3", "corrected", "carbonation", "converted", "final"}, {}},
      {37, Record, {"projectName", "testReason"},
       {"name", "testDate", "calibrationSpaced", "designGrade", SUMMARY},
       {"no", READINGS, "mean", "corrected", "carbonation", "converted"}, {}},
      {38, Record, {"projectName", "commissionNo"},
       {"name", "testDate", "designGrade", "estimatedLine", "meanLine", "stdDevLine", "minLine"},
       {"no", READINGS, "mean", "corrected", "carbonation", "converted"}, {"standardTitle"}},
      {39, BatchSheet,
       {"commissioningParty", "commissionNo", "projectName", "reportNo", "designer", "contractor", "siteSupervisor",
        "testReason"},
       {"no", "shortName", "designGrade", "ageDays", "meanStrength", "stdDev", "minStrength", "estimatedStrength"},
       {}, {"evalMode", "evalModeLong", "todaySlash"}},
      {40, Summary, {"projectName", "commissioningParty"},
       {"no", "name", "designGrade", "estimateSentence"}, {}, {}},
  };
  return formats;
}

// Collects one member field's text through MemberFieldText, which writes into out.
std::string MemberText(std::string_view name, const MemberRecord& m, const FieldContext& ctx) {
  std::string out;
  MemberFieldText(name, m, ctx, out);
  return out;
}

// The lot's result below the members of a batch sheet: the pooled areas, their statistics
// and the estimate by the settings' basis, or the reason there is none.
void SetBatchResult(FillData& data, const ReportInput& in, const std::vector<int>& reported) {
  // Views the whole members array, not only the reported members; BatchStatistics receives the
  // reported indexes alongside it.
  std::span<const MemberRecord> records(in.members->data(), static_cast<std::size_t>(in.members->GetSize()));
  auto stats = BatchStatistics(records, reported);
  // With no statistics, every value shows "--" and the reason says that the chosen members have no
  // areas that can be assessed as a batch.
  if (!stats) {
    for (const char* field : {"batchCount", "batchMean", "batchStdDev", "batchMinimum", "batchEstimate"}) {
      data.Set(field, "--");
    }
    data.Set("batchReason", "所选构件没有可按批评定的测区");
    return;
  }
  // A basis index outside 0..2 falls back to 0, so -1 or 3 gives basis 0. The confidence and
  // quantile indexes are passed on as they are.
  const BatchSettings settings{in.basisIndex >= 0 && in.basisIndex <= 2 ? in.basisIndex : 0, in.confidenceIndex,
                               in.quantileIndex};
  const BatchEstimateResult est = BatchEstimate(*stats, settings);
  const bool inRange = !stats->OutOfRange();
  // A value the estimate did not compute prints "--"; a computed one prints with one decimal, so
  // 27.46 gives "27.5".
  auto value = [](const BatchValue& v) { return v.computed() ? Format("%.1f", v.value) : std::string("--"); };
  data.Set("batchCount", Format("%d", stats->areaCount));
  // Out-of-range statistics print "---" for the mean and for the deviation, and a negative
  // deviation also prints "---". The area count prints in every case.
  data.Set("batchMean", inRange ? Format("%.1f", stats->mean) : std::string("---"));
  data.Set("batchStdDev", inRange && stats->stdDev >= 0.0 ? Format("%.2f", stats->stdDev) : std::string("---"));
  data.Set("batchMinimum", BatchMinimumText(*stats));
  // Basis 0 prints the single estimate. Any other basis prints the upper and lower bounds, as in
  // "上限 30.1 / 下限 25.4".
  data.Set("batchEstimate", settings.basis == 0 ? value(est.estimated)
                                                : "上限 " + value(est.upper) + " / 下限 " + value(est.lower));
  data.Set("batchReason", BatchRejectionReason(*stats, settings));
}

}  // namespace

const GenericFormat* FindGenericFormat(int index, int commonAreaCount) {
  // Formats 6 and 7 have a ten-area variant at index+100, chosen when the common area count is 10.
  // So (7, 10) finds 107, while (7, 5) or (106, anything) look up the index as given. An index not
  // in the table gives null.
  if ((index == 6 || index == 7) && commonAreaCount == 10) index += 100;
  for (const auto& f : Formats()) {
    if (f.index == index) return &f;
  }
  return nullptr;
}

// Gives the texts of fixed fields that come from the project, the staff or the settings rather
// than from a member. A name it does not know gives an empty string.
std::string GenericFixedText(std::string_view name, const ReportInput& in) {
  const ProjectInfo& p = *in.project;
  if (name == "temperatureC") return ProjectText(p, "temperature") + "℃";
  // Differs from temperatureC only by the trailing space.
  if (name == "temperatureSp") return ProjectText(p, "temperature") + "℃ ";
  if (name == "climate") {
    // %% prints a literal percent sign after the humidity.
    return Format(" 环境温度：%s℃  湿度：%s%%", ProjectText(p, "temperature").c_str(), ProjectText(p, "humidity").c_str());
  }
  if (name == "siteSentence") {
    return Format("该工程位于%s，由%s承建，主体为%s结构，建筑面积%s平方米。", ProjectText(p, "projectAddress").c_str(),
                  ProjectText(p, "contractor").c_str(), ProjectText(p, "structureType").c_str(),
                  ProjectText(p, "floorArea").c_str());
  }
  if (name == "signatures") {
    // The project's people and its testing body; a role nobody fills keeps its blank for a pen.
    auto who = [&](int slot) { return in.staff ? TrimmedText(FieldUtf8(in.staff->slot[slot])) : std::string(); };
    // A blank role gets eight spaces, leaving room for a handwritten name; a filled role gets four
    // spaces before the next label.
    auto signer = [](std::string names) { return names.empty() ? std::string("        ") : names + "    "; };
    std::string testers = who(kTester1), second = who(kTester2);
    // The two testers are joined with "、" only when both are filled. If tester 1 is empty and
    // tester 2 is "B", testers is just "B".
    if (!second.empty()) testers += (testers.empty() ? "" : "、") + second;
    return "检测人：" + signer(testers) + "审核人：" + signer(who(kReviewer)) + "技术负责人：" +
           signer(who(kPersonInCharge)) + "批准人：" + signer(who(kApprover)) + "检测单位：" +
           TrimmedText(ProjectText(p, "testingBody"));
  }
  if (name == "shortSignatures") return "检 测：            审 核：";
  if (name == "basis") return std::string(BasisText(in.basisIndex));
  if (name == "approval") return "本报告按地方回弹法检测技术规程备案要求出具";
  if (name == "nationalStandard") return "JGJ/T 23-2011";
  if (name == "standardTitle") return "《回弹法检测混凝土抗压强度技术规程》 JGJ/T 23-2011";
  if (name == "evalMode") return "批量";
  if (name == "evalModeLong") return "批量评定";
  // Zero-padded, so month 3 prints as 03.
  if (name == "todaySlash") return Format("%04d/%02d/%02d", in.today.year, in.today.month, in.today.day);
  if (name == "yesNoHorizontal") {
    // "是"/"否": whether every reported member was tested horizontally.
    bool all = true;
    // With no reported members the answer stays "是".
    for (int i : in.Reported()) all = all && in.Member(i).angle == kHorizontalAngle;
    return all ? "是" : "否";
  }
  return {};
}

// Sets the project and fixed fields now and registers streams for the lists. Member items are
// built only when the document writer opens those lists and reads them.
Result<FillData> BuildGenericReport(const GenericFormat& f, const ReportInput& in) {
  FillData data;
  for (auto name : f.project) data.Set(std::string(name), ProjectText(*in.project, name));
  for (auto name : f.fixed) data.Set(std::string(name), GenericFixedText(name, in));
  std::vector<int> reported = in.Reported();
  int progressCount = in.ProgressCount();
  // Formats 3, 18, 6, 106, 7 and 107 print the member count and "当前第" once, then append only "k个"
  // for each member. The other formats print "当前第k个" each time.
  bool twoPieces = f.index == 3 || f.index == 18 || f.index % 100 == 6 || f.index % 100 == 7;
  if (twoPieces) {
    in.Status(Format("\r\n=>正在生成报告：共%d个构件，当前第", progressCount));
  } else {
    in.Status(Format("\r\n=>正在生成报告：共%d个构件，", progressCount));
    if (!f.project.empty()) in.Status("正在生成工程信息。");
  }

  // Record kinds stream "pages", and every kind except Record streams "members" (summary rows), so
  // RecordAndSummary streams both lists.
  bool records = f.kind == Record || f.kind == RecordAndSummary;
  bool rows = f.kind != Record;
  // The pages and rows are made a member at a time while the document is written; the list
  // that covers every member's pages tells the progress.
  const std::size_t total = reported.size();
  const int firstPage = f.kind == RecordAndSummary ? 2 : 1;  // the summary page comes first
  // in and f are captured by reference, and the readers run after this function has returned, so
  // the caller's ReportInput and GenericFormat must stay alive until the document is written.
  // reported is copied.
  auto stream = [&in, &f, reported, total, records, twoPieces, firstPage](bool summaryRows) {
    // Each call is one use of the list in the template and starts a fresh reader at the first
    // member and at firstPage.
    return [&in, &f, reported, total, records, twoPieces, firstPage, summaryRows]() -> ListReader {
      return [&in, &f, reported, total, records, twoPieces, summaryRows, k = std::size_t{0},
              page = firstPage](std::vector<FillData>& items) mutable -> Result<bool> {
        items.clear();
        // Past the last member the reader answers false. Cancellation is checked before each
        // member, so a cancelled report stops at the next piece.
        if (k >= total) return false;
        if (in.Cancelled()) return ReportCancelled();
        const MemberRecord& m = in.Member(reported[k]);
        const int running = static_cast<int>(++k);
        // Exactly one list reports progress: the pages list when the format has record pages,
        // otherwise the members list. For RecordAndSummary the members list stays silent, so the
        // count is not told twice.
        const bool progress = summaryRows != records;
        if (progress) {
          in.Status(twoPieces ? Format("%d个", running) : Format("当前第%d个", running));
          // The fraction is taken before the member is built: with 4 members it goes 0, 0.25, 0.5
          // and 0.75, and then 1.0 after the last.
          in.Fraction(static_cast<double>(running - 1) / static_cast<double>(total));
        }
        // ctx is built once per member, so every page and row of that member sees the page where
        // its records start.
        FieldContext ctx{&in, in.RangeOf(m), running, page};
        int areas = AreaCount(m);
        if (summaryRows) {
          FillData& row = items.emplace_back();
          // RecordAndSummary rows use the summary field list because its member list belongs to
          // the record pages. The other kinds use the member list for their rows.
          const auto& names = f.kind == RecordAndSummary ? f.summary : f.member;
          for (auto name : names) row.Set(std::string(name), MemberText(name, m, ctx));
        }
        // Summary and batch formats have no pages, so no page is counted.
        if (!records) return true;
        // The record pages are counted on both lists: a summary row names its member's first page.
        for (int a0 = 0; a0 < areas; a0 += f.areasPerPage) {
          if (!summaryRows) {
            FillData& pg = items.emplace_back();
            for (auto name : f.member) pg.Set(std::string(name), MemberText(name, m, ctx));
            auto& areaRows = pg.List("areas");
            // Every page has exactly areasPerPage rows. Rows past the member's last area keep
            // every field as an empty string, so the template row prints blank instead of lacking
            // a field.
            for (int a = a0; a < a0 + f.areasPerPage; ++a) {
              FillData& row = areaRows.emplace_back();
              for (auto name : f.area) {
                std::string text;
                if (a < areas) AreaFieldText(name, m, a, ctx, text);
                row.Set(std::string(name), text);
              }
            }
          }
          // page also advances on the members list, so both lists number pages alike. Starting at
          // 2, a member with two pages takes pages 2 and 3, and the next member starts at 4.
          ++page;
        }
        // Only the reader that reports progress closes at 1.0, and only after its last member.
        if (progress && k == total) in.Fraction(1.0);
        return true;
      };
    };
  };
  if (records) data.Stream("pages", stream(false));
  if (rows) data.Stream("members", stream(true));
  // Batch sheets also get the lot's result over the reported members, computed now rather than
  // streamed.
  if (f.kind == BatchSheet) SetBatchResult(data, in, reported);
  return data;
}

}  // namespace korvane
