#include "settings/print_defaults.h"

#include <algorithm>
#include <cstring>
#include <iterator>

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
  c.pageNumberFormat = 5;  // "第1页 共N页"
  c.totalPages = 0;
  c.startPage = 1;
  // The footer band holds the footer text and, on a line of its own below it, the
  // signatures with their pictures: nothing of it reaches into the table or the margin.
  c.headerHeight = 10;
  c.footerHeight = 22;
  SetDefaultText(c.headerText, kDefaultHeaderText);
  SetDefaultText(c.footerText, kDefaultFooterText);
  c.printSummary = 1;
  c.printRecordTable = 1;
  c.printCalcTable = 1;
  c.rowHeight = 8;
  // A page a lab files and signs: bound on the left, nothing printed to the paper's edge.
  c.marginTop = 12;
  c.marginBottom = 10;
  c.marginLeft = 15;
  c.marginRight = 15;
  c.gutter = 5;
  c.gutterPosition = 1;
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
  std::copy(std::begin(kDefaultMemberFields), std::end(kDefaultMemberFields), config.memberFields);
  config.memberFieldCount = static_cast<uint8_t>(std::size(kDefaultMemberFields));
  std::copy(std::begin(kDefaultCommonFields), std::end(kDefaultCommonFields), config.commonFields);
  config.commonFieldCount = static_cast<uint8_t>(std::size(kDefaultCommonFields));
  config.bodyFont = DefaultPrintFont();
  config.headerFooterFont = DefaultPrintFont();
  config.tableHeaderFont = DefaultPrintFont();
  // Members added before any template was kept follow the national standard.
  config.memberTemplate.standard = kDefaultStandard;
  return config;
}

}  // namespace korvane
