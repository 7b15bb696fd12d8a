#pragma once
// Lookups in the tables of a loaded rule file.

#include "calc/rule_tables.h"

namespace korvane {

// T2: correction for the test angle (index in the nine-entry angle list) at mean rebound rm.
double LookupAngleCorrection(const RuleTables& tables, double rm, int angle);
// T3: correction for the tested surface (0 side, 1 top, 2 bottom) at the angle-corrected
// rebound r.
double LookupSurfaceCorrection(const RuleTables& tables, double r, int surface);
// T4: pumped-concrete correction for a conversion strength at carbonation depth d (mm).
// 0 for a member not pumped and for a depth outside the table's carbonation columns.
double LookupPumpedCorrection(const RuleTables& tables, double strength, double d, bool pumped);
// T1: conversion strength for the corrected rebound r at carbonation depth d (mm). Below the
// table it reports one below the first row's value, above it strengthHigh + 1.1; values
// above strengthHigh carry an extra 0.1 so they read as above range.
double LookupConversion(const RuleTables& tables, double r, double d, double strengthHigh);

}  // namespace korvane
