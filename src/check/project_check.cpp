/*
 * Checks a project's chosen members before output and returns the findings in display order.
 * CheckProject first cleans the chosen indexes. Rule-file faults come next: a member listed there
 * skips the strength checks. Duplicate names and the MemberChecks per-member rules follow. Those
 * findings are sorted by member, then by rule. Project-level findings on the report format's
 * fields and on the batch are added after them, unsorted. MemberChecks keeps the request, the
 * output list and the index of the member being checked, which Add stamps on every finding it
 * makes.
 */
#include "check/project_check.h"

#include <algorithm>
#include <map>
#include <set>

#include "calc/batch_evaluation.h"
#include "calc/carbonation.h"
#include "calc/evaluate_member.h"
#include "catalogue/member_entry.h"
#include "document/member_rule_faults.h"
#include "records/gbk_text.h"
#include "records/member_helpers.h"
#include "records/result_text.h"
#include "report/printed_project_fields.h"
#include "report/report_checks.h"

namespace korvane {
namespace {

// More areas than this in one message are counted, not named.
constexpr std::size_t kNamedAreas = 6;

// Areas are zero-based in the record and shown one-based: areas {0,2,4,5,7,8,9} give
// 1、3、5、6、8、9等7个, the first six named and then the total.
std::string AreaList(const std::vector<int>& areas) {
  std::string text;
  for (std::size_t k = 0; k < areas.size() && k < kNamedAreas; ++k) {
    text += (k ? "、" : "") + std::to_string(areas[k] + 1);
  }
  if (areas.size() > kNamedAreas) text += "等" + std::to_string(areas.size()) + "个";
  return text;
}

// Trims spaces only, not tabs; text of nothing but spaces gives an empty string.
std::string Trimmed(std::string_view text) {
  const auto first = text.find_first_not_of(' ');
  if (first == std::string_view::npos) return {};
  return std::string(text.substr(first, text.find_last_not_of(' ') - first + 1));
}

// Clamps areaCount to kMaxAreas so loops over the per-area arrays stay inside the stored rows; a
// count of zero or less makes those loops do nothing.
int StoredAreas(const MemberRecord& m) { return std::min<int>(m.areaCount, kMaxAreas); }

class MemberChecks {
 public:
  MemberChecks(const CheckRequest& r, std::vector<Finding>& out) : r_(r), out_(out) {}

  // withoutRules: the member's rule file cannot be used. Its numbers are no strengths: the
  // rule-file finding says it all, with no notice of range or grade beside it.
  void Run(int index, const MemberRecord& m, bool withoutRules) {
    // Set before any check runs, because Add takes the member index from here.
    index_ = index;
    Readings(m);
    TestDate(m);
    Age(m);
    Areas(m);
    Carbonation(m);
    // Strengths run only when the member's rule file is usable and the member has been evaluated;
    // the other checks run on every chosen member.
    if (!withoutRules && MemberEvaluated(m)) Strengths(m);
    Instrument(m);
  }

 private:
  void Add(std::string_view rule, Severity severity, std::string message, FindingField field) {
    out_.push_back({index_, rule, severity, std::move(message), field});
  }

  void Readings(const MemberRecord& m) {
    std::vector<int> areas;
    for (int a = 0; a < StoredAreas(m); ++a) {
      const auto& row = m.readings[a];
      // A zero among an area's readings marks that area as incomplete.
      if (std::find(std::begin(row), std::end(row), 0) != std::end(row)) areas.push_back(a);
    }
    if (areas.empty()) return;
    Add(rule::kReadings, Severity::Error,
        "第" + AreaList(areas) + "测区缺少回弹值（16个读数中有0），请在回弹值表中补齐",
        FindingField::Readings);
  }

  void TestDate(const MemberRecord& m) {
    const std::string_view text = FieldText(m.testDate);
    // A blank date is an error on its own; returning here keeps the parse and compare steps from
    // adding a second finding.
    if (Trimmed(text).empty()) {
      Add(rule::kTestDate, Severity::Error, "没有检测日期，请在构件信息中填写", FindingField::TestDate);
      return;
    }
    auto test = ParseRecordDate(text);
    if (!test) {
      Add(rule::kTestDate, Severity::Error, "检测日期“" + GbkToUtf8Lossy(text) + "”不是日期，请在构件信息中改正",
          FindingField::TestDate);
      return;
    }
    // Dates are compared as day numbers, so a test date after the request's today is an error.
    if (DaysFromCivil(*test) > DaysFromCivil(r_.today)) {
      Add(rule::kTestDate, Severity::Error, "检测日期" + FormatDateUtf8(*test) + "晚于今天，请在构件信息中改正",
          FindingField::TestDate);
      return;
    }
    auto cast = ParseRecordDate(FieldText(m.castDate));
    // A casting date that does not parse skips this comparison without a finding of its own.
    if (cast && DaysFromCivil(*test) < DaysFromCivil(*cast)) {
      Add(rule::kTestDate, Severity::Error,
          "检测日期" + FormatDateUtf8(*test) + "早于浇筑日期" + FormatDateUtf8(*cast) + "，请在构件信息中改正",
          FindingField::TestDate);
    }
  }

  void Age(const MemberRecord& m) {
    auto age = MemberAgeInDays(m);
    // A test date before the casting date is the test date's fault, said there.
    if (!age || *age < 0) return;
    const std::string days = "龄期" + std::to_string(*age) + "天";
    if (*age < kMinAgeDays) {
      Add(rule::kAge, Severity::Warning,
          days + "，不足测强曲线适用的14天，推定结果超出曲线的适用范围，请核对浇筑日期",
          FindingField::CastDate);
    } else if (*age > kMaxAgeDays) {
      // With no calc settings the message says age correction is off.
      const bool corrected = r_.calc && r_.calc->ageCorrection;
      Add(rule::kAge, Severity::Warning,
          days + "，超过测强曲线适用的1000天，推定结果超出曲线的适用范围；" +
              (corrected ? "龄期修正已开启" : "龄期修正未开启（查看菜单的龄期修正）"),
          FindingField::CastDate);
    }
  }

  void Areas(const MemberRecord& m) {
    // A count of kAreasPerMember or more passes; below it, the advice depends on whether the count
    // still reaches kSmallMemberAreas.
    if (m.areaCount >= kAreasPerMember) return;
    std::string text = "测区数" + std::to_string(m.areaCount) + "个，少于规程要求的10个";
    text += m.areaCount >= kSmallMemberAreas ? "；只有小构件可减为5个，请核对构件尺寸"
                                             : "；小构件也不得少于5个，请补测测区";
    Add(rule::kAreas, Severity::Warning, std::move(text), FindingField::Readings);
  }

  void Carbonation(const MemberRecord& m) {
    const int n = StoredAreas(m);
    if (n <= 0) return;
    int measured = 0;
    for (int a = 0; a < n; ++a) measured += m.areaCarbonation[a] >= 0 ? 1 : 0;
    // Integer cross-multiplication avoids rounding: taking kCarbonationPercent as 30, as the
    // message says, 10 areas with 3 measured give 300 >= 300 and pass, while 2 measured fail and
    // needed is (300+99)/100 = 3. A negative depth counts as not measured.
    if (measured * 100 >= n * kCarbonationPercent) return;
    const int needed = (n * kCarbonationPercent + 99) / 100;
    Add(rule::kCarbonationCoverage, Severity::Warning,
        "只有" + std::to_string(measured) + "个测区测了碳化深度，少于测区数的30%（至少" +
            std::to_string(needed) + "个），请在回弹值表中补测",
        FindingField::Readings);
  }

  // Out of the range and below the grade, read from the evaluation the views show.
  void Strengths(const MemberRecord& m) {
    // The range comes from the request's per-member callback when one is set, and from the batch
    // limits otherwise.
    const StrengthRange range = r_.range ? r_.range(index_) : StrengthRange{kBatchRangeLow, kBatchRangeHigh};
    const int n = StoredAreas(m);
    std::vector<int> below, above;
    for (int a = 0; a < n; ++a) {
      if (m.areaStrength[a] < range.low) below.push_back(a);
      if (m.areaStrength[a] > range.high) above.push_back(a);
    }
    // Every area strength is checked against the range, but the estimated strength only when
    // StrengthsReportable allows it.
    const bool shown = StrengthsReportable(m);
    std::vector<std::string> parts;
    const std::string low = "<" + FixedText(range.low, 1);
    const std::string high = ">" + FixedText(range.high, 1);
    if (!below.empty()) parts.push_back("第" + AreaList(below) + "测区强度" + low);
    if (!above.empty()) parts.push_back("第" + AreaList(above) + "测区强度" + high);
    if (shown && m.estimatedStrength < range.low) parts.push_back("推定强度" + low);
    if (shown && m.estimatedStrength > range.high) parts.push_back("推定强度" + high);
    // All out-of-range parts are joined into one Notice, for example 第2测区强度<10.0，推定强度<10.0,
    // followed by the range.
    if (!parts.empty()) {
      std::string text;
      for (const std::string& p : parts) text += (text.empty() ? "" : "，") + p;
      text += "，超出换算范围" + FixedText(range.low, 1) + "～" + FixedText(range.high, 1) + "MPa";
      Add(rule::kOutOfRange, Severity::Notice, std::move(text), FindingField::Readings);
    }
    // Only a result equal to false gives the below-grade notice.
    if (MeetsDesignGrade(m, range.low, range.high) == false) {
      Add(rule::kBelowGrade, Severity::Notice,
          "推定强度" + RangeText(m.estimatedStrength, range.low, range.high) + "MPa低于设计等级" +
              FieldUtf8(m.designGrade) + "，不满足设计要求",
          FindingField::DesignGrade);
    }
  }

  void Instrument(const MemberRecord& m) {
    struct Part {
      std::string_view label;
      bool blank;
      FindingField field;
    } parts[] = {{"仪器型号", Trimmed(FieldText(m.instrumentModel)).empty(), FindingField::InstrumentModel},
                 {"仪器编号", Trimmed(FieldText(m.instrumentNo)).empty(), FindingField::InstrumentNo},
                 {"检定证号", Trimmed(FieldText(m.certificateNo)).empty(), FindingField::CertificateNo}};
    std::string blanks;
    FindingField first = FindingField::None;
    for (const Part& p : parts) {
      if (!p.blank) continue;
      blanks += (blanks.empty() ? "" : "、") + std::string(p.label);
      // The focus goes to the first blank field, in the order model, number, certificate.
      if (first == FindingField::None) first = p.field;
    }
    if (blanks.empty()) return;
    Add(rule::kInstrument, Severity::Warning, blanks + "为空，请在构件信息中填写", first);
  }

  const CheckRequest& r_;
  std::vector<Finding>& out_;
  int index_ = 0;
};

// Needs the calc settings; each fault becomes an Error on its member, worded for a damaged file or
// a missing one.
void RuleFiles(const CheckRequest& r, std::vector<Finding>& out) {
  if (!r.calc) return;
  for (const MemberRuleFault& f : FindMemberRuleFaults(*r.members, r.chosen, *r.calc)) {
    std::string text = f.file.state == RuleFileState::Damaged
                           ? "规程文件 " + f.file.name + " 损坏：" + f.file.reason + "，请在规程管理中重新导入或生成"
                           : "缺少规程文件 " + f.file.name + "，请在规程管理中导入";
    out.push_back({f.member, rule::kRuleFile, Severity::Error, std::move(text), FindingField::Standard});
  }
}

void DuplicateNames(const CheckRequest& r, std::vector<Finding>& out) {
  // Names from the whole list are gathered, not only the chosen ones, so a chosen member that
  // shares its name with an unchosen one is still flagged. Names are compared after trimming
  // spaces.
  std::map<std::string, std::vector<int>> byName;
  for (int i = 0; i < r.members->GetSize(); ++i) {
    byName[Trimmed(FieldText(r.members->ElementAt(i).name))].push_back(i);
  }
  for (int i : r.chosen) {
    const auto& same = byName[Trimmed(FieldText(r.members->ElementAt(i).name))];
    if (same.size() < 2) continue;
    std::string others;
    for (int j : same) {
      // The others are listed one-based: if members 1 and 4 share a name, member 1's finding reads
      // 与第4个构件同名.
      if (j != i) others += (others.empty() ? "" : "、") + std::to_string(j + 1);
    }
    out.push_back({i, rule::kDuplicateName, Severity::Warning,
                   "与第" + others + "个构件同名，请在构件名称中改名", FindingField::Name});
  }
}

void ProjectFieldsOfFormat(const CheckRequest& r, std::vector<Finding>& out) {
  if (!r.reportFormat || !r.project) return;
  // The chosen members are the ticked ones of the report; a format that refuses them says so.
  std::vector<char> ticked(static_cast<std::size_t>(r.members->GetSize()), 0);
  // Safe to index, because CheckProject has already dropped chosen indexes outside the list.
  for (int i : r.chosen) ticked[static_cast<std::size_t>(i)] = 1;
  const FormatFit fit = CheckFormatFit(*r.reportFormat, *r.members, ticked, ReportMembers(ticked, 0));
  // A format that refuses these members gives one Error, and its fields are not checked.
  if (!fit.ok()) {
    out.push_back({std::nullopt, rule::kReportFormat, Severity::Error,
                   "报告格式" + std::to_string(*r.reportFormat) + "不能用这些构件生成：" + FormatFitReason(fit),
                   FindingField::None});
    return;
  }
  const std::string appDir = r.calc ? r.calc->appDir : std::string();
  // The first chosen member's area count decides which fields get printed; with no member chosen,
  // 10 is used.
  const int areas = r.chosen.empty() ? 10 : r.members->ElementAt(r.chosen.front()).areaCount;
  auto fields = PrintedProjectFields(*r.reportFormat, areas, appDir);
  // A format that cannot be filled is refused by the report itself, with its own message.
  if (!fields) return;
  for (const ProjectField* f : *fields) {
    if (!Trimmed(ProjectFieldText(*r.project, *f)).empty()) continue;
    out.push_back({std::nullopt, rule::kProjectFields, Severity::Warning,
                   "报告格式" + std::to_string(*r.reportFormat) + "要打印的“" + std::string(f->label) +
                       "”为空，请在工程信息中填写",
                   FindingField::Project});
  }
}

void Batch(const CheckRequest& r, std::vector<Finding>& out) {
  if (!r.batch) return;
  std::set<std::string> grades;
  std::set<int> standards;
  for (int i : r.chosen) {
    const MemberRecord& m = r.members->ElementAt(i);
    // Grades are trimmed, and a blank grade is listed as --.
    grades.insert(Trimmed(FieldText(m.designGrade)));
    standards.insert(m.standard);
  }
  auto joined = [](const std::set<std::string>& texts) {
    std::string list;
    for (const auto& t : texts) list += (list.empty() ? "" : "、") + GbkToUtf8Lossy(t.empty() ? "--" : t);
    return list;
  };
  if (grades.size() > 1) {
    out.push_back({std::nullopt, rule::kBatch, Severity::Warning,
                   "检测批的构件设计等级不同（" + joined(grades) + "），请只勾选同一设计等级的构件",
                   FindingField::None});
  }
  if (standards.size() > 1) {
    out.push_back({std::nullopt, rule::kBatch, Severity::Warning,
                   "检测批的构件所用规程不同，请只勾选同一规程的构件", FindingField::Standard});
  }
  // The minimum is compared to the chosen count after duplicates were removed.
  if (static_cast<int>(r.chosen.size()) < kBatchMinimum) {
    out.push_back({std::nullopt, rule::kBatch, Severity::Warning,
                   "检测批只有" + std::to_string(r.chosen.size()) + "个构件，少于规程要求的10个，请按单个构件推定",
                   FindingField::None});
  }
}

}  // namespace

std::vector<Finding> CheckProject(const CheckRequest& request) {
  std::vector<Finding> out;
  // With no member list there is nothing to check, so no findings come back.
  if (!request.members) return out;
  CheckRequest r = request;
  // Indexes outside the list are not members; each member is checked once, in list order.
  std::erase_if(r.chosen, [&](int i) { return i < 0 || i >= r.members->GetSize(); });
  std::sort(r.chosen.begin(), r.chosen.end());
  r.chosen.erase(std::unique(r.chosen.begin(), r.chosen.end()), r.chosen.end());

  std::vector<Finding> perMember;
  RuleFiles(r, perMember);
  std::set<int> withoutRules;
  // Read before DuplicateNames appends to the same list; every rule-file finding carries a member,
  // so dereferencing is sound here.
  for (const Finding& f : perMember) withoutRules.insert(*f.member);
  DuplicateNames(r, perMember);
  MemberChecks checks(r, perMember);
  for (int i : r.chosen) checks.Run(i, r.members->ElementAt(i), withoutRules.count(i) > 0);
  // Member by member, each member's findings in the order of the rules.
  auto order = [](std::string_view id) {
    constexpr std::string_view kOrder[] = {rule::kReadings, rule::kRuleFile, rule::kTestDate,
                                           rule::kAge, rule::kAreas, rule::kCarbonationCoverage,
                                           rule::kOutOfRange, rule::kBelowGrade,
                                           rule::kDuplicateName, rule::kInstrument};
    // An id not in kOrder gives the array's length and sorts last.
    return std::find(std::begin(kOrder), std::end(kOrder), id) - std::begin(kOrder);
  };
  // Every finding here has a member. The stable sort keeps same-rule findings of one member in the
  // order they were added.
  std::stable_sort(perMember.begin(), perMember.end(), [&](const Finding& a, const Finding& b) {
    if (*a.member != *b.member) return *a.member < *b.member;
    return order(a.rule) < order(b.rule);
  });
  out = std::move(perMember);
  // Project-level findings have no member, so they go after the sort, format first and then batch.
  ProjectFieldsOfFormat(r, out);
  Batch(r, out);
  return out;
}

int ProblemCount(const std::vector<Finding>& findings) {
  // Notices are not counted as problems, so findings with only notices let output go on without a
  // question.
  return static_cast<int>(std::count_if(findings.begin(), findings.end(), [](const Finding& f) {
    return f.severity == Severity::Error || f.severity == Severity::Warning;
  }));
}

bool HasErrors(const std::vector<Finding>& findings) {
  return std::any_of(findings.begin(), findings.end(),
                     [](const Finding& f) { return f.severity == Severity::Error; });
}

}  // namespace korvane
