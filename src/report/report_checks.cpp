#include "report/report_checks.h"

#include "print/printed_members.h"
#include "records/gbk_text.h"

namespace korvane {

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
  if (hash == 1 || hash == 2) {
    out.building = s.substr(0, hash);
    s.erase(0, hash + 1);
  }
  auto f = s.find('F');
  if (f != 1 && f != 2) return std::nullopt;
  if (s.size() < f + 5) return std::nullopt;
  out.kind = s[f + 1];
  if (out.kind != 'Z' && out.kind != 'L' && out.kind != 'Q') return std::nullopt;
  out.floor = s.substr(0, f);
  out.axis = s.substr(f + 2);
  return out;
}

bool IsBuildingMemberName(std::string_view gbkName) { return ParseBuildingMemberName(gbkName).has_value(); }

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

Status CheckReportMembers(int format, const MemberList& members, std::span<const char> ticked,
                          std::span<const int> reported, int& commonAreaCount) {
  if (format == 5) {
    bool any = false;
    for (int i = 0; i < static_cast<int>(ticked.size()) && i < members.GetSize(); ++i) {
      if (!ticked[i]) continue;
      any = true;
      if (!IsBuildingMemberName(FieldText(members.ElementAt(i).name))) return Error{std::string(kNamingRuleMessage)};
    }
    if (!any) return Error{std::string(kSelectMembersMessage)};
  }
  if (format == 6 || format == 7) {
    commonAreaCount = CommonAreaCount(members, reported);
    if (commonAreaCount != 5 && commonAreaCount != 10) return Error{std::string(kAreaCountMessage)};
  }
  return Status::Ok();
}

}  // namespace korvane
