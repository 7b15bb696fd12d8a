/*
 * Imports rebound readings from pasted text or a chosen file into the current member, one area per
 * row. ImportReadingsFromFile bounds and reads the file, then hands the text to ImportReadings.
 * ImportReadings parses it with ParseReadingsTable, where ReadRow checks each row, and rejects the
 * whole import if any row is faulty, empty or too long for the areas left. It then asks before
 * overwriting areas that already hold readings and stores everything in one EditMember call.
 */
#include "document/readings_import.h"

#include <algorithm>
#include <charconv>
#include <cmath>
#include <cstdio>
#include <filesystem>
#include <fstream>
#include <system_error>

#include "document/member_edit.h"
#include "records/member_helpers.h"

namespace korvane {
namespace {

// Equal to the number of faults kept, so the message can list every fault the parse kept.
constexpr std::size_t kFaultsShown = kFaultsKept;
constexpr std::size_t kAreasNamed = 5;  // areas named in the overwrite question

// Strips spaces, double quotes and carriage returns from both ends only. The carriage return left
// by CRLF line ends is removed here, because rows are split at '\n'.
std::string_view Trim(std::string_view s) {
  while (!s.empty() && (s.front() == ' ' || s.front() == '"' || s.front() == '\r')) s.remove_prefix(1);
  while (!s.empty() && (s.back() == ' ' || s.back() == '"' || s.back() == '\r')) s.remove_suffix(1);
  return s;
}

std::vector<std::string_view> Cells(std::string_view line) {
  std::vector<std::string_view> cells;
  std::size_t start = 0;
  // The index runs to line.size() inclusive so that the last cell is pushed. Consecutive
  // separators give empty cells: "1,,2" yields "1", "", "2", and the empty inner cell later fails
  // Number.
  for (std::size_t i = 0; i <= line.size(); ++i) {
    if (i == line.size() || line[i] == '\t' || line[i] == ',' || line[i] == ';') {
      cells.push_back(Trim(line.substr(start, i - start)));
      start = i + 1;
    }
  }
  // Spreadsheets pad rows with empty cells at the end.
  while (!cells.empty() && cells.back().empty()) cells.pop_back();
  return cells;
}

bool Number(std::string_view cell, double& value) {
  if (cell.empty()) return false;
  // The whole cell must be consumed, so "12a" fails. from_chars takes no leading '+', so "+5"
  // fails too. "inf" and "nan" parse but are refused by the isfinite check.
  auto [end, ec] = std::from_chars(cell.data(), cell.data() + cell.size(), value);
  return ec == std::errc() && end == cell.data() + cell.size() && std::isfinite(value);
}

std::string Quoted(std::string_view cell) { return "“" + std::string(cell) + "”"; }

// One row into area, or the reason it cannot be.
std::string ReadRow(const std::vector<std::string_view>& cells, ImportedArea& area) {
  // A row holds exactly kReadingsPerArea readings, optionally followed by one more cell holding a
  // depth.
  if (cells.size() < static_cast<std::size_t>(kReadingsPerArea)) {
    return "只有" + std::to_string(cells.size()) + "个数，每行应有16个回弹值（可再加1个碳化深度）";
  }
  if (cells.size() > static_cast<std::size_t>(kReadingsPerArea) + 1) {
    return "有" + std::to_string(cells.size()) + "个数，每行应有16个回弹值（可再加1个碳化深度）";
  }
  for (int k = 0; k < kReadingsPerArea; ++k) {
    double v = 0;
    const std::string_view cell = cells[static_cast<std::size_t>(k)];
    if (!Number(cell, v)) return "第" + std::to_string(k + 1) + "个回弹值" + Quoted(cell) + "不是数";
    // 12.0 passes as 12, while 12.5 or a value outside the imported range is refused.
    if (v != std::floor(v) || v < kLowestImportedReading || v > kHighestImportedReading) {
      return "第" + std::to_string(k + 1) + "个回弹值" + Quoted(cell) + "应为1～99的整数";
    }
    area.readings[static_cast<std::size_t>(k)] = static_cast<std::uint8_t>(v);
  }
  if (cells.size() == static_cast<std::size_t>(kReadingsPerArea) + 1) {
    double depth = 0;
    const std::string_view cell = cells.back();
    if (!Number(cell, depth)) return "碳化深度" + Quoted(cell) + "不是数";
    if (depth < 0 || depth > kDeepestImportedCarbonation) {
      return "碳化深度" + Quoted(cell) + "应在0～30.0mm之间";
    }
    // The depth is stored in quarter millimetres, rounded to the nearest: 1.3 mm gives 5.2, which
    // rounds to 5.
    area.carbonation = static_cast<std::int8_t>(std::lround(depth * 4.0));
  }
  return {};
}

}  // namespace

ReadingsTable ParseReadingsTable(std::string_view text) {
  ReadingsTable table;
  // A byte-order mark some programs put before a CSV file.
  if (text.starts_with("\xEF\xBB\xBF")) text.remove_prefix(3);
  // Only the first non-empty row may be a heading, and only when its first cell is not a number; a
  // later non-numeric row counts as a fault.
  bool firstRow = true;
  int line = 0;
  while (!text.empty()) {
    // Blank rows still advance the count, so fault line numbers match the file.
    ++line;
    const std::size_t end = text.find('\n');
    std::string_view row = text.substr(0, end);
    text.remove_prefix(end == std::string_view::npos ? text.size() : end + 1);
    const std::vector<std::string_view> cells = Cells(row);
    if (cells.empty()) continue;
    double ignored = 0;
    if (firstRow && !Number(cells.front(), ignored)) {
      firstRow = false;  // a heading
      continue;
    }
    firstRow = false;
    ImportedArea area;
    std::string reason = ReadRow(cells, area);
    if (!reason.empty()) {
      ++table.faultCount;
      if (table.faults.size() < kFaultsKept) table.faults.push_back({line, std::move(reason)});
    } else {
      ++table.rows;
      // Storage stops once kMaxAreas + 1 areas are held, but rows keeps counting, so
      // ImportReadings judges the size by rows.
      if (table.areas.size() <= static_cast<std::size_t>(kMaxAreas)) table.areas.push_back(area);
    }
  }
  return table;
}

std::string ReadingsFaultText(const ReadingsTable& table) {
  std::string text = "导入的数据有误，没有导入任何测区：";
  for (std::size_t i = 0; i < table.faults.size() && i < kFaultsShown; ++i) {
    text += "\n第" + std::to_string(table.faults[i].line) + "行：" + table.faults[i].reason;
  }
  // The total is added only when more rows were faulty than are listed.
  if (table.faultCount > static_cast<int>(std::min(table.faults.size(), kFaultsShown))) {
    text += "\n……共" + std::to_string(table.faultCount) + "行有误";
  }
  return text;
}

void StoreImportedAreas(MemberRecord& m, const std::vector<ImportedArea>& areas, int first) {
  first = std::clamp(first, 0, kMaxAreas);
  // count is cut so that no area index reaches kMaxAreas.
  const int count = std::min(static_cast<int>(areas.size()), kMaxAreas - first);
  // Areas that come into use start not measured: a row without a depth leaves them so.
  if (count > 0 && (AreaCount(m) < first + count || m.areaCount < 1)) SetAreaCount(m, first + count);
  for (int i = 0; i < count; ++i) {
    const ImportedArea& area = areas[static_cast<std::size_t>(i)];
    const int a = first + i;
    std::copy(area.readings.begin(), area.readings.end(), m.readings[a]);
    // A negative depth in the imported area leaves the member's depth for that area as it was.
    if (area.carbonation >= 0) m.areaCarbonation[a] = area.carbonation;
  }
}

int ImportStartArea(const MemberRecord& m, int selectedArea) {
  // The start may be one past the member's last area, so an import can append. With 4 areas and
  // area 9 selected, the start is area index 4, the fifth area.
  return std::clamp(selectedArea, 0, std::min<int>(m.areaCount, kMaxAreas - 1));
}

std::vector<int> MeasuredAreasAmong(const MemberRecord& m, int first, int count) {
  std::vector<int> measured;
  // Only areas below areaCount are checked; areas beyond it are new and never reported as
  // measured.
  const int last = std::min({first + count, static_cast<int>(m.areaCount), kMaxAreas});
  for (int a = std::max(first, 0); a < last; ++a) {
    // An area counts as measured when any of its readings is nonzero.
    if (std::any_of(std::begin(m.readings[a]), std::end(m.readings[a]), [](std::uint8_t r) { return r != 0; })) {
      measured.push_back(a);
    }
  }
  return measured;
}

std::string OverwriteAreasQuestion(int first, int count, const std::vector<int>& measured) {
  // With first 2, count 3 and measured {2, 3}, this reads "导入的3行回弹值将放入第3～5测区，其中第3、第4测区已有回弹值…".
  std::string text = "导入的" + std::to_string(count) + "行回弹值将放入第" + std::to_string(first + 1);
  if (count > 1) text += "～" + std::to_string(first + count);
  text += "测区，其中";
  for (std::size_t i = 0; i < measured.size() && i < kAreasNamed; ++i) {
    text += (i ? "、第" : "第") + std::to_string(measured[i] + 1);
  }
  text += "测区";
  if (measured.size() > kAreasNamed) text += "等" + std::to_string(measured.size()) + "个测区";
  text += "已有回弹值，导入会覆盖它们。\n要覆盖吗？";
  return text;
}

// The checks run in a fixed order and each one refuses with a message: a current member must
// exist, then the size limit, any fault, no rows at all, too many rows, and the fit from the start
// area. The member is changed only after these checks and an overwrite answer of Yes, and only
// then is true returned.
bool ImportReadings(AppState& state, UiPort& ui, std::string_view text) {
  Document& doc = state.document;
  const int current = doc.currentMember();
  if (current < 0 || current >= doc.members().GetSize()) return false;
  if (text.size() > kMaxReadingsTextBytes) {
    ui.ShowMessage("导入的内容太大（最多1 MB），没有导入：回弹值表格每行一个测区，最多" +
                       std::to_string(kMaxAreas) + "行。",
                   kDefaultCaption, MsgButtons::Ok, MsgIcon::Warning);
    return false;
  }
  ReadingsTable table = ParseReadingsTable(text);
  if (!table.faults.empty()) {
    ui.ShowMessage(ReadingsFaultText(table), kDefaultCaption, MsgButtons::Ok, MsgIcon::Warning);
    return false;
  }
  if (table.areas.empty()) {
    ui.ShowMessage("没有找到回弹值：每行一个测区，16个回弹值（可再加1个碳化深度），用制表符或逗号分隔。",
                   kDefaultCaption, MsgButtons::Ok, MsgIcon::Warning);
    return false;
  }
  // rows is used rather than areas.size(), since the list of areas stops growing past the limit.
  if (table.rows > kMaxAreas) {
    ui.ShowMessage("测区数超过" + std::to_string(kMaxAreas) + "个，没有导入。", kDefaultCaption,
                   MsgButtons::Ok, MsgIcon::Warning);
    return false;
  }
  const MemberRecord& member = doc.members().ElementAt(current);
  const int first = ImportStartArea(member, doc.currentArea());
  const int count = table.rows;
  if (first + count > kMaxAreas) {
    ui.ShowMessage("从第" + std::to_string(first + 1) + "测区起放入" + std::to_string(count) +
                       "行回弹值会超过" + std::to_string(kMaxAreas) +
                       "个测区，没有导入。请先选中靠前的测区。",
                   kDefaultCaption, MsgButtons::Ok, MsgIcon::Warning);
    return false;
  }
  const std::vector<int> measured = MeasuredAreasAmong(member, first, count);
  if (!measured.empty() &&
      ui.ShowMessage(OverwriteAreasQuestion(first, count, measured), kDefaultCaption, MsgButtons::YesNo,
                     MsgIcon::Warning, MsgAnswer::No) != MsgAnswer::Yes) {
    return false;
  }
  EditMember(state, current, [&](MemberRecord& m) { StoreImportedAreas(m, table.areas, first); });
  std::string status = "已导入" + std::to_string(count) + "个测区的回弹值";
  // The range is shown unless a single row went into the first area.
  if (first > 0 || count > 1) {
    status += "（第" + std::to_string(first + 1);
    if (count > 1) status += "～" + std::to_string(first + count);
    status += "测区）";
  }
  ui.ShowStatus(status + "。");
  return true;
}

bool ImportReadingsFromFile(AppState& state, UiPort& ui) {
  FileDialogOptions options;
  options.defaultExtension = "csv";
  options.filterName = "回弹值表格 (CSV、文本)";
  options.pattern = "*.csv *.txt";
  options.title = "导入回弹值";
  options.note = std::string(kReadingsFormatNote);
  auto path = ui.ChooseOpenFile(options);
  if (!path) return false;
  auto refuse = [&](const std::string& why) {
    ui.ShowMessage("“" + std::filesystem::path(*path).filename().string() + "”" + why, kDefaultCaption,
                   MsgButtons::Ok, MsgIcon::Warning);
    return false;
  };
  // Asked before anything is read: a FIFO would hold the window, a huge file its memory.
  std::error_code error;
  // is_regular_file follows links, so a link to a regular file passes; it yields false when the
  // check itself fails.
  if (!std::filesystem::is_regular_file(*path, error)) return refuse("不是普通文件，无法导入。");
  const std::uintmax_t size = std::filesystem::file_size(*path, error);
  if (error) return refuse("无法读取：" + error.message());
  if (size > kMaxReadingsTextBytes) {
    char megabytes[32];
    std::snprintf(megabytes, sizeof megabytes, "%.1f MB", static_cast<double>(size) / (1 << 20));
    return refuse("有" + std::string(megabytes) +
                  "，回弹值表格最多1 MB（每行一个测区，最多" + std::to_string(kMaxAreas) +
                  "行），可能选错了文件，没有导入。");
  }
  std::ifstream in(*path, std::ios::binary);
  if (!in) return refuse("无法读取。");
  // Never more than the limit and one byte, even when the file grew since it was measured.
  std::string text(kMaxReadingsTextBytes + 1, '\0');
  // Reading one byte past the limit lets ImportReadings's size check catch a file that grew after
  // file_size measured it.
  in.read(text.data(), static_cast<std::streamsize>(text.size()));
  // Reaching end of file sets only failbit, so only badbit counts as a read failure.
  if (in.bad()) return refuse("无法读取。");
  // gcount gives the bytes actually read, which trims the zero-filled tail of the buffer.
  text.resize(static_cast<std::size_t>(in.gcount()));
  return ImportReadings(state, ui, text);
}

}  // namespace korvane
