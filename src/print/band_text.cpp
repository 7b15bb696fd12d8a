/*
 * Expands brace-named project fields in a header or footer text by matching each name against the
 * common field labels and substituting that field's value from the print job.
 */
#include "print/band_text.h"

#include "print/header_fields.h"
#include "settings/print_defaults.h"
#include "settings/print_config_view.h"

namespace korvane {

std::string ExpandBandText(std::string_view utf8, const PrintJob& job) {
  // The stored former default header is replaced by the present default before expanding.
  if (utf8 == kFormerDefaultHeaderText) utf8 = kDefaultHeaderText;
  std::string out;
  std::size_t i = 0;
  while (i < utf8.size()) {
    const std::size_t open = utf8.find('{', i);
    // An unmatched '{', or no brace at all, copies the rest unchanged, so "a{b" stays "a{b".
    const std::size_t close = open == std::string_view::npos ? open : utf8.find('}', open);
    if (close == std::string_view::npos) {
      out += utf8.substr(i);
      break;
    }
    out += utf8.substr(i, open - i);
    const std::string_view name = utf8.substr(open + 1, close - open - 1);
    int code = -1;
    for (int c = 0; c < kHeaderFieldCodeCount; ++c) {
      if (CommonFieldLabel(c) == name) code = c;
    }
    // An unknown name stays as typed, so a mistake shows on the page.
    out += code >= 0 ? CommonFieldValue(code, job) : std::string(utf8.substr(open, close - open + 1));
    i = close + 1;
  }
  return out;
}

}  // namespace korvane
