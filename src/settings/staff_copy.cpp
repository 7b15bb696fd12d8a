/*
 * Copies personnel names as raw fixed-width slots; the asserts keep that copy within both arrays.
 */
#include "settings/staff_copy.h"

#include <cstring>

namespace korvane {

static_assert(sizeof(PrintConfig::staffCopy[0]) == kStaffSlotWidth);
static_assert(kStaffCopySlots <= kStaffSlots);

void CopyStaffToPrintConfig(const StaffNames& staff, PrintConfig& config) {
  std::memcpy(config.staffCopy, staff.slot, sizeof config.staffCopy);
}

}  // namespace korvane
