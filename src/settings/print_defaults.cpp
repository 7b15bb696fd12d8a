#include "settings/print_defaults.h"

#include <cstring>

#include "records/gbk_text.h"

namespace korvane {
namespace {

constexpr int32_t kFontHeight = -16;   // character height in device units, as fonts are asked for
constexpr int32_t kFontWeightNormal = 400;
constexpr uint8_t kChineseCharSet = 134;

template <std::size_t N>
void SetDefaultText(char (&field)[N], std::string_view utf8) {
  // The texts are fixed and convertible; should the converter be unavailable the field is
  // left empty rather than holding UTF-8 bytes.
  std::memset(field, 0, N);
  (void)SetFieldUtf8(field, utf8);
}

}  // namespace

void ApplyPrintDefaults(PrintConfig& c) {
  c.printPageNumber = 1;
  c.printHeader = 1;
  c.printFooter = 1;
  c.pageNumberPosition = 0;
  c.headerPosition = 0;
  c.footerPosition = 0;
  c.pageNumberFormat = 0;
  c.totalPages = 0;
  c.startPage = 1;
  c.headerHeight = 8;
  c.footerHeight = 0;
  SetDefaultText(c.headerText, kDefaultHeaderText);
  SetDefaultText(c.footerText, kDefaultFooterText);
  c.printSummary = 1;
  c.printRecordTable = 1;
  c.printCalcTable = 1;
  c.rowHeight = 8;
  c.marginTop = 8;
  c.marginBottom = 20;
  c.marginLeft = 0;
  c.marginRight = 0;
  c.gutter = 5;
  c.gutterPosition = 0;
}

LogFont DefaultPrintFont() {
  LogFont font{};
  font.height = kFontHeight;
  font.weight = kFontWeightNormal;
  font.charSet = kChineseCharSet;
  std::memcpy(font.faceName, kDefaultFontFace.data(), kDefaultFontFace.size());
  return font;
}

PrintConfig NewPrintConfig() {
  PrintConfig config{};
  ApplyPrintDefaults(config);
  config.bodyFont = DefaultPrintFont();
  config.headerFooterFont = DefaultPrintFont();
  config.tableHeaderFont = DefaultPrintFont();
  // Members added before any template was kept follow the national standard.
  config.memberTemplate.standard = kDefaultStandard;
  return config;
}

}  // namespace korvane
