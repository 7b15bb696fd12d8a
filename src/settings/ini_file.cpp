/*
 * Parses ini text into one Line per input line, keeping each line's raw bytes and ending. Get and
 * Set then work on that list, and Serialize writes it back. A line is rebuilt from its parts only
 * when Set has marked it changed. Untouched lines, including comments and lines that were not
 * understood, come out exactly as read.
 */
#include "settings/ini_file.h"

namespace korvane {
namespace {

bool IsBlank(char c) { return c == ' ' || c == '\t'; }

std::string_view Trim(std::string_view s) {
  while (!s.empty() && IsBlank(s.front())) s.remove_prefix(1);
  while (!s.empty() && IsBlank(s.back())) s.remove_suffix(1);
  return s;
}

// Only A–Z fold to lower case; other bytes, including UTF-8, must match exactly.
char LowerAscii(char c) { return c >= 'A' && c <= 'Z' ? static_cast<char>(c - 'A' + 'a') : c; }

bool SameName(std::string_view a, std::string_view b) {
  if (a.size() != b.size()) return false;
  for (std::size_t i = 0; i < a.size(); ++i) {
    if (LowerAscii(a[i]) != LowerAscii(b[i])) return false;
  }
  return true;
}

bool IsQuote(char c) { return c == '"' || c == '\''; }

std::string DecodeValue(std::string_view raw) {
  std::string_view v = Trim(raw);
  // The quotes must match and there must be two of them, so a value made of a single '"' stays as
  // it is.
  if (v.size() >= 2 && IsQuote(v.front()) && v.back() == v.front()) {
    v = v.substr(1, v.size() - 2);
  }
  return std::string(v);
}

// Quotes a value that the reader would otherwise change: one with blanks at either end or
// one already enclosed in quotes.
std::string EncodeValue(std::string_view value) {
  if (value.empty()) return {};
  bool needsQuotes = IsBlank(value.front()) || IsBlank(value.back()) ||
                     (value.size() >= 2 && IsQuote(value.front()) && value.back() == value.front());
  if (!needsQuotes) return std::string(value);
  // Appended rather than "\"" + value: GCC 12 warns falsely (-Wrestrict) about a text put in
  // front of a string.
  std::string quoted(1, '"');
  quoted += value;
  quoted += '"';
  return quoted;
}

}  // namespace

bool IniFile::CanStore(std::string_view value) {
  // The length 3 is needed so the embedded NUL is part of the set.
  return value.find_first_of(std::string_view("\r\n\0", 3)) == std::string_view::npos;
}

IniFile IniFile::Parse(std::string_view text) {
  IniFile ini;
  std::size_t pos = 0;
  while (pos < text.size()) {
    std::size_t end = text.find('\n', pos);
    std::string_view line = text.substr(pos, end == std::string_view::npos ? end : end - pos);
    pos = end == std::string_view::npos ? text.size() : end + 1;
    Line parsed;
    parsed.ending = end == std::string_view::npos ? "" : "\n";
    // A '\r' is stripped only when a '\n' follows it. On a last line without a newline it stays
    // part of the text.
    if (!line.empty() && line.back() == '\r' && end != std::string_view::npos) {
      line.remove_suffix(1);
      parsed.ending = "\r\n";
    }
    parsed.raw = std::string(line);
    parsed.changed = false;

    std::string_view t = Trim(line);
    std::size_t eq = t.find('=');
    // The name lies between '[' and the first ']'. Anything after the ']' is ignored, although raw
    // keeps it.
    if (!t.empty() && t.front() == '[' && t.find(']') != std::string_view::npos) {
      parsed.kind = Kind::Section;
      parsed.text = std::string(Trim(t.substr(1, t.find(']') - 1)));
    } else if (!t.empty() && t.front() != ';' && t.front() != '#' && eq != std::string_view::npos) {
      parsed.kind = Kind::Key;
      parsed.text = std::string(Trim(t.substr(0, eq)));
      parsed.value = DecodeValue(t.substr(eq + 1));
    } else {
      parsed.text = std::string(line);
    }
    ini.lines_.push_back(std::move(parsed));
  }
  return ini;
}

std::string IniFile::Serialize() const {
  std::string out;
  for (const Line& line : lines_) {
    if (!line.changed) {
      out += line.raw + line.ending;
      continue;
    }
    switch (line.kind) {
      case Kind::Section:
        out += '[';
        out += line.text;
        out += ']';
        break;
      case Kind::Key:
        out += line.text;
        out += '=';
        out += EncodeValue(line.value);
        break;
      case Kind::Other:
        out += line.text;
        break;
    }
    // New lines default to "\n". Only a changed last line that had no ending gains one here.
    out += line.ending.empty() ? "\n" : line.ending;
  }
  return out;
}

std::optional<long> IniFile::FindSection(std::string_view section) const {
  for (std::size_t i = 0; i < lines_.size(); ++i) {
    if (lines_[i].kind == Kind::Section && SameName(lines_[i].text, section)) {
      return static_cast<long>(i);
    }
  }
  return std::nullopt;
}

std::optional<std::size_t> IniFile::FindKey(std::string_view section, std::string_view key) const {
  auto header = FindSection(section);
  if (!header) return std::nullopt;
  // Keys belong to the section until the next header. The first match wins, so later duplicates
  // are ignored.
  for (std::size_t i = static_cast<std::size_t>(*header + 1); i < lines_.size(); ++i) {
    if (lines_[i].kind == Kind::Section) break;
    if (lines_[i].kind == Kind::Key && SameName(lines_[i].text, key)) return i;
  }
  return std::nullopt;
}

std::optional<std::string> IniFile::Get(std::string_view section, std::string_view key) const {
  auto at = FindKey(section, key);
  if (!at) return std::nullopt;
  return lines_[*at].value;
}

bool IniFile::Set(std::string_view section, std::string_view key, std::string_view value) {
  if (!CanStore(value) || !CanStore(key) || !CanStore(section)) return false;
  if (auto at = FindKey(section, key)) {
    // An equal value leaves the line unchanged, so it is still written from raw.
    if (lines_[*at].value != value) {
      lines_[*at].value = std::string(value);
      lines_[*at].changed = true;
    }
    return true;
  }
  // A last line without a line ending gets one before anything follows it.
  if (!lines_.empty() && lines_.back().ending.empty()) lines_.back().ending = "\n";
  Line entry = NewLine(Kind::Key, key, value);
  auto header = FindSection(section);
  if (!header) {
    // A blank Line{} separates the new section unless the last line is already blank. For Key and
    // Section lines, text holds the name, which is never blank here.
    if (!lines_.empty() && !Trim(lines_.back().text).empty()) lines_.push_back(Line{});
    lines_.push_back(NewLine(Kind::Section, section, {}));
    lines_.push_back(std::move(entry));
    return true;
  }
  // After the last key of the section, so blank lines and comments before the next section
  // stay where they are.
  std::size_t insertAt = static_cast<std::size_t>(*header + 1);
  // For example, with [a], k=1, a blank line, ";c" and then [b], the new key goes at index 2,
  // right after k=1. A section with no keys gets it just after its header.
  for (std::size_t i = insertAt; i < lines_.size() && lines_[i].kind != Kind::Section; ++i) {
    if (lines_[i].kind == Kind::Key) insertAt = i + 1;
  }
  lines_.insert(lines_.begin() + static_cast<long>(insertAt), std::move(entry));
  return true;
}

}  // namespace korvane
