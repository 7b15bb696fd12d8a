/*
 * Tests for the stored password. ScramblePassword turns up to 20 GBK bytes into a 20-byte
 * ScrambledPassword by adding a fixed amount per position. StorePassword puts that into a
 * SettingsRecord, and PasswordMatches and TypedPasswordMatches compare GBK or typed UTF-8 text
 * with it. CheckPasswordChange runs the change checks in order and returns a verdict, a message
 * and the new scramble.
 */
#include "settings/password.h"

#include <gtest/gtest.h>

#include <ostream>

#include <cstring>
#include <string>

#include "records/gbk_text.h"
#include "settings/password_change.h"
#include "settings/settings_file.h"
#include "support/test_support.h"

namespace korvane {
namespace {

using test::TempDir;

// Returns a zeroed record holding the scramble of the given GBK bytes.
SettingsRecord WithPassword(std::string_view gbk) {
  SettingsRecord r{};
  StorePassword(r, ScramblePassword(gbk));
  return r;
}

// The shift at each position is the scrambled byte minus the plain byte, modulo 256. Two different
// texts must show the same shift at every position, and at least 18 of the 20 shifts must be
// non-zero.
TEST(ScramblePassword, EachByteIsShiftedByAFixedAmountForItsPosition) {
  const std::string a = "4069abcdefghijklmnop";  // 20 bytes
  const std::string b = "ABCDEFGHIJKLMNOPQRST";
  ScrambledPassword sa = ScramblePassword(a);
  ScrambledPassword sb = ScramblePassword(b);
  int shiftedBytes = 0;
  for (std::size_t i = 0; i < 20; ++i) {
    uint8_t ka = static_cast<uint8_t>(sa[i] - static_cast<uint8_t>(a[i]));
    uint8_t kb = static_cast<uint8_t>(sb[i] - static_cast<uint8_t>(b[i]));
    EXPECT_EQ(ka, kb) << i;
    if (ka != 0) ++shiftedBytes;
  }
  // A table of zeros would store the plain text.
  EXPECT_GE(shiftedBytes, 18);
}

// Every position from the length onward stays 0, for each length from 0 to 20, and input past 20
// bytes is ignored.
TEST(ScramblePassword, PositionsFromTheLengthOnStayZero) {
  for (std::size_t len = 0; len <= 20; ++len) {
    ScrambledPassword s = ScramblePassword(std::string(len, 'x'));
    for (std::size_t i = len; i < 20; ++i) EXPECT_EQ(s[i], 0) << len << " " << i;
  }
  // Bytes beyond the twentieth are not looked at.
  EXPECT_EQ(ScramblePassword(std::string(25, 'x')), ScramblePassword(std::string(20, 'x')));
}

// Shorter, longer and empty texts all fail against the stored four characters.
TEST(PasswordMatches, ComparesAllTwentyBytes) {
  SettingsRecord r = WithPassword("4069");
  EXPECT_TRUE(PasswordMatches(r.password, "4069"));
  EXPECT_FALSE(PasswordMatches(r.password, "4068"));
  EXPECT_FALSE(PasswordMatches(r.password, "406"));
  EXPECT_FALSE(PasswordMatches(r.password, "40690"));
  EXPECT_FALSE(PasswordMatches(r.password, ""));
  EXPECT_TRUE(TypedPasswordMatches(r.password, "4069"));
}

// k18 is the shift at position 18, read from the scramble of 19 zero bytes; adding 256 minus it
// wraps that byte to 0. PasswordMatches must still refuse the longer text, so equal scrambles
// alone are not a match.
TEST(PasswordMatches, TextLongerThanAnyPasswordNeverMatches) {
  const std::string pw(18, '7');
  SettingsRecord r = WithPassword(pw);
  // A 19th byte that scrambles to 0 would give the same 20 bytes as the stored password.
  std::string probe(19, '\0');
  const uint8_t k18 = ScramblePassword(probe)[18];
  std::string longer = pw + static_cast<char>(static_cast<uint8_t>(256 - k18));
  ASSERT_EQ(ScramblePassword(longer), ScramblePassword(pw));
  EXPECT_FALSE(PasswordMatches(r.password, longer));
  EXPECT_TRUE(PasswordMatches(r.password, pw));
}

// Typed text is converted to GBK before comparing, and a character GBK lacks never matches.
TEST(PasswordMatches, ChineseTextIsComparedAsGbk) {
  auto gbk = Utf8ToGbk("密码");
  ASSERT_TRUE(gbk.ok());
  SettingsRecord r = WithPassword(*gbk);
  EXPECT_TRUE(TypedPasswordMatches(r.password, "密码"));
  EXPECT_FALSE(TypedPasswordMatches(r.password, "密马"));
  EXPECT_FALSE(TypedPasswordMatches(r.password, "\xF0\x9F\x98\x80"));  // outside GBK
}

struct ChangeCase {
  const char* name;
  std::string oldText;
  std::string newText;
  std::string confirmText;
  PasswordChangeVerdict verdict;
  std::string_view message;
};

// Short readable test names (the values, not a dump of the bytes).
void PrintTo(const ChangeCase& c, std::ostream* os) { *os << c.name; }

class PasswordChangeTest : public testing::TestWithParam<ChangeCase> {};

// For accepted rows, the returned scramble must equal that of the new text in GBK.
TEST_P(PasswordChangeTest, ChecksInOrder) {
  const ChangeCase& c = GetParam();
  SettingsRecord r = WithPassword("4069");
  PasswordChangeCheck check = CheckPasswordChange(r.password, c.oldText, c.newText, c.confirmText);
  EXPECT_EQ(check.verdict, c.verdict);
  EXPECT_EQ(check.message, c.message);
  if (c.verdict == PasswordChangeVerdict::Accepted) {
    auto gbk = Utf8ToGbk(c.newText);
    ASSERT_TRUE(gbk.ok());
    EXPECT_EQ(check.newPassword, ScramblePassword(*gbk));
  }
}

const std::string k18(18, 'a');
const std::string k19(19, 'a');

// The rows fix the order of checks: a wrong old password is reported before differing new texts,
// and differing texts before an empty or too-long one. The limit is 18 GBK bytes, so nine Chinese
// characters (18 bytes) pass and ten (20) fail. Seventeen letters plus one character make 19 bytes
// and fail, while sixteen plus one make 18 and pass.
INSTANTIATE_TEST_SUITE_P(
    Cases, PasswordChangeTest,
    testing::Values(
        ChangeCase{"Accepted", "4069", "new", "new", PasswordChangeVerdict::Accepted, ""},
        ChangeCase{"WrongOldBeforeMismatch", "4068", "a", "b",
                   PasswordChangeVerdict::WrongOldPassword, "原密码错误，请重新输入！"},
        ChangeCase{"EmptyOld", "", "a", "a", PasswordChangeVerdict::WrongOldPassword,
                   "原密码错误，请重新输入！"},
        ChangeCase{"Mismatch", "4069", "abc", "abd", PasswordChangeVerdict::NewPasswordsDiffer,
                   "新密码输入不一致，请重新输入！"},
        ChangeCase{"MismatchIsCaseSensitive", "4069", "Abc", "abc",
                   PasswordChangeVerdict::NewPasswordsDiffer, "新密码输入不一致，请重新输入！"},
        ChangeCase{"MismatchBeforeTooLong", "4069", k19, k18,
                   PasswordChangeVerdict::NewPasswordsDiffer, "新密码输入不一致，请重新输入！"},
        ChangeCase{"BothEmpty", "4069", "", "", PasswordChangeVerdict::NewPasswordEmpty,
                   "新密码不能为空，请重新输入！"},
        ChangeCase{"Exactly18", "4069", k18, k18, PasswordChangeVerdict::Accepted, ""},
        ChangeCase{"Nineteen", "4069", k19, k19, PasswordChangeVerdict::NewPasswordTooLong,
                   "新密码最多18位，请重新输入！"},
        ChangeCase{"NineChineseAre18Bytes", "4069", "一二三四五六七八九", "一二三四五六七八九",
                   PasswordChangeVerdict::Accepted, ""},
        ChangeCase{"TenChineseAre20Bytes", "4069", "一二三四五六七八九十", "一二三四五六七八九十",
                   PasswordChangeVerdict::NewPasswordTooLong, "新密码最多18位，请重新输入！"},
        ChangeCase{"SeventeenPlusOneChinese", "4069", std::string(17, 'a') + "中",
                   std::string(17, 'a') + "中", PasswordChangeVerdict::NewPasswordTooLong,
                   "新密码最多18位，请重新输入！"},
        ChangeCase{"SixteenPlusOneChinese", "4069", std::string(16, 'a') + "中",
                   std::string(16, 'a') + "中", PasswordChangeVerdict::Accepted, ""},
        ChangeCase{"OutsideGbk", "4069", "\xF0\x9F\x98\x80", "\xF0\x9F\x98\x80",
                   PasswordChangeVerdict::NewPasswordUnstorable,
                   "新密码含有无法保存的字符，请重新输入！"}),
    [](const testing::TestParamInfo<ChangeCase>& info) { return info.param.name; });

// The typed text differs from the stored password only past byte 18, yet scrambles alike.
// CheckPasswordChange must reject it as the old password while the real one passes.
TEST(PasswordChange, OldTextOver18BytesIsWrongEvenWhenItsScrambleAgrees) {
  const std::string pw(18, 'q');
  SettingsRecord r = WithPassword(pw);
  // Two more bytes that scramble to 0 make a typed text whose 20 scrambled bytes equal the
  // stored ones; with this table they form one GBK character.
  const ScrambledPassword k = ScramblePassword(std::string(20, '\0'));
  std::string gbk = pw;
  gbk += static_cast<char>(static_cast<uint8_t>(256 - k[18]));
  gbk += static_cast<char>(static_cast<uint8_t>(256 - k[19]));
  ASSERT_EQ(ScramblePassword(gbk), ScramblePassword(pw));
  auto typed = GbkToUtf8(gbk);
  ASSERT_TRUE(typed.ok()) << "the table no longer yields a GBK character here";
  EXPECT_EQ(CheckPasswordChange(r.password, *typed, "n", "n").verdict,
            PasswordChangeVerdict::WrongOldPassword);
  EXPECT_EQ(CheckPasswordChange(r.password, pw, "n", "n").verdict, PasswordChangeVerdict::Accepted);
}

// A first load from a missing file gives a record matching 4069. After changing, saving and
// reloading, only the new password matches.
TEST(PasswordChange, DefaultPasswordWorksAfterAFirstStartAndTheNewOneSurvivesRestart) {
  TempDir dir;
  const std::string path = dir.file("tarn.ini");
  SettingsRecord settings = LoadSettings(path).record;
  EXPECT_TRUE(TypedPasswordMatches(settings.password, "4069"));

  PasswordChangeCheck check = CheckPasswordChange(settings.password, "4069", "新口令", "新口令");
  ASSERT_EQ(check.verdict, PasswordChangeVerdict::Accepted);
  StorePassword(settings, check.newPassword);
  ASSERT_TRUE(SaveSettings(path, settings).ok());

  SettingsRecord restarted = LoadSettings(path).record;
  EXPECT_TRUE(TypedPasswordMatches(restarted.password, "新口令"));
  EXPECT_FALSE(TypedPasswordMatches(restarted.password, "4069"));
  EXPECT_EQ(CheckPasswordChange(restarted.password, "4069", "x", "x").verdict,
            PasswordChangeVerdict::WrongOldPassword);
}

}  // namespace
}  // namespace korvane
