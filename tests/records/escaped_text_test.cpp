// Outside text shown safely: controls and bytes that are not UTF-8 escaped, the rest kept.

#include <gtest/gtest.h>

#include "records/escaped_text.h"

namespace korvane {
namespace {

TEST(EscapedText, EscapesControlsAndWhatIsNotUtf8) {
  struct Case {
    const char* what;
    std::string text, shown;
  } cases[] = {
      {"Chinese and ASCII kept", "滨江花园3#楼 C30|21.8", "滨江花园3#楼 C30|21.8"},
      {"a four-byte character kept", "\xf0\x9f\x98\x80", "\xf0\x9f\x98\x80"},
      {"ESC and a line end", "a\x1b[2J\nb", "a\\x1b[2J\\x0ab"},
      {"NUL and DEL", std::string("a\0b\x7f", 4), "a\\x00b\\x7f"},
      {"a C1 control", "x\xc2\x9by", "x\\u009by"},
      {"stray bytes", "\xff\xfe", "\\xff\\xfe"},
      {"a lone continuation byte", "a\x80", "a\\x80"},
      {"an overlong slash", "\xc0\xaf", "\\xc0\\xaf"},
      {"a surrogate", "\xed\xa0\x80", "\\xed\\xa0\\x80"},
      {"beyond U+10FFFF", "\xf4\x90\x80\x80", "\\xf4\\x90\\x80\\x80"},
      {"cut inside a character", "\xe6\xbb", "\\xe6\\xbb"},
      {"cut, then ASCII", "\xe6\xbb" "A", "\\xe6\\xbbA"},
  };
  // The case label is streamed on failure so the failing case can be identified.
  for (const auto& c : cases) EXPECT_EQ(EscapedText(c.text), c.shown) << c.what;
}

}  // namespace
}  // namespace korvane
