#pragma once
// Which members go into a report, and the conditions some formats put on them.

#include <optional>
#include <span>
#include <string>
#include <string_view>
#include <vector>

#include "records/member_list.h"
#include "records/member_record.h"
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
// The kind a name begins with for the building summary without building numbers, blanks
// ignored: 'Z' (柱), 'L' (梁), 'Q' (墙), or 0 for any other name.
char LeadingKindLetter(std::string_view gbkName);

inline constexpr std::string_view kSelectMembersMessage = "请选择构件！";
inline constexpr std::string_view kNamingRuleMessage =
    "所选择的构件中存在无法识别的构件名称，\r\n请检查构件名称是否规范！\r\n\r\n构件命名规则: "
    "a#bFcd\r\na-楼号,#-楼号分隔符\r\nb-楼层,F-楼层分隔符\r\nc-类型(Z-柱、L-梁、Q-墙)\r\nd-"
    "轴线(长度不限)\r\n\r\n举例:\r\n10#20FZ1234\r\n十号楼二十层 柱 1234(轴线)";
inline constexpr std::string_view kKindLetterMessage =
    "所选择的构件中没有名称以Z（柱）、L（梁）或Q（墙）开头的构件，\r\n"
    "地区格式08按构件名称的第一个字母分为柱、梁、墙，请检查构件名称！";
inline constexpr std::string_view kAreaCountMessage =
    "所选择测区不一致或者不是5个或10个测区，请重新选择！";

// The number of test areas all reported members share, or 0 when they differ.
int CommonAreaCount(const MemberList& members, std::span<const int> reported);

// Whether a format can be made for the members, and what stands in the way when it cannot.
enum class FormatObstacle {
  None,
  NoTickedMembers,    // the format reports ticked members only and none is ticked
  NamingRule,         // a ticked member's name does not follow a#bFcd
  MixedAreaCounts,    // the format needs one area count and the members' counts differ
  AreaCountNot5Or10,  // the members share an area count other than 5 or 10
  TooManyAreas,       // a member has more areas than a block of the spreadsheet holds
  NoKindLetter,       // no ticked member's name begins with Z, L or Q (the summary would be empty)
};
struct FormatFit {
  FormatObstacle obstacle = FormatObstacle::None;
  int commonAreaCount = 0;  // the area count the members share (0 when they differ)
  std::string memberName;   // UTF-8: the member that breaks the rule (naming, too many areas)
  int memberAreas = 0;      // that member's area count (too many areas)
  int areaLimit = 0;        // the most areas a block holds (too many areas)
  bool ok() const { return obstacle == FormatObstacle::None; }
};
// ticked: one flag per member; reported: the members the report would hold (ReportMembers).
FormatFit CheckFormatFit(int format, const MemberList& members, std::span<const char> ticked,
                         std::span<const int> reported);
// A short line for the list of formats: "" when the format can be made, else the reason
// ("所选构件的测区数不一致" …).
std::string FormatFitReason(const FormatFit& fit);
// The message the report command shows when it refuses the format.
std::string FormatFitMessage(int format, const FormatFit& fit);

// The checks of the report command for a format: the message to show when it is refused.
// commonAreaCount is set for the formats chosen by area count.
Status CheckReportMembers(int format, const MemberList& members, std::span<const char> ticked,
                          std::span<const int> reported, int& commonAreaCount);

}  // namespace korvane
