/*
 * Tests ParseMemberRanges, which turns a typed list of indexes and ranges into ascending,
 * duplicate-free member indexes checked against the member count, or refuses it with a reason.
 * Spaces around items and dashes are accepted, and overlapping or repeated items merge. Refusals
 * are checked by a phrase in the error text.
 */
#include <gtest/gtest.h>

#include "records/member_ranges.h"

namespace korvane {
namespace {

struct RangeCase {
  const char* text;
  int memberCount;
  // An empty expected list skips the comparison; that case is checked below by its size.
  std::vector<int> expected;  // empty: refused
};

TEST(MemberRanges, ReadsIndexesAndRangesInListOrderEachOnce) {
  const RangeCase cases[] = {
      {"0", 3, {0}},
      {"2,0,2", 3, {0, 2}},
      {"0-4", 10, {0, 1, 2, 3, 4}},
      {"7-9, 0 - 1 ,5", 10, {0, 1, 5, 7, 8, 9}},
      {"3-3", 5, {3}},
      {"1-3,2-4", 5, {1, 2, 3, 4}},
      {"0-499,600,702-710", 711, {}},  // checked below by its size
  };
  for (const auto& c : cases) {
    auto got = ParseMemberRanges(c.text, c.memberCount);
    ASSERT_TRUE(got) << c.text << ": " << got.error();
    if (!c.expected.empty()) EXPECT_EQ(*got, c.expected) << c.text;
  }
  auto typed = ParseMemberRanges("0-499,600,702-710", 711);
  ASSERT_TRUE(typed);
  // 500 indexes from 0-499, one for 600 and nine from 702-710; entries 499 and 500 show where the
  // first range ends and the single index follows.
  ASSERT_EQ(typed->size(), 500u + 1u + 9u);
  EXPECT_EQ(typed->at(499), 499);
  EXPECT_EQ(typed->at(500), 600);
  EXPECT_EQ(typed->back(), 710);
}

// "99999999999-1" is too large to read and counts as neither form. 4294967296 (2^32) is read as a
// number and is then refused as missing, so it does not wrap to 0.
TEST(MemberRanges, RefusesWhatNamesNoRealMember) {
  const std::pair<const char*, const char*> cases[] = {
      {"", "empty item"},
      {"1,,2", "empty item"},
      {"5", "does not exist"},
      {"0-5", "does not exist"},
      {"4-2", "runs backwards"},
      {"-3", "neither"},
      {"1-", "neither"},
      {"a-3", "neither"},
      {"1-2-3", "neither"},
      {"99999999999-1", "neither"},
      {"0-4294967296", "does not exist"},
  };
  for (const auto& [text, reason] : cases) {
    auto got = ParseMemberRanges(text, 5);
    ASSERT_FALSE(got) << text;
    EXPECT_NE(got.error().find(reason), std::string::npos) << text << ": " << got.error();
  }
}

}  // namespace
}  // namespace korvane
