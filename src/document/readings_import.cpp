#include "document/readings_import.h"

#include <algorithm>
#include <charconv>
#include <cmath>
#include <fstream>
#include <iterator>

#include "document/member_edit.h"
#include "records/member_helpers.h"

namespace korvane {
namespace {

constexpr std::size_t kFaultsShown = 5;

std::string_view Trim(std::string_view s) {
  while (!s.empty() && (s.front() == ' ' || s.front() == '"' || s.front() == '\r')) s.remove_prefix(1);
  while (!s.empty() && (s.back() == ' ' || s.back() == '"' || s.back() == '\r')) s.remove_suffix(1);
  return s;
}

std::vector<std::string_view> Cells(std::string_view line) {
  std::vector<std::string_view> cells;
  std::size_t start = 0;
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
  auto [end, ec] = std::from_chars(cell.data(), cell.data() + cell.size(), value);
  return ec == std::errc() && end == cell.data() + cell.size() && std::isfinite(value);
}

std::string Quoted(std::string_view cell) { return "“" + std::string(cell) + "”"; }

// One row into area, or the reason it cannot be.
std::string ReadRow(const std::vector<std::string_view>& cells, ImportedArea& area) {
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
    area.carbonation = static_cast<std::int8_t>(std::lround(depth * 4.0));
  }
  return {};
}

}  // namespace

ReadingsTable ParseReadingsTable(std::string_view text) {
  ReadingsTable table;
  // A byte-order mark some programs put before a CSV file.
  if (text.starts_with("\xEF\xBB\xBF")) text.remove_prefix(3);
  bool firstRow = true;
  int line = 0;
  while (!text.empty()) {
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
      table.faults.push_back({line, std::move(reason)});
    } else {
      table.areas.push_back(area);
    }
  }
  return table;
}

std::string ReadingsFaultText(const ReadingsTable& table) {
  std::string text = "导入的数据有误，没有导入任何测区：";
  for (std::size_t i = 0; i < table.faults.size() && i < kFaultsShown; ++i) {
    text += "\n第" + std::to_string(table.faults[i].line) + "行：" + table.faults[i].reason;
  }
  if (table.faults.size() > kFaultsShown) {
    text += "\n……共" + std::to_string(table.faults.size()) + "行有误";
  }
  return text;
}

void StoreImportedAreas(MemberRecord& m, const std::vector<ImportedArea>& areas) {
  const int count = std::min(static_cast<int>(areas.size()), kMaxAreas);
  // Areas that come into use start not measured: a row without a depth leaves them so.
  if (AreaCount(m) < count || m.areaCount < 1) SetAreaCount(m, count);
  for (int a = 0; a < count; ++a) {
    const ImportedArea& area = areas[static_cast<std::size_t>(a)];
    std::copy(area.readings.begin(), area.readings.end(), m.readings[a]);
    if (area.carbonation >= 0) m.areaCarbonation[a] = area.carbonation;
  }
}

bool ImportReadings(AppState& state, UiPort& ui, std::string_view text) {
  Document& doc = state.document;
  const int current = doc.currentMember();
  if (current < 0 || current >= doc.members().GetSize()) return false;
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
  if (table.areas.size() > static_cast<std::size_t>(kMaxAreas)) {
    ui.ShowMessage("测区数超过" + std::to_string(kMaxAreas) + "个，没有导入。", kDefaultCaption,
                   MsgButtons::Ok, MsgIcon::Warning);
    return false;
  }
  EditMember(state, current, [&](MemberRecord& m) { StoreImportedAreas(m, table.areas); });
  ui.ShowStatus("已导入" + std::to_string(table.areas.size()) + "个测区的回弹值。");
  return true;
}

bool ImportReadingsFromFile(AppState& state, UiPort& ui) {
  FileDialogOptions options;
  options.defaultExtension = "csv";
  options.filterName = "回弹值表格 (CSV、文本)";
  options.pattern = "*.csv *.txt";
  options.title = "导入回弹值";
  auto path = ui.ChooseOpenFile(options);
  if (!path) return false;
  std::ifstream in(*path, std::ios::binary);
  std::string text((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
  if (!in.good() && !in.eof()) {
    ui.ShowMessage("无法读取文件：" + *path, kDefaultCaption, MsgButtons::Ok, MsgIcon::Warning);
    return false;
  }
  return ImportReadings(state, ui, text);
}

}  // namespace korvane
