#pragma once
// What an evaluation needs besides the member: where the rule files are, the age-correction
// switch, the valid strength range that loading rules sets, and where status texts go.

#include <functional>
#include <memory>
#include <string>
#include <string_view>

namespace korvane {

class RuleCache;

struct CalcContext {
  std::string appDir;         // application folder, ending in '/'; rule files are in appDir + "Info/"
  // The user's data folder, ending in '/'. Its Info/ is searched before the application's, so
  // a lab can bring rule files without write access to the installation; empty: not searched.
  std::string dataDir;
  bool ageCorrection = false;
  double strengthLow = 10.0;  // set by every rule load
  double strengthHigh = 60.0;
  // Status-line texts ("\r\n读取规程文件:...错误。"); may be empty.
  std::function<void(std::string_view)> status;
  // Optional cache of loaded rule files, keyed by path and modification time.
  std::shared_ptr<RuleCache> cache;
  // Pause between attempts to open a rule file that exists but cannot be opened; empty means
  // sleep. Tests count the pauses instead of sleeping.
  std::function<void(int milliseconds)> wait;
};

}  // namespace korvane
