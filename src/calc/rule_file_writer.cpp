/*
 * Serializes RuleTables into the .CALC byte layout. RuleFileImage starts with a zeroed header up
 * to kRuleFirstBlockOffset, copies the name into it, then appends the conversion, angle, surface
 * and pumped tables in that order. Each block holds the column count, last row, a and b, followed
 * by every cell as a four-byte float, row by row. WriteRuleFile refuses any table whose counts
 * fall outside its capacity before building the image, then hands the image to ReplaceFile.
 */
#include "calc/rule_file_writer.h"

#include <cstdio>
#include <cstring>

#include "calc/rule_file_format.h"
#include "records/file_io.h"

namespace korvane {
namespace {

template <class Table>
void AppendBlock(std::vector<char>& out, const Table& table) {
  // The block is sized from the counts and filled in place. A table with columns 3 and lastRow 2
  // writes 3 × 3 = 9 cells, since rows run 0 .. lastRow inclusive.
  const std::size_t pos = out.size();
  out.resize(pos + RuleBlockSize(static_cast<unsigned>(table.columns),
                                 static_cast<unsigned>(table.lastRow)));
  char* p = out.data() + pos;
  p[kRuleBlockColumnsOffset] = static_cast<char>(static_cast<uint8_t>(table.columns));
  const uint16_t lastRow = static_cast<uint16_t>(table.lastRow);
  std::memcpy(p + kRuleBlockLastRowOffset, &lastRow, 2);
  std::memcpy(p + kRuleBlockAOffset, &table.a, 4);
  std::memcpy(p + kRuleBlockBOffset, &table.b, 4);
  char* cells = p + kRuleBlockHeaderSize;
  for (int r = 0; r <= table.lastRow; ++r) {
    for (int c = 0; c < table.columns; ++c) {
      const float v = table.cell(r, c);
      std::memcpy(cells, &v, 4);
      cells += 4;
    }
  }
}

// Counts the layout can hold and the capacities the loader keeps.
template <class Table>
bool Fits(const Table& table) {
  // lastRow must stay strictly below kRowCapacity because rows 0 .. lastRow are lastRow + 1 rows.
  // Negative counts are refused as well.
  return table.columns >= 0 && table.columns <= Table::kColumnCapacity && table.lastRow >= 0 &&
         table.lastRow < Table::kRowCapacity;
}

}  // namespace

std::vector<char> RuleFileImage(const RuleTables& tables) {
  std::vector<char> out(kRuleFirstBlockOffset, 0);
  // All kRuleNameBytes bytes of the name are copied, whether or not they end in a NUL.
  std::memcpy(out.data() + kRuleNameOffset, tables.name.data(), tables.name.size());
  AppendBlock(out, tables.conversion);
  AppendBlock(out, tables.angle);
  AppendBlock(out, tables.surface);
  AppendBlock(out, tables.pumped);
  return out;
}

Status WriteRuleFile(const std::string& path, const RuleTables& tables) {
  if (!Fits(tables.conversion) || !Fits(tables.angle) || !Fits(tables.surface) ||
      !Fits(tables.pumped)) {
    return Error{path + ": a table's counts exceed its capacity"};
  }
  const std::vector<char> image = RuleFileImage(tables);
  return ReplaceFile(path, {image});
}

}  // namespace korvane
