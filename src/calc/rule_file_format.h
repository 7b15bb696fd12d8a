#pragma once
// Byte layout of a rule file (.CALC): a 15-byte GBK name, then four table blocks. T1's block
// starts at 110; every later block starts where the previous block's cells end, as the
// counts in the file say. A block: column count (1 byte) at +0, last row index (uint16) at
// +4, two floats not used by the calculation at +8 and +12, then rows 0 .. r of c floats
// from +16. Numbers are little-endian.

#include <cstddef>
#include <cstdint>

namespace korvane {

inline constexpr std::size_t kRuleNameOffset = 0;
inline constexpr std::size_t kRuleFirstBlockOffset = 110;
inline constexpr std::size_t kRuleBlockColumnsOffset = 0;
inline constexpr std::size_t kRuleBlockLastRowOffset = 4;
inline constexpr std::size_t kRuleBlockAOffset = 8;
inline constexpr std::size_t kRuleBlockBOffset = 12;
inline constexpr std::size_t kRuleBlockHeaderSize = 16;

// Size of a block with the given counts as the file states them.
inline constexpr std::size_t RuleBlockSize(unsigned columns, unsigned lastRow) {
  return kRuleBlockHeaderSize + 4u * static_cast<std::size_t>(columns) * (lastRow + 1u);
}

}  // namespace korvane
