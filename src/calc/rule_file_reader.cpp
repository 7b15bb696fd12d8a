/*
 * Reads the four table blocks of a rule file by following the counts each block states. What
 * exceeds a table's capacity is cut, but reading still advances by the stated size, and the stated
 * counts and the file size are kept in a RuleFileShape. FindRuleFileFault then judges the result
 * in a fixed order: member-file header, capacities, completeness, then the per-table number
 * checks. ReadRuleFile chains open, read and check for one path.
 */
#include "calc/rule_file_reader.h"

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <algorithm>
#include <cerrno>
#include <cstring>
#include <vector>

#include "calc/rule_file_format.h"
#include "calc/rule_table_check.h"
#include "datafile/member_file.h"
#include "records/file_io.h"
#include "records/system_error_text.h"

namespace korvane {
namespace {

// Reads one table block at pos; returns where the next block starts according to the
// file's own counts.
template <class Table>
std::size_t ReadBlock(int fd, std::size_t pos, Table& table, RuleFileShape::Block& stated) {
  uint8_t header[kRuleBlockHeaderSize] = {};
  // ReadAt returns how many bytes it got, so a file ending inside the header still yields the
  // fields it read in full.
  std::size_t got = ReadAt(fd, header, sizeof header, pos);
  // Fields present in full are taken; a file that ends inside the header leaves the rest 0.
  const unsigned columns = got > kRuleBlockColumnsOffset ? header[kRuleBlockColumnsOffset] : 0u;
  uint16_t lastRow = 0;
  if (got >= kRuleBlockLastRowOffset + 2) {
    std::memcpy(&lastRow, header + kRuleBlockLastRowOffset, 2);
  }
  if (got >= kRuleBlockAOffset + 4) std::memcpy(&table.a, header + kRuleBlockAOffset, 4);
  if (got >= kRuleBlockBOffset + 4) std::memcpy(&table.b, header + kRuleBlockBOffset, 4);
  stated.columns = columns;
  stated.lastRow = lastRow;

  const int keptColumns = std::min<int>(static_cast<int>(columns), Table::kColumnCapacity);
  const int keptRows = std::min<int>(lastRow + 1, Table::kRowCapacity);
  table.columns = keptColumns;
  table.lastRow = keptRows - 1;

  const std::size_t cellsAt = pos + kRuleBlockHeaderSize;
  if (columns > 0) {
    // The buffer keeps the file's own column count as the row stride, so cut columns are skipped:
    // with 12 stated columns and room for 10, row 2 starts at float 24 and its first 10 floats are
    // kept.
    std::vector<float> rows(static_cast<std::size_t>(columns) * keptRows, 0.0f);
    // The count read is not checked; cells past the end of the file stay 0.0.
    ReadAt(fd, rows.data(), rows.size() * sizeof(float), cellsAt);
    for (int r = 0; r < keptRows; ++r) {
      for (int c = 0; c < keptColumns; ++c) {
        table.cell(r, c) = rows[static_cast<std::size_t>(r) * columns + c];
      }
    }
  }
  // For example, 3 columns and last row 1 give 16 + 4·3·2 = 40 bytes to the next block.
  return pos + RuleBlockSize(columns, lastRow);
}

template <class Table>
std::optional<std::string> CapacityFault(const RuleFileShape::Block& stated, RuleTableKind kind) {
  // lastRow comes from a 16-bit field, so lastRow + 1 cannot wrap.
  if (stated.columns <= static_cast<unsigned>(Table::kColumnCapacity) &&
      stated.lastRow + 1 <= static_cast<unsigned>(Table::kRowCapacity)) {
    return std::nullopt;
  }
  return std::string(RuleTableName(kind)) + "：" + std::to_string(stated.lastRow + 1) + " 行 × " +
         std::to_string(stated.columns) + " 列，超出其容量（" + std::to_string(Table::kRowCapacity) +
         " × " + std::to_string(Table::kColumnCapacity) + "）";
}

template <class Table>
std::optional<std::string> NumbersFault(const Table& table, RuleTableKind kind) {
  if (auto fault = CheckLoadedTable(table, kind)) {
    return std::string(RuleTableName(kind)) + " 第" + std::to_string(fault->row) + "行第" +
           std::to_string(fault->column) + "列：" + fault->what;
  }
  return std::nullopt;
}

}  // namespace

RuleFileShape ReadRuleTables(int fd, RuleTables& tables) {
  tables = RuleTables{};
  RuleFileShape shape;
  struct stat st {};
  // If fstat fails, size stays 0 and the file is judged incomplete.
  if (::fstat(fd, &st) == 0) shape.size = static_cast<std::size_t>(st.st_size);
  ReadAt(fd, tables.name.data(), tables.name.size(), kRuleNameOffset);
  std::size_t pos = ReadBlock(fd, kRuleFirstBlockOffset, tables.conversion, shape.blocks[0]);
  pos = ReadBlock(fd, pos, tables.angle, shape.blocks[1]);
  pos = ReadBlock(fd, pos, tables.surface, shape.blocks[2]);
  pos = ReadBlock(fd, pos, tables.pumped, shape.blocks[3]);
  // The file is complete when it reaches the end of the last block as stated.
  shape.complete = shape.size >= pos;
  return shape;
}

std::optional<std::string> FindRuleFileFault(const RuleTables& tables, const RuleFileShape& shape) {
  using K = RuleTableKind;
  // A member data file given a rule file's name: its header reads as empty tables.
  if (std::memcmp(tables.name.data(), kMemberFileMagic, sizeof kMemberFileMagic) == 0) {
    return std::string("a member data file, not a rule file");
  }
  // Counts first: a table that claims more than it can hold also misplaces every later one.
  if (auto f = CapacityFault<ConversionTable>(shape.blocks[0], K::Conversion)) return f;
  if (auto f = CapacityFault<AngleTable>(shape.blocks[1], K::Angle)) return f;
  if (auto f = CapacityFault<SurfaceTable>(shape.blocks[2], K::Surface)) return f;
  if (auto f = CapacityFault<PumpedTable>(shape.blocks[3], K::Pumped)) return f;
  // Incompleteness is checked only after the counts, so an oversized count is reported as such
  // rather than as a short file.
  if (!shape.complete) {
    return shape.size == 0 ? std::string("文件为空")
                           : "文件不完整（" + std::to_string(shape.size) + " 字节，短于其中各表）";
  }
  // Number checks run last, on tables known to be read in full.
  if (auto f = NumbersFault(tables.conversion, K::Conversion)) return f;
  if (auto f = NumbersFault(tables.angle, K::Angle)) return f;
  if (auto f = NumbersFault(tables.surface, K::Surface)) return f;
  if (auto f = NumbersFault(tables.pumped, K::Pumped)) return f;
  return std::nullopt;
}

Status ReadRuleFile(const std::string& path, RuleTables& tables) {
  int err = 0;
  UniqueFd fd = OpenRegularForReading(path, err);
  if (!fd.valid()) {
    // An EINVAL from the opener is reported as not a regular file.
    return Error{path + ": " + (err == EINVAL ? std::string("not a regular file") : SystemErrorText(err))};
  }
  const RuleFileShape shape = ReadRuleTables(fd.get(), tables);
  if (auto fault = FindRuleFileFault(tables, shape)) return Error{path + ": damaged: " + *fault};
  return Status::Ok();
}

}  // namespace korvane
