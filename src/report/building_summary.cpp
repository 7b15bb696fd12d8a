/*
 * Turns the ticked members of a report input into the fill data of the building summary.
 * CollectFloorGroups reads each ticked member into a FloorGroup, drops those whose name yields no
 * kind, and sorts each kind's list by grade, then floor. BuildBuildingSummary depends on that
 * order: GradeRuns cuts each list into runs of equal grade, and each run becomes a range line, a
 * block of table rows sharing one grade cell, and one batch group. Header fields come from the
 * last ticked member, and progress and cancellation are checked once per table row.
 */
#include "report/building_summary.h"

#include <algorithm>
#include <span>

#include "calc/batch_evaluation.h"
#include "records/number_text.h"
#include "report/project_fields.h"
#include "report/report_checks.h"
#include "report/report_texts.h"

namespace korvane {
namespace {

// Indexed by KindOf's result, so the words follow the order Z, L, Q of KindLists.
constexpr const char* kKindWords[3] = {"柱", "梁", "墙"};

// Any other letter gives -1, and the caller then skips the member.
int KindOf(char c) { return c == 'Z' ? 0 : c == 'L' ? 1 : c == 'Q' ? 2 : -1; }

// Reads the number after the grade's first character, e.g. "C30" gives 30; a second character of
// '-' gives 30 directly.
int GradeOf(const MemberRecord& m) {
  std::string_view g = FieldText(m.designGrade);
  if (g.size() >= 2 && g[1] == '-') return 30;
  return static_cast<int>(LeadingInt(g.size() > 1 ? g.substr(1) : std::string_view()));
}

// Runs of equal grade in a sorted list: [begin, end) pairs.
std::vector<std::pair<std::size_t, std::size_t>> GradeRuns(const std::vector<FloorGroup>& list) {
  // Needs equal grades to be adjacent, which the sort in CollectFloorGroups ensures; e.g. grades
  // 25,25,30 give the runs (0,2) and (2,3).
  std::vector<std::pair<std::size_t, std::size_t>> runs;
  for (std::size_t i = 0; i < list.size();) {
    std::size_t j = i;
    while (j < list.size() && list[j].grade == list[i].grade) ++j;
    runs.emplace_back(i, j);
    i = j;
  }
  return runs;
}

}  // namespace

// Members whose name fails to parse, is empty after removing spaces, or has an unknown kind letter
// are left out of every list.
KindLists CollectFloorGroups(const ReportInput& in, bool withBuildingNumbers) {
  KindLists lists;
  for (int i : in.Ticked()) {
    const MemberRecord& m = in.Member(i);
    FloorGroup g;
    g.member = i;
    int kind = -1;
    if (withBuildingNumbers) {
      auto parsed = ParseBuildingMemberName(FieldText(m.name));
      if (!parsed) continue;
      kind = KindOf(parsed->kind);
      g.floor = static_cast<int>(LeadingInt(parsed->floor));
      g.location = GbkToUtf8Lossy(parsed->axis);
      // An empty building part leaves only the floor text; otherwise the building number is
      // written as a Chinese numeral in front of it.
      g.floorText = (parsed->building.empty() ? std::string()
                                              : ChineseNumeral(static_cast<int>(LeadingInt(parsed->building))) + "号楼") +
                    FloorText(g.floor);
    } else {
      // Spaces are removed first, so the kind letter and the location come from the compacted
      // name.
      std::string name;
      for (char c : FieldText(m.name)) {
        if (c != ' ') name += c;
      }
      if (name.empty()) continue;
      kind = KindOf(LeadingKindLetter(name));
      g.floor = m.floor;
      g.location = GbkToUtf8Lossy(name.substr(1));
      g.floorText = FloorText(g.floor);
    }
    if (kind < 0) continue;
    g.castDate = std::string(FieldText(m.castDate));
    g.carbonation = m.meanCarbonation;
    g.estimated = m.estimatedStrength;
    g.grade = GradeOf(m);
    g.range = in.RangeOf(m);
    g.percent = GradePercentText(m.estimatedStrength, g.grade, g.range);
    lists.kinds[kind].push_back(g);
  }
  // The sort is stable, so members with equal grade and floor keep their ticked order.
  for (auto& list : lists.kinds) {
    std::stable_sort(list.begin(), list.end(), [](const FloorGroup& a, const FloorGroup& b) {
      return a.grade != b.grade ? a.grade < b.grade : a.floor < b.floor;
    });
  }
  return lists;
}

// Fails only when cancelled while the table rows are filled; every other gap becomes an empty or
// dash text.
Result<FillData> BuildBuildingSummary(const ReportInput& in, bool withBuildingNumbers) {
  KindLists lists = CollectFloorGroups(in, withBuildingNumbers);
  std::vector<int> ticked = in.Ticked();
  // With nothing ticked, the date and concrete fields are set to empty strings.
  const MemberRecord* last = ticked.empty() ? nullptr : &in.Member(ticked.back());
  in.Status(Format("\r\n=>正在生成报告：共%d个构件。", in.ProgressCount()));

  FillData data;
  SetProjectFields(data, *in.project,
                   {"reportNo", "projectName", "commissioningParty", "projectAddress", "client", "designer",
                    "contractor", "siteSupervisor", "producer", "commissionDate", "structureType", "floorArea"});
  data.Set("testDate", last ? DateAs(FieldText(last->testDate), "%Y年%m月%d日") : "");
  data.Set("castDate", last ? FieldUtf8(last->castDate) : "");
  data.Set("concrete", last ? (last->pumped ? "泵送混凝土" : "非泵送混凝土") : "");
  data.Set("today", Format("%04d年%02d月%02d日", in.today.year, in.today.month, in.today.day));

  // Strength ranges and design grades per floor span of each grade group.
  auto& ranges = data.List("ranges");
  std::string grades;
  for (int k = 0; k < 3; ++k) {
    const auto& list = lists.kinds[k];
    std::string kindGrades;
    for (auto [b, e] : GradeRuns(list)) {
      // lo and hi index the lowest and highest estimate in the run; the first one found wins ties.
      std::size_t lo = b, hi = b;
      for (std::size_t i = b; i < e; ++i) {
        if (list[i].estimated < list[lo].estimated) lo = i;
        if (list[i].estimated > list[hi].estimated) hi = i;
      }
      ranges.emplace_back().Set(
          "line", Format("%s～%s%s在%sMPa～%sMPa之间(设计强度为C%d);", list[b].floorText.c_str(),
                         list[e - 1].floorText.c_str(), kKindWords[k],
                         StrengthText(list[lo].estimated, list[lo].range).c_str(),
                         StrengthText(list[hi].estimated, list[hi].range).c_str(), list[b].grade));
      // With building numbers, grades are gathered per kind, e.g. "柱为C30、C35，梁为C30"; otherwise
      // each span gets its own sentence ending in ";".
      if (withBuildingNumbers) {
        kindGrades += (kindGrades.empty() ? "" : "、") + Format("C%d", list[b].grade);
      } else {
        grades += Format("%s～%s%s为C%d;", list[b].floorText.c_str(), list[e - 1].floorText.c_str(),
                         kKindWords[k], list[b].grade);
      }
    }
    if (withBuildingNumbers && !kindGrades.empty()) {
      grades += (grades.empty() ? "" : "，") + std::string(kKindWords[k]) + "为" + kindGrades;
    }
  }
  // ";" is a single byte, so pop_back removes all of it.
  if (!withBuildingNumbers && !grades.empty()) grades.pop_back();  // the last ";"
  data.Set("grades", grades);
  // Columns and walls are counted together, beams on their own.
  data.Set("columnAndWallCount", Format("%d", static_cast<int>(lists.kinds[0].size() + lists.kinds[2].size())));
  data.Set("beamCount", Format("%d", static_cast<int>(lists.kinds[1].size())));
  int kinds = 0;
  for (auto& l : lists.kinds) kinds += l.empty() ? 0 : 1;
  data.Set("kindCount", Format("%d", kinds));

  in.Status("正在填写数据。");
  const char* dateLayout = withBuildingNumbers ? "%Y.%m.%d" : "%Y年%m月%d日";
  auto& tables = data.List("tables");
  // tableNo counts only the kinds that have rows, and rowNo keeps counting across tables.
  int tableNo = 1, rowNo = 1, written = 0;
  int checked = in.CheckedCount();
  for (int k = 0; k < 3; ++k) {
    const auto& list = lists.kinds[k];
    if (list.empty()) continue;
    FillData& table = tables.emplace_back();
    table.Set("tableNo", Format("%d", tableNo++));
    table.Set("kind", kKindWords[k]);
    auto& rows = table.List("rows");
    for (auto [b, e] : GradeRuns(list)) {
      for (std::size_t i = b; i < e; ++i) {
        if (in.Cancelled()) return ReportCancelled();
        // A checked count of zero shows 0% rather than dividing by zero.
        double pct = checked ? written * 100.0 / checked : 0.0;
        in.Status(Format(k == 2 ? "正在填写数据 %.0f%%" : "正在填写数据 %2.0f%%", pct));
        in.Fraction(pct / 100.0);
        const FloorGroup& g = list[i];
        FillData& row = rows.emplace_back();
        row.Set("rowNo", Format("%d", rowNo++));
        row.Set("floor", g.floorText);
        row.Set("location", g.location);
        row.Set("castDate", g.castDate.empty() ? "" : DateAs(g.castDate, dateLayout));
        // A negative carbonation depth is shown as "--".
        row.Set("carbonation", g.carbonation < 0 ? "--" : Format("%.1f", g.carbonation));
        row.Set("estimated", StrengthText(g.estimated, g.range));
        row.Set("percent", g.percent);
        // Only the first row of a run shows the grade. When the run has more than one row, its
        // cells are merged vertically: Start on the first row, Continue on the rest.
        bool first = i == b;
        row.Set("grade", first ? Format("C%d", g.grade) : "");
        if (e - b > 1) row.merges["grade"] = first ? CellMerge::Start : CellMerge::Continue;
        ++written;
      }
    }
  }

  // Each grade group evaluated as one batch.
  auto& groups = data.List("groups");
  // The indices held in FloorGroup::member point into this span of all members, not only the
  // ticked ones.
  std::span<const MemberRecord> records(in.members->data(), static_cast<std::size_t>(in.members->GetSize()));
  for (int k = 0; k < 3; ++k) {
    const auto& list = lists.kinds[k];
    for (auto [b, e] : GradeRuns(list)) {
      std::vector<int> members;
      for (std::size_t i = b; i < e; ++i) members.push_back(list[i].member);
      // The members are passed to BatchStatistics in ascending index order, not in floor order.
      std::sort(members.begin(), members.end());
      FillData& group = groups.emplace_back();
      const std::string& first = list[b].floorText;
      const std::string& lastFloor = list[e - 1].floorText;
      group.Set("title", Format("%s～%s%s（C%d）", first.c_str(), lastFloor.c_str(), kKindWords[k], list[b].grade));
      group.Set("floors", Format("%s～%s", first.c_str(), lastFloor.c_str()));
      group.Set("kind", kKindWords[k]);
      auto stats = BatchStatistics(records, members);
      // With no statistics, n, mean, stdDev and estimate are all set to "--".
      if (stats) {
        BatchEstimateResult est = BatchEstimate(*stats, BatchSettings{});
        group.Set("n", Format("%d", stats->areaCount));
        if (stats->OutOfRange()) {
          // No estimate from stand-in values; the row says why instead.
          group.Set("mean", "---");
          group.Set("stdDev", "---");
          group.Set("estimate", std::string(kBatchOutOfRangeReason));
        } else {
          group.Set("mean", Format("%.1f", stats->mean));
          // A negative standard deviation is shown as "---", and an estimate that was not computed
          // as "--".
          group.Set("stdDev", stats->stdDev < 0.0 ? std::string("---") : Format("%.2f", stats->stdDev));
          group.Set("estimate", est.estimated.computed() ? Format("%.1f", est.estimated.value) : "--");
        }
      } else {
        for (const char* f : {"n", "mean", "stdDev", "estimate"}) group.Set(f, "--");
      }
    }
  }
  in.Fraction(1.0);
  if (withBuildingNumbers) in.Status("完成。");
  return data;
}

}  // namespace korvane
