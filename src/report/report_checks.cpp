/*
 * Decides which members a report holds and whether a format can be made from them. CheckFormatFit
 * runs the per-format rules and fills a FormatFit; FormatFitReason turns it into a short line for
 * the format list and FormatFitMessage into the text the report command shows. CheckReportMembers
 * joins the check and the message and hands formats 6 and 7 their common area count. The naming
 * rules work on GBK bytes, so every position is a byte position.
 */
#include "report/report_checks.h"

#include "print/printed_members.h"
#include "records/member_helpers.h"
#include "report/spreadsheet_formats.h"
#include "records/gbk_text.h"

namespace korvane {

// Collects the indexes of the set flags and leaves the choice of what to report, given the member
// count, to PrintedMembers.
std::vector<int> ReportMembers(std::span<const char> ticked, int currentMember) {
  std::vector<int> indexes;
  for (int i = 0; i < static_cast<int>(ticked.size()); ++i) {
    if (ticked[static_cast<std::size_t>(i)]) indexes.push_back(i);
  }
  return PrintedMembers(indexes, currentMember, static_cast<int>(ticked.size()));
}

std::optional<BuildingMemberName> ParseBuildingMemberName(std::string_view gbkName) {
  std::string s;
  for (char c : gbkName) {
    if (c != ' ') s += c;
  }
  BuildingMemberName out;
  auto hash = s.find('#');
  // Tracing "10#20FZ1234": the '#' is at 2, so building is "10" and s becomes "20FZ1234"; 'F' is
  // at 2, the size 8 reaches f + 5 = 7, so kind is 'Z', floor "20", axis "1234". A '#' at any
  // other position is not a building separator and stays in the text.
  if (hash == 1 || hash == 2) {
    out.building = s.substr(0, hash);
    s.erase(0, hash + 1);
  }
  auto f = s.find('F');
  if (f != 1 && f != 2) return std::nullopt;
  // f + 5 bytes make room for the floor, 'F', the kind and at least three axis bytes; only the
  // first 'F' is looked at.
  if (s.size() < f + 5) return std::nullopt;
  out.kind = s[f + 1];
  if (out.kind != 'Z' && out.kind != 'L' && out.kind != 'Q') return std::nullopt;
  out.floor = s.substr(0, f);
  out.axis = s.substr(f + 2);
  return out;
}

bool IsBuildingMemberName(std::string_view gbkName) { return ParseBuildingMemberName(gbkName).has_value(); }

char LeadingKindLetter(std::string_view gbkName) {
  const auto first = gbkName.find_first_not_of(' ');
  if (first == std::string_view::npos) return 0;
  const char c = gbkName[first];
  return c == 'Z' || c == 'L' || c == 'Q' ? c : 0;
}

// The first reported member sets the count and the first one that differs returns 0; no reported
// members also gives 0.
int CommonAreaCount(const MemberList& members, std::span<const int> reported) {
  int common = 0;
  for (int i : reported) {
    int n = members.ElementAt(i).areaCount;
    if (common == 0) {
      common = n;
    } else if (n != common) {
      return 0;
    }
  }
  return common;
}

FormatFit CheckFormatFit(int format, const MemberList& members, std::span<const char> ticked,
                         std::span<const int> reported) {
  FormatFit fit;
  fit.commonAreaCount = CommonAreaCount(members, reported);
  // Format 5 checks the ticked flags, not the reported list, so the current-member fallback never
  // applies; the first ticked name that breaks the rule stops the check.
  if (format == 5) {
    bool any = false;
    for (int i = 0; i < static_cast<int>(ticked.size()) && i < members.GetSize(); ++i) {
      if (!ticked[static_cast<std::size_t>(i)]) continue;
      any = true;
      const MemberRecord& m = members.ElementAt(i);
      if (!IsBuildingMemberName(FieldText(m.name))) {
        fit.obstacle = FormatObstacle::NamingRule;
        fit.memberName = FieldUtf8(m.name);
        return fit;
      }
    }
    if (!any) fit.obstacle = FormatObstacle::NoTickedMembers;
    return fit;
  }
  if (format == 8) {
    // The summary without building numbers sorts the ticked members by the letter their
    // names begin with; without one such member it would be a report of nothing.
    bool any = false;
    for (int i = 0; i < static_cast<int>(ticked.size()) && i < members.GetSize(); ++i) {
      if (!ticked[static_cast<std::size_t>(i)]) continue;
      any = true;
      if (LeadingKindLetter(FieldText(members.ElementAt(i).name)) != 0) return fit;
    }
    fit.obstacle = any ? FormatObstacle::NoKindLetter : FormatObstacle::NoTickedMembers;
    return fit;
  }
  if (format == 6 || format == 7) {
    // Counts 5, 5, 10 give 0 and MixedAreaCounts; all 8 give AreaCountNot5Or10; with no reported
    // members the count is 0 and the result is AreaCountNot5Or10.
    if (fit.commonAreaCount == 0 && !reported.empty()) {
      fit.obstacle = FormatObstacle::MixedAreaCounts;
    } else if (fit.commonAreaCount != 5 && fit.commonAreaCount != 10) {
      fit.obstacle = FormatObstacle::AreaCountNot5Or10;
    }
    return fit;
  }
  // For formats with a sheet layout, the first reported member with more areas than a block holds
  // is named together with its count and the limit.
  if (const SheetLayout* layout = FindSheetLayout(format)) {
    for (int i : reported) {
      const MemberRecord& m = members.ElementAt(i);
      if (AreaCount(m) > layout->maxAreas) {
        fit.obstacle = FormatObstacle::TooManyAreas;
        fit.memberName = FieldUtf8(m.name);
        fit.memberAreas = AreaCount(m);
        fit.areaLimit = layout->maxAreas;
        return fit;
      }
    }
  }
  return fit;
}

std::string FormatFitReason(const FormatFit& fit) {
  switch (fit.obstacle) {
    case FormatObstacle::None: return {};
    case FormatObstacle::NoTickedMembers: return "只用勾选的构件，没有勾选构件";
    case FormatObstacle::NamingRule: return "构件名称“" + fit.memberName + "”不符合命名规则 a#bFcd";
    case FormatObstacle::MixedAreaCounts: return "所选构件的测区数不一致，须同为5个或10个";
    case FormatObstacle::AreaCountNot5Or10:
      return "测区数须为5个或10个，所选构件为" + std::to_string(fit.commonAreaCount) + "个";
    case FormatObstacle::NoKindLetter: return "没有名称以Z（柱）、L（梁）或Q（墙）开头的勾选构件";
    case FormatObstacle::TooManyAreas:
      return "每个构件最多" + std::to_string(fit.areaLimit) + "个测区，构件“" + fit.memberName + "”有" +
             std::to_string(fit.memberAreas) + "个";
  }
  return {};
}

std::string FormatFitMessage(int format, const FormatFit& fit) {
  switch (fit.obstacle) {
    case FormatObstacle::None: return {};
    case FormatObstacle::NoTickedMembers: return std::string(kSelectMembersMessage);
    case FormatObstacle::NamingRule: return std::string(kNamingRuleMessage);
    case FormatObstacle::NoKindLetter: return std::string(kKindLetterMessage);
    case FormatObstacle::MixedAreaCounts:
    case FormatObstacle::AreaCountNot5Or10: return std::string(kAreaCountMessage);
    case FormatObstacle::TooManyAreas:
      return "客户格式" + std::to_string(format) + "每个构件最多" + std::to_string(fit.areaLimit) + "个测区，构件" +
             fit.memberName + "有" + std::to_string(fit.memberAreas) + "个测区。";
  }
  return {};
}

Status CheckReportMembers(int format, const MemberList& members, std::span<const char> ticked,
                          std::span<const int> reported, int& commonAreaCount) {
  FormatFit fit = CheckFormatFit(format, members, ticked, reported);
  // Formats 6 and 7 get the count even when the check fails; for any other format the caller's
  // value is left as it was.
  if (format == 6 || format == 7) commonAreaCount = fit.commonAreaCount;
  if (!fit.ok()) return Error{FormatFitMessage(format, fit)};
  return Status::Ok();
}

}  // namespace korvane
