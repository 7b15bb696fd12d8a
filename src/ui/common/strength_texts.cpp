/*
 * Formats carbonation depths that are stored in quarter millimetres, with one or two decimals
 * depending on the standard and "--" for a negative value.
 */
#include "ui/common/strength_texts.h"

#include "document/entry_rules.h"

namespace korvane {

int DepthDecimals(int standard) { return UsesQuarterMillimetreGrid(standard) ? 2 : 1; }

std::string DepthText(int8_t quarters, int decimals) {
  // For example, 7 quarters is 1.75 mm.
  return quarters < 0 ? std::string("--") : FixedText(quarters * 0.25, decimals);
}

}  // namespace korvane
