#include "calc/rule_file_reader.h"

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <algorithm>
#include <cerrno>
#include <cstring>
#include <vector>

#include "calc/rule_file_format.h"
#include "records/file_io.h"

namespace korvane {
namespace {

// Reads one table block at pos; returns where the next block starts according to the
// file's own counts.
template <class Table>
std::size_t ReadBlock(int fd, std::size_t pos, Table& table) {
  uint8_t header[kRuleBlockHeaderSize] = {};
  std::size_t got = ReadAt(fd, header, sizeof header, pos);
  // Fields present in full are taken; a file that ends inside the header leaves the rest 0.
  const unsigned columns = got > kRuleBlockColumnsOffset ? header[kRuleBlockColumnsOffset] : 0u;
  uint16_t lastRow = 0;
  if (got >= kRuleBlockLastRowOffset + 2) {
    std::memcpy(&lastRow, header + kRuleBlockLastRowOffset, 2);
  }
  if (got >= kRuleBlockAOffset + 4) std::memcpy(&table.a, header + kRuleBlockAOffset, 4);
  if (got >= kRuleBlockBOffset + 4) std::memcpy(&table.b, header + kRuleBlockBOffset, 4);

  const int keptColumns = std::min<int>(static_cast<int>(columns), Table::kColumnCapacity);
  const int keptRows = std::min<int>(lastRow + 1, Table::kRowCapacity);
  table.columns = keptColumns;
  table.lastRow = keptRows - 1;

  const std::size_t cellsAt = pos + kRuleBlockHeaderSize;
  if (columns > 0) {
    std::vector<float> rows(static_cast<std::size_t>(columns) * keptRows, 0.0f);
    ReadAt(fd, rows.data(), rows.size() * sizeof(float), cellsAt);
    for (int r = 0; r < keptRows; ++r) {
      for (int c = 0; c < keptColumns; ++c) {
        table.cell(r, c) = rows[static_cast<std::size_t>(r) * columns + c];
      }
    }
  }
  return pos + RuleBlockSize(columns, lastRow);
}

}  // namespace

void ReadRuleTables(int fd, RuleTables& tables) {
  tables = RuleTables{};
  ReadAt(fd, tables.name.data(), tables.name.size(), kRuleNameOffset);
  std::size_t pos = ReadBlock(fd, kRuleFirstBlockOffset, tables.conversion);
  pos = ReadBlock(fd, pos, tables.angle);
  pos = ReadBlock(fd, pos, tables.surface);
  ReadBlock(fd, pos, tables.pumped);
}

Status ReadRuleFile(const std::string& path, RuleTables& tables) {
  int fd = ::open(path.c_str(), O_RDONLY | O_CLOEXEC);
  if (fd < 0) return Error{path + ": " + std::strerror(errno)};
  struct stat st {};
  if (::fstat(fd, &st) != 0 || !S_ISREG(st.st_mode)) {
    ::close(fd);
    return Error{path + ": not a regular file"};
  }
  ReadRuleTables(fd, tables);
  ::close(fd);
  return Status::Ok();
}

}  // namespace korvane
