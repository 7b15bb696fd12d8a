/*
 * Parses the filter line once into words, each tagged as a strength comparison, a floor word or
 * plain text, and then tests members against them. Matching lowers ASCII in the name and grade and
 * formats the estimated strength with one decimal. Every word must hit for a member to match. The
 * design verdict text that the list shows beside each member is also built here.
 */
#include "document/member_filter.h"

#include <algorithm>
#include <cctype>
#include <charconv>
#include <cstdio>

#include "calc/design_grade.h"
#include "records/gbk_text.h"
#include "records/member_helpers.h"
#include "records/name_lists.h"

namespace korvane {
namespace {

std::string Lower(std::string_view s) {
  std::string out(s);
  // The unsigned cast keeps tolower's argument in range for bytes of multi-byte UTF-8 characters.
  for (char& c : out) c = static_cast<char>(std::tolower(static_cast<unsigned char>(c)));
  return out;
}

bool ParseNumber(std::string_view s, double& value) {
  if (s.empty()) return false;
  auto [end, ec] = std::from_chars(s.data(), s.data() + s.size(), value);
  // The whole rest must be a number, so ">10a" or a bare ">" stays a plain text word.
  return ec == std::errc() && end == s.data() + s.size();
}

// "3层", "f3", "楼层3", "3f": the floor number, or -1000 when the word is no floor.
int FloorWord(std::string_view w) {
  // Affixes are tried in order, prefix before suffix, and the first that leaves a whole integer
  // wins: "f3" and "3f" give 3, "ff" gives -1000.
  for (std::string_view affix : {"楼层", "层", "f"}) {
    std::string_view rest = w;
    if (rest.starts_with(affix)) {
      rest.remove_prefix(affix.size());
    } else if (rest.ends_with(affix)) {
      rest.remove_suffix(affix.size());
    } else {
      continue;
    }
    int n = 0;
    auto [end, ec] = std::from_chars(rest.data(), rest.data() + rest.size(), n);
    if (!rest.empty() && ec == std::errc() && end == rest.data() + rest.size()) return n;
  }
  return -1000;
}

bool IsDigit(char c) { return c >= '0' && c <= '9'; }

// Whether the text holds the floor word as a floor of its own: "3层" in "3层柱1" but not in
// "13层柱1", "f3" in "f3-kl1" but not in "f31".
bool HasFloorWord(std::string_view text, std::string_view word) {
  // Every occurrence is tried, so in "柱13层-3层" the first "3层" is rejected for the digit before it
  // and the second matches.
  for (std::size_t at = text.find(word); at != std::string_view::npos; at = text.find(word, at + 1)) {
    const bool digitBefore = at > 0 && IsDigit(text[at - 1]);
    const std::size_t after = at + word.size();
    const bool digitAfter = after < text.size() && IsDigit(text[after]);
    if (!digitBefore && !digitAfter) return true;
  }
  return false;
}

std::string StrengthText(const MemberRecord& m) {
  char text[32];
  std::snprintf(text, sizeof text, "%.1f", static_cast<double>(m.estimatedStrength));
  return text;
}

}  // namespace

MemberFilter::MemberFilter(std::string_view text) {
  std::size_t i = 0;
  while (i < text.size()) {
    // Spaces, ideographic spaces included, separate the words.
    if (text[i] == ' ' || text[i] == '\t') {
      ++i;
      continue;
    }
    if (text.substr(i).starts_with("\u3000")) {
      // The ideographic space is three bytes in UTF-8, so the index skips all of them.
      i += 3;
      continue;
    }
    std::size_t end = i;
    while (end < text.size() && text[end] != ' ' && text[end] != '\t' &&
           !text.substr(end).starts_with("\u3000")) {
      ++end;
    }
    Word w;
    w.text = Lower(text.substr(i, end - i));
    i = end;
    std::string_view s = w.text;
    int compare = 0;
    // Two-character operators are tested before one-character ones, so ">=30" is not read as ">"
    // against "=30".
    if (s.starts_with(">=") || s.starts_with("≥")) compare = 2;
    else if (s.starts_with("<=") || s.starts_with("≤")) compare = -2;
    else if (s.starts_with(">")) compare = 1;
    else if (s.starts_with("<")) compare = -1;
    if (compare != 0) {
      // ≥ and ≤ take three UTF-8 bytes, >= and <= two, and > and < one.
      const std::size_t skip = s.starts_with("≥") || s.starts_with("≤") ? 3 : (compare == 2 || compare == -2 ? 2 : 1);
      double v = 0;
      // A word whose rest is no number keeps compare 0 and is matched as text.
      if (ParseNumber(s.substr(skip), v)) {
        w.compare = compare;
        w.value = v;
      }
    }
    // Every word gets a floor number, but Matches checks compare first, so the floor applies only
    // to non-comparison words.
    w.floor = FloorWord(s);
    words_.push_back(std::move(w));
  }
}

bool MemberFilter::Matches(const MemberRecord& m) const {
  if (words_.empty()) return true;
  const std::string name = Lower(FieldUtf8(m.name));
  const std::string grade = Lower(FieldUtf8(m.designGrade));
  // A kind index outside the list gives an empty kind, which never matches.
  const std::string kind = static_cast<std::size_t>(m.kind) < kMemberKinds.size() ? std::string(kMemberKinds[m.kind]) : std::string();
  const std::string strength = StrengthText(m);
  const double s = m.estimatedStrength;
  for (const Word& w : words_) {
    bool hit = false;
    switch (w.compare) {
      case 2: hit = s >= w.value; break;
      case 1: hit = s > w.value; break;
      case -1: hit = s < w.value; break;
      case -2: hit = s <= w.value; break;
      default:
        if (w.floor != -1000) {
          // A floor is matched exactly: by the member's floor, or as a floor in its name.
          hit = m.floor == w.floor || HasFloorWord(name, w.text);
          break;
        }
        // The kind must equal the word, while name, grade and strength need only contain it; e.g.
        // "30" hits a strength shown "30.4".
        hit = name.find(w.text) != std::string::npos || grade.find(w.text) != std::string::npos ||
              (!kind.empty() && kind == w.text) || strength.find(w.text) != std::string::npos;
    }
    if (!hit) return false;
  }
  return true;
}

std::string DesignVerdictText(const MemberRecord& m) {
  // The list shows strengths against the range of the national curves.
  const std::optional<bool> meets = MeetsDesignGrade(m, kListRangeLow, kListRangeHigh);
  // No verdict shows as "---", not as a failure.
  if (!meets) return "---";
  return *meets ? "符合" : "不符合";
}

}  // namespace korvane
