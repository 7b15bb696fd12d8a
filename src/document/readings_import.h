#pragma once
// Readings brought in as text: a CSV file or cells pasted from a spreadsheet (tab-separated),
// one row per test area with its sixteen readings and, optionally, the carbonation depth in
// millimetres as a seventeenth cell. A first row that does not start with a number is a
// heading and is passed over. Either every row is good and the areas are stored as one edit,
// or nothing is stored and the rows at fault are named.

#include <array>
#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

#include "document/app_state.h"
#include "document/ui_port.h"
#include "records/member_record.h"

namespace korvane {

inline constexpr int kLowestImportedReading = 1;
inline constexpr int kHighestImportedReading = 99;
inline constexpr double kDeepestImportedCarbonation = 30.0;  // millimetres

struct ImportedArea {
  std::array<std::uint8_t, kReadingsPerArea> readings{};
  std::int8_t carbonation = -1;  // quarter millimetres; -1: the row gave none
};

struct ImportRowFault {
  int line = 0;        // 1-based line of the text
  std::string reason;  // UTF-8, says which cell and why
};

struct ReadingsTable {
  std::vector<ImportedArea> areas;
  std::vector<ImportRowFault> faults;
};

// Reads the rows of text; cells are split at tabs, commas or semicolons.
ReadingsTable ParseReadingsTable(std::string_view text);

// The message for a table with faults: the first few rows at fault, one a line.
std::string ReadingsFaultText(const ReadingsTable& table);

// Stores the areas into the member on a copy: row i becomes area i + 1 (readings and, when
// given, carbonation); the member gets at least as many areas as there are rows.
void StoreImportedAreas(MemberRecord& m, const std::vector<ImportedArea>& areas);

// The whole import on the current member through the member edit path: faults or an empty
// table are shown and change nothing; otherwise the areas are stored and the status line says
// how many. Returns true when the member was changed.
bool ImportReadings(AppState& state, UiPort& ui, std::string_view text);

// 导入回弹值: asks for a CSV or text file and imports it as above.
bool ImportReadingsFromFile(AppState& state, UiPort& ui);

}  // namespace korvane
