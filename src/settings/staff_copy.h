#pragma once
// The print configuration keeps its own copy of the personnel names of the open file.

#include "records/project_info.h"
#include "settings/print_config.h"

namespace korvane {

// Copies StaffNames slots 0..6 into staffCopy, byte for byte.
void CopyStaffToPrintConfig(const StaffNames& staff, PrintConfig& config);

}  // namespace korvane
