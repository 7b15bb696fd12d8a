#pragma once
// The print setting "单构件强度图": the member's strength chart under its calculation table.
// It is kept in the print configuration's spare byte after printCalcTable (offset 471), so
// prtcfg.cfg keeps its size and older files read as "off".

#include "settings/print_config.h"

namespace korvane {

inline bool PrintsMemberChart(const PrintConfig& c) { return c.reserved471 == 1; }
inline void SetPrintsMemberChart(PrintConfig& c, bool on) { c.reserved471 = on ? 1 : 0; }

}  // namespace korvane
