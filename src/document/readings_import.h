#pragma once
// Readings brought in as text: a CSV file or cells pasted from a spreadsheet (tab-separated),
// one row per test area with its sixteen readings and, optionally, the carbonation depth in
// millimetres as a seventeenth cell. A first row that does not start with a number is a
// heading and is passed over. Either every row is good and the areas are stored as one edit,
// starting at the selected area, or nothing is stored and the rows at fault are named. Areas
// that already hold readings are replaced only after a question.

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
// 71 rows of 17 cells fit in a few kilobytes: a larger text is another file picked by mistake
// (a log of hundreds of megabytes must not fill the memory of a window with unsaved edits).
inline constexpr std::size_t kMaxReadingsTextBytes = 1 << 20;
// Rows at fault kept with their reasons; the rest are only counted.
inline constexpr std::size_t kFaultsKept = 5;

// The format, as the file chooser and the README describe it.
inline constexpr std::string_view kReadingsFormatNote =
    "每行一个测区：16个回弹值（1～99的整数），可再加1个碳化深度（mm，0～30.0），"
    "用逗号、分号或制表符分隔；第一行不以数开头时作为标题跳过。"
    "从当前选中的测区开始导入，覆盖已有回弹值的测区前先询问。文件不超过1 MB。";

struct ImportedArea {
  std::array<std::uint8_t, kReadingsPerArea> readings{};
  std::int8_t carbonation = -1;  // quarter millimetres; -1: the row gave none
};

struct ImportRowFault {
  int line = 0;        // 1-based line of the text
  std::string reason;  // UTF-8, says which cell and why
};

struct ReadingsTable {
  // The good rows, at most kMaxAreas + 1 of them (enough to tell that there are too many).
  std::vector<ImportedArea> areas;
  int rows = 0;  // good rows in all
  // The first kFaultsKept rows at fault; faultCount counts them all.
  std::vector<ImportRowFault> faults;
  int faultCount = 0;
};

// Reads the rows of text; cells are split at tabs, commas or semicolons. Whatever the text,
// the table keeps a bounded number of areas and faults.
ReadingsTable ParseReadingsTable(std::string_view text);

// The message for a table with faults: the first few rows at fault, one a line.
std::string ReadingsFaultText(const ReadingsTable& table);

// Stores the areas into the member on a copy: row i becomes area first + i + 1 (readings and,
// when given, carbonation); the member gets at least first + rows areas. An area the import
// adds without a depth is not measured. Rows that would go beyond the record are left out.
void StoreImportedAreas(MemberRecord& m, const std::vector<ImportedArea>& areas, int first = 0);

// The area (0-based) an import into m starts at when area is selected: the selected one, but
// never past the first area after the member's last, so that no empty area is left between.
int ImportStartArea(const MemberRecord& m, int selectedArea);

// The areas (0-based) of m among first … first + count - 1 that already hold readings.
std::vector<int> MeasuredAreasAmong(const MemberRecord& m, int first, int count);

// The question before measured areas are replaced.
std::string OverwriteAreasQuestion(int first, int count, const std::vector<int>& measured);

// The whole import on the current member, from the selected area on, through the member edit
// path: faults, an empty table, a text too large or rows beyond the record's last area are
// shown and change nothing; areas with readings are replaced only when the user says yes;
// the status line says where the rows went. Returns true when the member was changed.
bool ImportReadings(AppState& state, UiPort& ui, std::string_view text);

// 导入回弹值: asks for a CSV or text file (the chooser describes the format) and imports it
// as above. A file larger than kMaxReadingsTextBytes, or one that is no regular file, is
// refused before it is read.
bool ImportReadingsFromFile(AppState& state, UiPort& ui);

}  // namespace korvane
