/*
 * Measures text widths from UTF-8 lead bytes and formats record carbonation depths.
 */
#include "print/print_texts.h"

#include <cstdio>

namespace korvane {

std::size_t GbkWidth(std::string_view utf8) {
  std::size_t width = 0;
  for (unsigned char c : utf8) {
    if (c < 0x80) {
      width += 1;
    } else if ((c & 0xC0) != 0x80) {
      width += 2;  // lead byte of a multi-byte character
    }
  }
  return width;
}

std::string RecordCarbonationText(int quarters) {
  // 6 quarters print as 1.5, and 0 or below prints "--".
  return quarters > 0 ? Format("%0.1f", quarters * 0.25) : "--";
}

}  // namespace korvane
