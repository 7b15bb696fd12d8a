#pragma once
// The values of the print setup's "恢复默认设置" button, and the record a first start
// begins with when there is no print configuration yet.

#include <string_view>

#include "settings/print_config.h"

namespace korvane {

// UTF-8 forms of the default header and footer texts (stored as GBK).
inline constexpr std::string_view kDefaultHeaderText = "工程名：         检测单位：        ";
inline constexpr std::string_view kDefaultFooterText =
    "检测：      审核：        计算：        日期：        ";
// A CJK face present on the supported systems (fonts-wqy-microhei).
inline constexpr std::string_view kDefaultFontFace = "WenQuanYi Micro Hei";

// Sets the fields that have a default: page numbers, header and footer switches, positions
// and texts, the three tables, row height, margins and gutter. The print format, the
// calibration switch, the fonts, the header field lists and printAgeAfterDate, and everything
// owned by other dialogs keep their values.
void ApplyPrintDefaults(PrintConfig& config);

// A regular-weight logical font of the default face.
LogFont DefaultPrintFont();

// All zero, then the defaults above and the default font in the three font records.
PrintConfig NewPrintConfig();

}  // namespace korvane
