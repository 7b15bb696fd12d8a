#pragma once
// Conversion of a test area's corrected rebound and carbonation depth into a strength, by the
// curve, rule-file table or national table of the member's standard.

#include "calc/rule_tables.h"

namespace korvane {

enum class ConversionMethod {
  None,                    // the standard has no conversion for this case: 0
  Power,                   // a * R^b * 10^(c * d)
  FujianCrushed,           // 0.013187 * R^2.189 * 10^(-0.2433 * (1 - 1.3241^-d))
  YunnanQuadratic,         // (0.0022 R^2 + 1.506 R - 16) * 10^(-0.0173 d)
  RuleFileTable,           // T1 of the rule file
  NationalTable,           // built-in national table, pumped or not as the member
  NationalTableNotPumped,  // built-in national table for non-pumped concrete
};

// One line of the conversion catalogue; the first line that matches a member applies.
struct ConversionCase {
  int standard;    // -1: every standard not listed before
  int pumped;      // -1 any, 0 not pumped, 1 pumped
  int surface;     // -1 any, else the member's surface byte
  bool tableMode;  // applies only when the member's tableLookup byte is set
  ConversionMethod method;
  double a, b, c;
  int decimals;
  double depthCap;  // larger depths are replaced by this one; 0 = no cap
  bool qingdaoAdjustment;
};

// The conversion case of a member (never null).
const ConversionCase& FindConversionCase(int standard, bool pumped, int surface,
                                         bool tableLookup);

// The depth a case converts with (and looks the pumped correction up with).
double CappedDepth(const ConversionCase& conversion, double d);

// Conversion strength for corrected rebound r and (capped) depth d in mm.
double ConvertStrength(const ConversionCase& conversion, const RuleTables& rules, bool pumped,
                       double r, double d, double strengthHigh);

// Range adjustment of standard 27 applied to the rounded curve value (not rounded again).
double QingdaoAdjustment(double f);

}  // namespace korvane
