/*
 * Picks a conversion case for a member from an ordered table by standard, pumped flag, surface and
 * table mode, then turns a rebound value r and a carbonation depth d into a strength by that
 * case's method. FindConversionCase returns the first row that matches, so specific rows must
 * stand before general ones. The last row matches every input. CappedDepth limits a depth by the
 * case's cap. ConvertStrength rounds formula results to the case's decimals, and only then applies
 * QingdaoAdjustment where the case asks for it.
 */
#include "calc/conversion.h"

#include <array>
#include <cmath>
#include <iterator>

#include "calc/national_table.h"
#include "calc/round_half_even.h"
#include "calc/table_lookups.h"

namespace korvane {
namespace {

using M = ConversionMethod;

// A -1 matches anything. Standard 0 with a surface other than 0..2 falls to the None row. Standard
// 28 pumped on surface 0 takes its first row; on any other surface it takes the second.
constexpr ConversionCase kCases[] = {
    // standard, pumped, surface, table mode, method, a, b, c, decimals, depth cap, adjust
    {0, -1, 0, false, M::Power, 0.210595, 1.4863, -0.0062, 2, 0.0, false},
    {0, -1, 1, false, M::Power, 0.462321, 1.2824, -0.0092, 2, 0.0, false},
    {0, -1, 2, false, M::Power, 0.030685, 1.903, -0.0097, 2, 0.0, false},
    {0, -1, -1, false, M::None, 0, 0, 0, 0, 0.0, false},
    {3, -1, -1, false, M::Power, 0.005566, 2.253034, -0.002732, 2, 0.0, false},
    {4, -1, -1, false, M::Power, 0.076549, 1.634575, -0.003959, 2, 0.0, false},
    {5, -1, -1, true, M::NationalTable, 0, 0, 0, 0, 6.0, false},
    {5, 1, -1, false, M::Power, 0.034488, 1.94, -0.0173, 1, 6.0, false},
    {5, 0, -1, false, M::RuleFileTable, 0, 0, 0, 0, 6.0, false},
    {10, 1, -1, false, M::Power, 0.00548, 2.449, -0.00836, 1, 6.0, false},
    {10, 0, -1, false, M::None, 0, 0, 0, 0, 0.0, false},
    {11, -1, -1, false, M::Power, 0.40768, 1.26881, -0.01272, 1, 6.0, false},
    {12, 1, -1, false, M::Power, 0.01374, 2.19, -0.0153, 1, 0.0, false},
    {12, 0, -1, false, M::Power, 0.02216, 2.0492, -0.0204, 1, 0.0, false},
    {14, -1, -1, false, M::FujianCrushed, 0, 0, 0, 1, 6.0, false},
    {20, -1, -1, false, M::YunnanQuadratic, 0, 0, 0, 1, 6.0, false},
    {21, 1, -1, false, M::Power, 0.015833, 2.1893, -0.01, 1, 6.0, false},
    {21, 0, -1, false, M::None, 0, 0, 0, 0, 0.0, false},
    {22, -1, -1, false, M::RuleFileTable, 0, 0, 0, 0, 10.0, false},
    {25, -1, -1, false, M::Power, 0.03622, 1.949, -0.0165, 1, 0.0, false},
    {27, 1, -1, false, M::Power, 0.0104, 2.2804, -0.0242, 1, 0.0, true},
    {27, 0, -1, false, M::Power, 0.0176, 2.141, -0.0289, 1, 0.0, true},
    {28, 1, 0, false, M::Power, 0.030111, 1.991718, -0.017347, 2, 0.0, false},
    {28, 1, -1, false, M::Power, 0.02087, 2.011928, -0.01485, 2, 0.0, false},
    {28, 0, -1, false, M::NationalTableNotPumped, 0, 0, 0, 0, 6.0, false},
    // 1, 2, 6-9, 13, 15-19, 23, 24, 26
    {-1, -1, -1, false, M::RuleFileTable, 0, 0, 0, 0, 0.0, false},
};

bool Matches(const ConversionCase& c, int standard, bool pumped, int surface, bool tableLookup) {
  if (c.standard != -1 && c.standard != standard) return false;
  if (c.pumped != -1 && c.pumped != (pumped ? 1 : 0)) return false;
  if (c.surface != -1 && c.surface != surface) return false;
  // A table-mode row matches only when tableLookup is set, while other rows match either way. So
  // standard 5 with table lookup takes the national table whatever its pumped flag.
  return !c.tableMode || tableLookup;
}

// A power curve has no value at or below zero rebound (an area without readings, pulled
// below zero by its angle correction): such an area converts to 0.
double PowerOfRebound(double r, double b) { return r > 0.0 ? std::pow(r, b) : 0.0; }

}  // namespace

const ConversionCase& FindConversionCase(int standard, bool pumped, int surface,
                                         bool tableLookup) {
  for (const ConversionCase& c : kCases) {
    if (Matches(c, standard, pumped, surface, tableLookup)) return c;
  }
  return kCases[std::size(kCases) - 1];
}

double CappedDepth(const ConversionCase& conversion, double d) {
  // A cap of 0 means no cap; with a cap of 6.0, a depth of 7.5 becomes 6.0.
  return conversion.depthCap > 0.0 && d > conversion.depthCap ? conversion.depthCap : d;
}

double QingdaoAdjustment(double f) {
  // 12.0 becomes 12 × (1.5357 - 0.4284) = 13.2876, and 55.0 becomes 53.163. Values from 15 to 50,
  // and 60 or more, are returned unchanged.
  if (f > 9.9999 && f < 15.0001) return f * (1.5357 - 0.0357 * f);
  if (f > 49.9999 && f < 59.9999) return f * (1.3571 - 0.0071 * f);
  return f;
}

double ConvertStrength(const ConversionCase& conversion, const RuleTables& rules, bool pumped,
                       double r, double d, double strengthHigh) {
  double f = 0.0;
  switch (conversion.method) {
    case M::None:
      // The table methods return at once, skipping both the rounding and the adjustment.
      return 0.0;
    case M::RuleFileTable:
      return LookupConversion(rules, r, d, strengthHigh);
    case M::NationalTable:
      return LookupNationalTable(pumped, r, d, strengthHigh);
    case M::NationalTableNotPumped:
      return LookupNationalTable(false, r, d, strengthHigh);
    case M::Power:
      // f = a · r^b · 10^(c·d): a negative c lowers the strength as the depth grows, and at d = 0
      // the factor is 1.
      f = conversion.a * PowerOfRebound(r, conversion.b) * std::pow(10.0, conversion.c * d);
      break;
    case M::FujianCrushed:
      f = 0.013187 * PowerOfRebound(r, 2.189) *
          std::pow(10.0, -0.2433 * (1.0 - std::pow(1.3241, -d)));
      break;
    case M::YunnanQuadratic:
      f = (0.0022 * r * r + 1.506 * r - 16.0) * std::pow(10.0, -0.0173 * d);
      break;
  }
  // The adjustment works on the rounded value, and its result is not rounded again.
  f = RoundHalfEven(f, conversion.decimals);
  if (conversion.qingdaoAdjustment) f = QingdaoAdjustment(f);
  return f;
}

}  // namespace korvane
