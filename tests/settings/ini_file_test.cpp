/*
 * Tests for IniFile. Parse reads text into sections and keys, Get finds a key with names matched
 * regardless of case, Set edits or appends, and Serialize writes back untouched lines unchanged.
 */
#include "settings/ini_file.h"

#include <gtest/gtest.h>

namespace korvane {
namespace {

// Names are trimmed and matched regardless of case. A value loses its outer spaces and one
// matching pair of quotes, while a lone quote stays. Lines starting with ; or # are comments, and
// keys outside the asked section are not seen.
TEST(IniFile, ReadsKeysOfTheirOwnSectionOnly) {
  IniFile ini = IniFile::Parse(
      "; comment\r\n"
      "top=level\r\n"
      "[Other]\r\n"
      "FileNum=9\r\n"
      "[ mru file ]\r\n"
      "  filenum =  2  \r\n"
      "1=/data/a.KVRA\r\n"
      "1=/data/duplicate.KVRA\r\n"
      "2=\"  spaced  \"\r\n"
      "3='quoted'\r\n"
      "4=\"only one quote\r\n"
      "#5=commented\r\n");
  EXPECT_EQ(ini.Get("Mru File", "FileNum"), "2");
  EXPECT_EQ(ini.Get("MRU FILE", "1"), "/data/a.KVRA");  // the first of repeated keys wins
  EXPECT_EQ(ini.Get("Mru File", "2"), "  spaced  ");
  EXPECT_EQ(ini.Get("Mru File", "3"), "quoted");
  EXPECT_EQ(ini.Get("Mru File", "4"), "\"only one quote");
  EXPECT_EQ(ini.Get("Mru File", "5"), std::nullopt);
  EXPECT_EQ(ini.Get("Other", "FileNum"), "9");
  EXPECT_EQ(ini.Get("Missing", "FileNum"), std::nullopt);
  EXPECT_EQ(ini.Get("Mru File", "top"), std::nullopt);
}

// A new key goes after the section's last key, before the blank line, and a new section is
// appended after a blank line.
TEST(IniFile, SetReplacesAppendsAndKeepsEverythingElse) {
  IniFile ini = IniFile::Parse("; keep me\n[A]\nx=1\n\n[B]\ny=2\n");
  ASSERT_TRUE(ini.Set("a", "X", "10"));
  ASSERT_TRUE(ini.Set("A", "z", "3"));
  ASSERT_TRUE(ini.Set("C", "w", "4"));
  EXPECT_EQ(ini.Serialize(), "; keep me\n[A]\nx=10\nz=3\n\n[B]\ny=2\n\n[C]\nw=4\n");
}

TEST(IniFile, ValuesRoundTripThroughTheText) {
  const char* values[] = {"", "plain", " leading", "trailing\t", "\"both\"", "'single'",
                          "/路径/数据 文件.KVRA", "a=b=c", "[not a section]", ";not a comment"};
  IniFile ini;
  for (int i = 0; i < static_cast<int>(std::size(values)); ++i) {
    ASSERT_TRUE(ini.Set("S", std::to_string(i), values[i])) << values[i];
  }
  IniFile back = IniFile::Parse(ini.Serialize());
  for (int i = 0; i < static_cast<int>(std::size(values)); ++i) {
    EXPECT_EQ(back.Get("S", std::to_string(i)), values[i]);
  }
}

// Set refuses values that would break the line and keeps the old value.
TEST(IniFile, ValuesWithLineBreaksAreRefused) {
  IniFile ini = IniFile::Parse("[S]\nk=old\n");
  EXPECT_FALSE(ini.Set("S", "k", "two\nlines"));
  EXPECT_FALSE(ini.Set("S", "k", "cr\r"));
  EXPECT_FALSE(ini.Set("S", "k", std::string("nul\0x", 5)));
  EXPECT_EQ(ini.Get("S", "k"), "old");
}

TEST(IniFile, EmptyTextHasNoKeys) {
  IniFile ini = IniFile::Parse("");
  EXPECT_EQ(ini.Get("Mru File", "FileNum"), std::nullopt);
  EXPECT_EQ(ini.Serialize(), "");
}

}  // namespace
}  // namespace korvane
