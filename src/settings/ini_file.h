#pragma once
// A small reader and writer of ini text ("[section]" lines and "key=value" lines), enough
// for the recent-file list. Sections and keys compare without regard to ASCII case, the first
// of repeated keys wins, and lines the reader does not understand are kept as they are. Lines
// that are not changed are written back byte for byte, with the line ending they had.

#include <optional>
#include <string>
#include <string_view>
#include <vector>

namespace korvane {

class IniFile {
 public:
  static IniFile Parse(std::string_view text);
  std::string Serialize() const;

  // The value with surrounding blanks removed and one pair of enclosing quotes taken off.
  std::optional<std::string> Get(std::string_view section, std::string_view key) const;
  // Replaces the first occurrence of the key or adds it at the end of its section (adding the
  // section at the end of the text when it is missing). A value holding a line break or a NUL
  // cannot be stored: nothing changes and false is returned.
  bool Set(std::string_view section, std::string_view key, std::string_view value);

  static bool CanStore(std::string_view value);

 private:
  enum class Kind { Other, Section, Key };
  struct Line {
    Kind kind = Kind::Other;
    std::string text;   // Other: the raw line; Section and Key: the name
    std::string value;  // Key: the decoded value
    std::string raw;    // the line as read, without its line ending; empty for new lines
    bool changed = true;
    std::string ending = "\n";  // "\n", "\r\n", or "" for a last line without one
  };
  static Line NewLine(Kind kind, std::string_view text, std::string_view value) {
    Line line;
    line.kind = kind;
    line.text = std::string(text);
    line.value = std::string(value);
    return line;
  }
  // Index of the section header, or -1 for the lines before any header; nullopt if missing.
  std::optional<long> FindSection(std::string_view section) const;
  std::optional<std::size_t> FindKey(std::string_view section, std::string_view key) const;

  std::vector<Line> lines_;
};

}  // namespace korvane
