// Text any database and strict reader takes, from names that are bytes.

#include <gtest/gtest.h>

#include "records/utf8_escape.h"

namespace korvane {
namespace {

TEST(Utf8Escape, KeepsUtf8AndEscapesEverythingElse) {
  const struct {
    std::string in, out;
  } cases[] = {
      {"/srv/项目/二层梁.KVRA", "/srv/项目/二层梁.KVRA"},
      {"a\x1b[2J", "a\x1b[2J"},  // control bytes are UTF-8: the printers see to them
      {"/srv/\xb6\xfe\xb2\xe3\xc1\xba.KVRA", "/srv/\\xb6\\xfe\\xb2\\xe3\\xc1\\xba.KVRA"},  // GBK
      {std::string("a\0b", 3), "a\\x00b"},
      {"\xc0\xaf", "\\xc0\\xaf"},              // overlong '/'
      {"\xe0\x80\xaf", "\\xe0\\x80\\xaf"},     // overlong, three bytes
      {"\xed\xa0\x80", "\\xed\\xa0\\x80"},     // a surrogate
      {"\xf4\x90\x80\x80", "\\xf4\\x90\\x80\\x80"},  // above U+10FFFF
      {"\xe4\xba", "\\xe4\\xba"},              // cut short at the end
      {"\xe4\xba" "a", "\\xe4\\xbaa"},         // cut short before ASCII
      {"\xf0\x9f\x98\x80", "\xf0\x9f\x98\x80"},  // four bytes, valid
  };
  for (const auto& c : cases) {
    EXPECT_EQ(EscapeInvalidUtf8(c.in), c.out) << c.in;
    EXPECT_EQ(IsValidUtf8(c.in), c.in == c.out) << c.in;
    EXPECT_TRUE(IsValidUtf8(EscapeInvalidUtf8(c.in))) << c.in;
  }
}

}  // namespace
}  // namespace korvane
