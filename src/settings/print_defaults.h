#pragma once
// The values of the print setup's "恢复默认设置" button, and the record a first start
// begins with when there is no print configuration yet.

#include <string_view>

#include "settings/print_config.h"

namespace korvane {

// UTF-8 forms of the default header and footer texts (stored as GBK). A name of a project
// field in braces prints the open project's value there.
inline constexpr std::string_view kDefaultHeaderText = "工程名称：{工程名称}    检测单位：{检测单位}";
// The header text earlier installations stored: labels without their values. It prints as
// the default above, so configurations saved before still get the project's values.
inline constexpr std::string_view kFormerDefaultHeaderText = "工程名：         检测单位：        ";
inline constexpr std::string_view kDefaultFooterText =
    "检测：      审核：        计算：        日期：        ";
// A CJK face present on the supported systems (fonts-wqy-microhei).
inline constexpr std::string_view kDefaultFontFace = "WenQuanYi Micro Hei";

// Sets the fields that have a default: page numbers, header and footer switches, positions
// and texts, the three tables, row height, margins and gutter. The print format, the
// calibration switch, the fonts, the header field lists and printAgeAfterDate, and everything
// owned by other dialogs keep their values.
void ApplyPrintDefaults(PrintConfig& config);

// The header lines a new installation prints: above each member 构件名称, 设计强度,
// 浇筑日期, 测试日期, 测试角度, 测试面型; on the summary 工程名称, 检测单位, 委托单位,
// 报告编号, 工程地址, 推定依据.
inline constexpr uint8_t kDefaultMemberFields[] = {0, 17, 2, 3, 5, 6};
inline constexpr uint8_t kDefaultCommonFields[] = {0, 9, 10, 6, 1, 17};

// A regular-weight logical font of the default face.
LogFont DefaultPrintFont();

// All zero, then the defaults above, the default header lines and the default font in the
// three font records.
PrintConfig NewPrintConfig();

}  // namespace korvane
