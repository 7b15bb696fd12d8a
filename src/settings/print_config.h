/*
 * Lays out the print configuration byte for byte as it is stored in prtcfg.cfg, so that it can be
 * read and written as one raw block. The static_asserts pin the total size and the offsets of the
 * fields, so an edit that moves an asserted field or changes the size fails to compile instead of
 * misreading existing files. LogFont is the fixed 60-byte font description embedded three times.
 */
#pragma once
// prtcfg.cfg: the 5672-byte print configuration record, which also carries settings of the
// people, project, batch-add dialogs and the member panel.

#include <cstddef>
#include <cstdint>
#include <type_traits>

#include "records/member_record.h"
#include "records/project_info.h"

namespace korvane {

// The 60-byte logical-font description stored for the three print fonts.
struct LogFont {
  // Default records store -16 here, the character height in device units.
  int32_t height;
  int32_t width;
  int32_t escapement;
  int32_t orientation;
  int32_t weight;
  uint8_t italic;
  uint8_t underline;
  uint8_t strikeOut;
  uint8_t charSet;
  uint8_t outPrecision;
  uint8_t clipPrecision;
  uint8_t quality;
  uint8_t pitchAndFamily;
  // May fill all 32 bytes with no NUL; FaceName stops at the field's end.
  char faceName[32];
};
// 60 = five int32 fields (20) + eight single bytes (8) + the 32-byte face name.
static_assert(sizeof(LogFont) == 60);
static_assert(offsetof(LogFont, weight) == 16);
static_assert(offsetof(LogFont, italic) == 20);
static_assert(offsetof(LogFont, pitchAndFamily) == 27);
static_assert(offsetof(LogFont, faceName) == 28);

// The array length of both header-field lists; readers cap the counts at 18, below these 20 slots.
inline constexpr int kHeaderFieldSlots = 20;
inline constexpr int kStaffCopySlots = 7;

struct PrintConfig {
  // Header-field codes in print order; only the first commonFieldCount entries count.
  uint8_t commonFields[kHeaderFieldSlots];
  uint8_t commonFieldCount;
  uint8_t memberFields[kHeaderFieldSlots];
  uint8_t memberFieldCount;
  uint8_t printAgeAfterDate;
  uint8_t printPageNumber;
  uint8_t printHeader;
  uint8_t printFooter;
  uint8_t pageNumberPosition;
  uint8_t headerPosition;
  uint8_t footerPosition;
  uint8_t pageNumberFormat;
  // Pads the ten preceding single bytes so that totalPages starts at 52, a multiple of 4.
  uint8_t reserved50[2];
  int32_t totalPages;
  int32_t startPage;
  int32_t headerHeight;
  int32_t footerHeight;
  char headerText[200];
  char footerText[200];
  uint8_t printSummary;
  uint8_t printRecordTable;
  uint8_t printCalcTable;
  // The member-chart print switch: 1 means on, any other value off, so files written before it
  // existed read as off; use PrintsMemberChart and SetPrintsMemberChart.
  uint8_t reserved471;
  int32_t rowHeight;
  int32_t marginTop;
  int32_t marginBottom;
  int32_t marginLeft;
  int32_t marginRight;
  int32_t gutter;
  uint8_t gutterPosition;
  // Fills 497..499 so that fontSlots starts at 500.
  uint8_t reserved497[3];
  uint8_t fontSlots[24];  // written with any content, ignored when read
  LogFont bodyFont;
  LogFont headerFooterFont;
  LogFont tableHeaderFont;
  int32_t printFormat;
  uint8_t printCalibration;
  // Seven fixed 10-byte texts, 70 bytes from 709, ending where signatureKind begins at 779.
  char staffCopy[kStaffCopySlots][10];
  uint8_t signatureKind;
  uint8_t signatureOn[3];
  uint8_t signatureRole[3];
  // Occupies 786..1590, 805 bytes; the spare byte after it brings memberTemplate to 1592.
  ProjectInfo projectDefaults;
  uint8_t reserved1591;
  // The record new members start from; NewPrintConfig sets only its standard, leaving the rest
  // zero.
  MemberRecord memberTemplate;
  int32_t batchCount;
  int32_t batchAreaCount;
  int32_t batchStartNumber;
  int32_t batchReboundMid;
  int32_t batchReboundDev;
  int32_t batchCarbonationMid;
  uint8_t markThreeWeakest;
  uint8_t landscape;
  uint8_t batchLinked;
  uint8_t batchRandomCarbonation;
  float batchCarbonationLow;
  float batchCarbonationHigh;
};

static_assert(std::is_trivially_copyable_v<PrintConfig>);
// The file's exact size; LoadPrintConfig reads and SavePrintConfig writes this many bytes.
static_assert(sizeof(PrintConfig) == 5672);
static_assert(offsetof(PrintConfig, commonFields) == 0);
static_assert(offsetof(PrintConfig, commonFieldCount) == 20);
static_assert(offsetof(PrintConfig, memberFields) == 21);
static_assert(offsetof(PrintConfig, memberFieldCount) == 41);
static_assert(offsetof(PrintConfig, printAgeAfterDate) == 42);
static_assert(offsetof(PrintConfig, printPageNumber) == 43);
static_assert(offsetof(PrintConfig, printHeader) == 44);
static_assert(offsetof(PrintConfig, printFooter) == 45);
static_assert(offsetof(PrintConfig, pageNumberPosition) == 46);
static_assert(offsetof(PrintConfig, headerPosition) == 47);
static_assert(offsetof(PrintConfig, footerPosition) == 48);
static_assert(offsetof(PrintConfig, pageNumberFormat) == 49);
static_assert(offsetof(PrintConfig, totalPages) == 52);
static_assert(offsetof(PrintConfig, startPage) == 56);
static_assert(offsetof(PrintConfig, headerHeight) == 60);
static_assert(offsetof(PrintConfig, footerHeight) == 64);
static_assert(offsetof(PrintConfig, headerText) == 68);
static_assert(offsetof(PrintConfig, footerText) == 268);
// headerText's 200 bytes from 68 and footerText's 200 from 268 end at 468.
static_assert(offsetof(PrintConfig, printSummary) == 468);
static_assert(offsetof(PrintConfig, printRecordTable) == 469);
static_assert(offsetof(PrintConfig, printCalcTable) == 470);
static_assert(offsetof(PrintConfig, rowHeight) == 472);
static_assert(offsetof(PrintConfig, marginTop) == 476);
static_assert(offsetof(PrintConfig, marginBottom) == 480);
static_assert(offsetof(PrintConfig, marginLeft) == 484);
static_assert(offsetof(PrintConfig, marginRight) == 488);
static_assert(offsetof(PrintConfig, gutter) == 492);
static_assert(offsetof(PrintConfig, gutterPosition) == 496);
static_assert(offsetof(PrintConfig, fontSlots) == 500);
static_assert(offsetof(PrintConfig, bodyFont) == 524);
static_assert(offsetof(PrintConfig, headerFooterFont) == 584);
static_assert(offsetof(PrintConfig, tableHeaderFont) == 644);
static_assert(offsetof(PrintConfig, printFormat) == 704);
static_assert(offsetof(PrintConfig, printCalibration) == 708);
static_assert(offsetof(PrintConfig, staffCopy) == 709);
static_assert(offsetof(PrintConfig, signatureKind) == 779);
static_assert(offsetof(PrintConfig, signatureOn) == 780);
static_assert(offsetof(PrintConfig, signatureRole) == 783);
static_assert(offsetof(PrintConfig, projectDefaults) == 786);
static_assert(offsetof(PrintConfig, reserved1591) == 1591);
static_assert(offsetof(PrintConfig, memberTemplate) == 1592);
static_assert(offsetof(PrintConfig, batchCount) == 5636);
static_assert(offsetof(PrintConfig, batchAreaCount) == 5640);
static_assert(offsetof(PrintConfig, batchStartNumber) == 5644);
static_assert(offsetof(PrintConfig, batchReboundMid) == 5648);
static_assert(offsetof(PrintConfig, batchReboundDev) == 5652);
static_assert(offsetof(PrintConfig, batchCarbonationMid) == 5656);
static_assert(offsetof(PrintConfig, markThreeWeakest) == 5660);
static_assert(offsetof(PrintConfig, landscape) == 5661);
static_assert(offsetof(PrintConfig, batchLinked) == 5662);
static_assert(offsetof(PrintConfig, batchRandomCarbonation) == 5663);
static_assert(offsetof(PrintConfig, batchCarbonationLow) == 5664);
static_assert(offsetof(PrintConfig, batchCarbonationHigh) == 5668);

}  // namespace korvane
