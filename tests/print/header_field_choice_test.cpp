// The header-field lists of the print setup: 添加, 全部添加, 移除, 清除, 上移, 下移.

#include <gtest/gtest.h>

#include "print/header_field_choice.h"
#include "settings/print_config.h"

namespace korvane {
namespace {

using Codes = std::vector<int>;

// Add takes field codes and writes the list and its count straight into the PrintConfig fields
// handed to the constructor; the codes 0 to 17 are the fields, and a code already chosen is
// skipped.
TEST(HeaderFieldChoice, AddSkipsChosenFieldsAndKeepsListOrder) {
  PrintConfig c{};
  HeaderFieldChoice choice(c.memberFields, c.memberFieldCount);
  choice.Add({3, 0, 3});
  EXPECT_EQ(choice.Codes(), (Codes{3, 0}));
  choice.Add({0, 5, 17, 18, -1});  // 18 and -1 are no fields
  EXPECT_EQ(choice.Codes(), (Codes{3, 0, 5, 17}));
  EXPECT_EQ(c.memberFieldCount, 4);
  // AddAll leaves all 18 codes with 0 first and 17 last, so the later Add of 7 changes nothing.
  choice.AddAll();
  choice.Add({7});
  EXPECT_EQ(c.memberFieldCount, 18);
  EXPECT_EQ(choice.Codes().front(), 0);
  EXPECT_EQ(choice.Codes().back(), 17);
}

TEST(HeaderFieldChoice, RemoveAndClear) {
  PrintConfig c{};
  HeaderFieldChoice choice(c.commonFields, c.commonFieldCount);
  choice.Add({4, 1, 9, 2});
  // Remove takes list positions, not codes: positions 2 and 0 hold 9 and 4, which leaves 1 and 2.
  choice.Remove({2, 0});
  EXPECT_EQ(choice.Codes(), (Codes{1, 2}));
  choice.Clear();
  EXPECT_TRUE(choice.Codes().empty());
}

TEST(HeaderFieldChoice, MoveTheFirstMovableSelectedEntry) {
  PrintConfig c{};
  HeaderFieldChoice choice(c.commonFields, c.commonFieldCount);
  choice.Add({10, 11, 12, 13});
  EXPECT_EQ(choice.MoveUp({0}), -1);  // the first entry stays
  EXPECT_EQ(choice.Codes(), (Codes{10, 11, 12, 13}));
  // Positions 2 and 3 are both movable, but only 12 moves, and 1 is the position it lands on.
  EXPECT_EQ(choice.MoveUp({0, 2, 3}), 1);  // only the first movable one moves
  EXPECT_EQ(choice.Codes(), (Codes{10, 12, 11, 13}));
  EXPECT_EQ(choice.MoveDown({3}), -1);
  // Position 3 is last, so 11 at position 1 moves down to 2.
  EXPECT_EQ(choice.MoveDown({3, 1}), 2);
  EXPECT_EQ(choice.Codes(), (Codes{10, 11, 12, 13}));
}

// A count above 18 is read as 18, and the next change writes the true count back.
TEST(HeaderFieldChoice, DamagedCountReadsAsEighteen) {
  PrintConfig c{};
  c.commonFieldCount = 200;
  HeaderFieldChoice choice(c.commonFields, c.commonFieldCount);
  EXPECT_EQ(choice.Codes().size(), 18u);
  choice.Remove({0});
  EXPECT_EQ(c.commonFieldCount, 17);
}

}  // namespace
}  // namespace korvane
