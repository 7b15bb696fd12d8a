#pragma once
// Which members go into a report, and the conditions some formats put on them.

#include <optional>
#include <span>
#include <string>
#include <string_view>
#include <vector>

#include "records/member_list.h"
#include "records/result.h"

namespace korvane {

// A member is reported when its row is ticked, or, with nothing ticked, when it is the
// current member (the rule of printing): ticked holds one flag per member.
std::vector<int> ReportMembers(std::span<const char> ticked, int currentMember);

// A member name by the naming rule of the building summary with building numbers
// ("10#20FZ1234": building 10, floor 20, kind Z, axis 1234). Blanks are ignored; the building
// number ("a#", one or two characters) may be left out; the floor has one or two characters,
// the kind is Z (柱), L (梁) or Q (墙), the axis at least three characters.
struct BuildingMemberName {
  std::string building;  // "" when the name has none
  std::string floor;     // the characters before 'F'
  char kind = 0;         // 'Z', 'L' or 'Q'
  std::string axis;      // GBK bytes after the kind
};
std::optional<BuildingMemberName> ParseBuildingMemberName(std::string_view gbkName);
bool IsBuildingMemberName(std::string_view gbkName);

inline constexpr std::string_view kSelectMembersMessage = "请选择构件！";
inline constexpr std::string_view kNamingRuleMessage =
    "所选择的构件中存在无法识别的构件名称，\r\n请检查构件名称是否规范！\r\n\r\n构件命名规则: "
    "a#bFcd\r\na-楼号,#-楼号分隔符\r\nb-楼层,F-楼层分隔符\r\nc-类型(Z-柱、L-梁、Q-墙)\r\nd-"
    "轴线(长度不限)\r\n\r\n举例:\r\n10#20FZ1234\r\n十号楼二十层 柱 1234(轴线)";
inline constexpr std::string_view kAreaCountMessage =
    "所选择测区不一致或者不是5个或10个测区，请重新选择！";

// The number of test areas all reported members share, or 0 when they differ.
int CommonAreaCount(const MemberList& members, std::span<const int> reported);

// The checks of the report command for a format: the message to show when it is refused.
// commonAreaCount is set for the formats chosen by area count.
Status CheckReportMembers(int format, const MemberList& members, std::span<const char> ticked,
                          std::span<const int> reported, int& commonAreaCount);

}  // namespace korvane
