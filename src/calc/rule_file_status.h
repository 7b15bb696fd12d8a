#pragma once
// Every standard with how it converts and the state of each rule file it may load: what a
// lab checks before signing a number, and what it must bring when a file is missing.

#include <map>
#include <string>
#include <vector>

#include "calc/calc_context.h"
#include "calc/conversion.h"

namespace korvane {

enum class RuleFileState { Present, Missing, Damaged };

struct RuleFileStatus {
  std::string name;          // "Info/全国旧版.CALC"
  std::string usedBy;        // which members load it ("非泵送", "表面", ...); empty: all
  std::string path;          // the file that is read; the application folder's when missing
  RuleFileState state = RuleFileState::Missing;
  bool inDataFolder = false; // found in the data folder rather than the application folder
  std::string reason;        // why a damaged file cannot be used
};

struct ConversionText {
  std::string usedBy;  // which members convert this way; empty: all
  std::string text;    // the curve as a formula with its rounding, or which table
};

struct StandardStatus {
  int index = 0;
  std::string shortName;
  std::string number;
  std::vector<ConversionText> conversions;
  double depthCap = 0.0;  // largest carbonation depth used, 0 when not capped
  double rangeLow = 0.0;  // range while the rule file cannot be read
  double rangeHigh = 0.0;
  std::vector<RuleFileStatus> files;
  bool Ready() const;     // every file present
};

// The state of one rule file ("Info/..."), found as the loader finds it.
RuleFileStatus CheckRuleFile(const CalcContext& ctx, const std::string& name);

// The conversion of a case as the user reads it, e.g.
// "f = 0.034488·R^1.94·10^(-0.0173·d)，保留 1 位小数".
std::string DescribeConversion(const ConversionCase& conversion);

// One entry per standard, in index order.
std::vector<StandardStatus> ListStandardStatus(const CalcContext& ctx);

// The state of the rule file a member loads, for lists that ask for every row at every paint:
// a file is read again only when its path, size or modification time changed.
class RuleFileHealth {
 public:
  // The state of "Info/..." as the loader would find it now.
  const RuleFileStatus& Check(const CalcContext& ctx, const std::string& name);

 private:
  struct Entry {
    long long size = -1;
    long long mtime = 0;
    long long mtimeNs = 0;
    RuleFileStatus status;
  };
  std::map<std::string, Entry> entries_;
};

// The file a member of this standard loads, with the loader's own rules (standards that clear
// the pumped flag load their one file).
std::string MemberRuleFileName(int standard, int pumped, int surface);

// The text of a state as the status table shows it ("存在", "缺少", "损坏").
const char* RuleFileStateText(RuleFileState state);
// The state with where the file was found and why a damaged one cannot be used, e.g.
// "损坏（用户文件夹）：文件头标记不符"; a missing file is just "缺少".
std::string RuleFileStatusText(const RuleFileStatus& status);

}  // namespace korvane
