#pragma once
// The angle and surface corrections of the national standard, taken from its rule file in
// use: the default for a rule file that brings only its own conversion table.

#include "calc/calc_context.h"
#include "calc/rule_tables.h"
#include "records/result.h"

namespace korvane {

// Copies T2 and T3 of "Info/全国旧版.CALC" (found as the loader finds it) into tables; fails
// naming the file when it is missing or damaged.
Status CopyNationalCorrections(const CalcContext& ctx, RuleTables& tables);

}  // namespace korvane
