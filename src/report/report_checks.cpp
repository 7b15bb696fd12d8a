#include "report/report_checks.h"

#include "records/gbk_text.h"

namespace korvane {

bool IsReportMember(int i, std::span<const char> ticked, int checkedCount, int currentMember) {
  bool isTicked = i >= 0 && i < static_cast<int>(ticked.size()) && ticked[i];
  return isTicked || (checkedCount == 0 && i == currentMember);
}

std::vector<int> ReportMembers(std::span<const char> ticked, int currentMember) {
  int checked = 0;
  for (char t : ticked) checked += t ? 1 : 0;
  std::vector<int> out;
  for (int i = 0; i < static_cast<int>(ticked.size()); ++i) {
    if (IsReportMember(i, ticked, checked, currentMember)) out.push_back(i);
  }
  return out;
}

bool IsBuildingMemberName(std::string_view gbkName) {
  std::string s;
  for (char c : gbkName) {
    if (c != ' ') s += c;
  }
  auto hash = s.find('#');
  if (hash == 1 || hash == 2) s.erase(0, hash + 1);
  auto f = s.find('F');
  if (f != 1 && f != 2) return false;
  if (s.size() < f + 5) return false;
  char kind = s[f + 1];
  return kind == 'Z' || kind == 'L' || kind == 'Q';
}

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
