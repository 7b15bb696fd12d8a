#pragma once
// The four tables of a rule file held in memory: conversion (T1), angle correction (T2),
// surface correction (T3) and pumped-concrete correction (T4). Row 0 of every table is a
// header row; data rows are 1 .. lastRow and column 0 of a data row is its key.

#include <array>
#include <cstdint>

namespace korvane {

template <int Rows, int Columns>
struct RuleTable {
  static constexpr int kRowCapacity = Rows;
  static constexpr int kColumnCapacity = Columns;

  int columns = 0;   // column count c (key column included)
  int lastRow = 0;   // last row index r: rows 0 .. r
  float a = 0.0f;    // two header numbers the calculation does not use
  float b = 0.0f;
  std::array<float, static_cast<std::size_t>(Rows) * Columns> cells{};

  float cell(int row, int column) const {
    return cells[static_cast<std::size_t>(row) * Columns + static_cast<std::size_t>(column)];
  }
  float& cell(int row, int column) {
    return cells[static_cast<std::size_t>(row) * Columns + static_cast<std::size_t>(column)];
  }
  // True when (row, column) lies inside the capacity.
  static constexpr bool Holds(int row, int column) {
    return row >= 0 && row < Rows && column >= 0 && column < Columns;
  }
};

using ConversionTable = RuleTable<512, 18>;  // key R; header: carbonation depth per column
using AngleTable = RuleTable<1000, 14>;      // key Rm; column angle index + 1
using SurfaceTable = RuleTable<600, 10>;     // key Rm; column surface index + 1
using PumpedTable = RuleTable<600, 10>;      // key strength; header: carbonation depth per column

inline constexpr int kRuleNameBytes = 15;

struct RuleTables {
  std::array<char, kRuleNameBytes> name{};  // GBK, not necessarily NUL-terminated
  ConversionTable conversion;
  AngleTable angle;
  SurfaceTable surface;
  PumpedTable pumped;
};

enum class RuleTableKind { Conversion, Angle, Surface, Pumped };

}  // namespace korvane
