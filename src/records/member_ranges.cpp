#include "records/member_ranges.h"

#include <string>

namespace korvane {
namespace {

std::string_view Trimmed(std::string_view s) {
  while (!s.empty() && (s.front() == ' ' || s.front() == '\t')) s.remove_prefix(1);
  while (!s.empty() && (s.back() == ' ' || s.back() == '\t')) s.remove_suffix(1);
  return s;
}

// A whole number without sign; -1 when the text is not one (or is too long to be an index).
long long Index(std::string_view s) {
  s = Trimmed(s);
  if (s.empty() || s.size() > 10) return -1;
  long long v = 0;
  for (char c : s) {
    if (c < '0' || c > '9') return -1;
    v = v * 10 + (c - '0');
  }
  return v;
}

std::string OutOfRange(long long index, int memberCount) {
  return "member index " + std::to_string(index) + " does not exist (the file has " + std::to_string(memberCount) +
         " members" + (memberCount > 0 ? ", 0.." + std::to_string(memberCount - 1) : std::string()) + ")";
}

}  // namespace

Result<std::vector<int>> ParseMemberRanges(std::string_view text, int memberCount) {
  // A mark per member: any order and overlap of ranges gives list order, each once, and the
  // work is bounded by the member count, not by what the ranges claim.
  std::vector<char> chosen(static_cast<std::size_t>(memberCount > 0 ? memberCount : 0), 0);
  bool any = false;
  std::size_t start = 0;
  while (start <= text.size()) {
    std::size_t comma = text.find(',', start);
    if (comma == std::string_view::npos) comma = text.size();
    std::string_view item = text.substr(start, comma - start);
    start = comma + 1;
    std::string_view trimmed = Trimmed(item);
    if (trimmed.empty()) return Error{"--members: an empty item in '" + std::string(text) + "'"};
    std::size_t dash = trimmed.find('-', 1);
    long long first = Index(dash == std::string_view::npos ? trimmed : trimmed.substr(0, dash));
    long long last = dash == std::string_view::npos ? first : Index(trimmed.substr(dash + 1));
    if (first < 0 || last < 0) {
      return Error{"--members: '" + std::string(trimmed) + "' is neither an index nor a range like 0-499"};
    }
    if (last < first) return Error{"--members: the range '" + std::string(trimmed) + "' runs backwards"};
    if (last >= memberCount) return Error{OutOfRange(first >= memberCount ? first : last, memberCount)};
    for (long long i = first; i <= last; ++i) chosen[static_cast<std::size_t>(i)] = 1;
    any = true;
  }
  if (!any) return Error{"--members names no member"};
  std::vector<int> indices;
  for (std::size_t i = 0; i < chosen.size(); ++i) {
    if (chosen[i]) indices.push_back(static_cast<int>(i));
  }
  return indices;
}

}  // namespace korvane
