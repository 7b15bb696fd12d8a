// The readings table of 导入回弹值 and 粘贴回弹值: any text stays within the table's bounds,
// what it accepts is written back as CSV and read again unchanged, and storing it from any
// start area keeps to the record.
#include <algorithm>
#include <cstdio>
#include <cstdlib>
#include <string>
#include <string_view>

#include "document/readings_import.h"
#include "records/member_helpers.h"

using namespace korvane;

namespace {

std::string AsCsv(const ReadingsTable& table) {
  std::string text;
  for (const ImportedArea& area : table.areas) {
    for (int k = 0; k < kReadingsPerArea; ++k) {
      if (k) text += ',';
      text += std::to_string(area.readings[static_cast<std::size_t>(k)]);
    }
    if (area.carbonation >= 0) {
      char depth[16];
      std::snprintf(depth, sizeof depth, ",%.2f", area.carbonation / 4.0);
      text += depth;
    }
    text += '\n';
  }
  return text;
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  const std::string_view text(reinterpret_cast<const char*>(data), size);
  const ReadingsTable table = ParseReadingsTable(text);
  if (table.faults.size() > kFaultsKept) std::abort();
  if (table.faultCount < static_cast<int>(table.faults.size())) std::abort();
  if (table.areas.size() > static_cast<std::size_t>(kMaxAreas) + 1) std::abort();
  if (table.rows < static_cast<int>(table.areas.size())) std::abort();
  for (const ImportRowFault& f : table.faults) {
    if (f.line < 1 || f.reason.empty()) std::abort();
  }
  for (const ImportedArea& area : table.areas) {
    for (std::uint8_t r : area.readings) {
      if (r < kLowestImportedReading || r > kHighestImportedReading) std::abort();
    }
    if (area.carbonation < -1 || area.carbonation > kDeepestImportedCarbonation * 4) std::abort();
  }
  (void)ReadingsFaultText(table);

  if (table.faultCount > 0 || table.rows == 0 || table.rows > kMaxAreas) return 0;
  // Written back as plain CSV, the rows read the same.
  const ReadingsTable again = ParseReadingsTable(AsCsv(table));
  if (again.faultCount != 0 || again.areas.size() != table.areas.size()) std::abort();
  for (std::size_t i = 0; i < table.areas.size(); ++i) {
    if (again.areas[i].readings != table.areas[i].readings) std::abort();
    if (again.areas[i].carbonation != table.areas[i].carbonation) std::abort();
  }

  // Stored from a start area the input picks, into a member of the size it picks.
  MemberRecord m = MakeEmptyMember();
  m.areaCount = static_cast<std::uint8_t>(size > 0 ? data[0] % (kMaxAreas + 1) : 0);
  const int first = ImportStartArea(m, size > 1 ? data[1] : 0);
  if (first < 0 || first > m.areaCount || first >= kMaxAreas) std::abort();
  (void)MeasuredAreasAmong(m, first, table.rows);
  StoreImportedAreas(m, table.areas, first);
  if (m.areaCount > kMaxAreas) std::abort();
  const int stored = std::min(table.rows, kMaxAreas - first);
  if (m.areaCount < first + stored) std::abort();
  for (int i = 0; i < stored; ++i) {
    if (m.readings[first + i][0] != table.areas[static_cast<std::size_t>(i)].readings[0]) std::abort();
  }
  return 0;
}
