#pragma once
// A conversion table generated from a curve f = a·R^b·10^(c·d): how a lab makes the rule file
// of its own standard from the coefficients it was given, without typing the table.

#include "calc/rule_tables.h"
#include "records/result.h"

namespace korvane {

// lo, lo + step, ... hi (hi included when it lies on a step).
struct ValueSteps {
  double low = 0.0;
  double high = 0.0;
  double step = 0.0;
};

struct CurveDefinition {
  double a = 0.0;
  double b = 0.0;
  double c = 0.0;
  int decimals = 1;     // strengths rounded half to even to this many decimals
  ValueSteps rebound;   // rows
  ValueSteps depths;    // columns, mm
};

// The curve's value at (r, d), rounded as the table stores it.
double CurveStrength(const CurveDefinition& definition, double r, double d);

// Fills the conversion table (T1) of tables from the curve; the other tables are untouched.
// Fails, leaving tables unchanged, when the steps give no rows or more than the table holds,
// or the values break the table rules.
Status StoreCurveTable(const CurveDefinition& definition, RuleTables& tables);

}  // namespace korvane
