#pragma once
// The 29 standards a member can be evaluated under: selector name, printed standard number,
// rule file, the strength range that applies when the rule file cannot be read, and which
// correction tables the test-area computation uses. Texts are UTF-8.

#include <string>
#include <string_view>

namespace korvane {

inline constexpr int kStandardCount = 29;

// Where the angle correction of a test area comes from.
enum class AngleSource {
  RuleFile,      // T2 of the rule file
  None,          // always 0
  BuiltinTable,  // the built-in table of the Guizhou pumped standard
};

// Where the surface correction of a test area comes from.
enum class SurfaceSource {
  RuleFile,               // T3 of the rule file
  None,                   // always 0
  BuiltinTableIfPumped,   // built-in pumped surface table when pumped, else T3
};

struct StandardInfo {
  std::string_view shortName;        // text of the standard selectors
  std::string_view number;           // standard number printed in tables and reports
  std::string_view ruleFile;         // rule file base name (pumped members, or always)
  std::string_view ruleFileNotPumped;  // base name for members not pumped, when it differs
  double rangeLow;                   // strength range while the rule file cannot be read
  double rangeHigh;
  bool surfaceDigit;                 // the member's surface digit is part of the file name
  bool clearsPumped;                 // loading the rules clears the member's pumped flag
  AngleSource angle;
  SurfaceSource surface;
};

// Catalogue entry of index 0..28; nullptr outside.
const StandardInfo* FindStandard(int index);

std::string_view StandardName(int index);    // empty outside 0..28
std::string_view StandardNumber(int index);  // empty outside 0..28

// Rule file of a member relative to the application folder, e.g. "Info/全国旧版.CALC";
// standards 0 and 26 carry the surface digit before the extension ("Info/北京规程1.CALC").
// Empty for an index outside 0..28.
std::string RuleFileName(int index, int pumped, int surface);

}  // namespace korvane
