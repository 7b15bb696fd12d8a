/*
 * Edits a record's header-field code array in place, through the pointer and count reference given
 * to the constructor. Each edit reads the current codes through Codes, changes a copy and writes
 * it back through Store, which writes only the first entries and the count byte.
 */
#include "print/header_field_choice.h"

#include <algorithm>
#include <set>

#include "settings/print_config.h"
#include "settings/print_config_view.h"

namespace korvane {

std::vector<int> HeaderFieldChoice::Codes() const {
  // A count byte above kHeaderFieldCodeCount is clamped, so a stray count never reads past the
  // chosen codes.
  const int n = std::min<int>(count_, kHeaderFieldCodeCount);
  return std::vector<int>(codes_, codes_ + n);
}

void HeaderFieldChoice::Store(const std::vector<int>& codes) {
  const int n = std::min<int>(static_cast<int>(codes.size()), kHeaderFieldCodeCount);
  for (int i = 0; i < n; ++i) codes_[i] = static_cast<uint8_t>(codes[i]);
  count_ = static_cast<uint8_t>(n);
}

void HeaderFieldChoice::Add(const std::vector<int>& add) {
  std::vector<int> codes = Codes();
  for (int code : add) {
    // Out-of-range and already chosen codes are skipped, so Add([3, 3, 20]) on an empty choice
    // gives [3].
    if (code < 0 || code >= kHeaderFieldCodeCount) continue;
    if (std::find(codes.begin(), codes.end(), code) == codes.end()) codes.push_back(code);
  }
  Store(codes);
}

void HeaderFieldChoice::AddAll() {
  std::vector<int> codes;
  for (int code = 0; code < kHeaderFieldCodeCount; ++code) codes.push_back(code);
  Store(codes);
}

void HeaderFieldChoice::Remove(const std::vector<int>& positions) {
  // Positions outside the list match nothing and are ignored.
  const std::set<int> drop(positions.begin(), positions.end());
  std::vector<int> codes = Codes();
  std::vector<int> kept;
  for (int i = 0; i < static_cast<int>(codes.size()); ++i)
    if (!drop.count(i)) kept.push_back(codes[i]);
  Store(kept);
}

// Only the count is reset; the code bytes stay as they were.
void HeaderFieldChoice::Clear() { count_ = 0; }

int HeaderFieldChoice::MoveUp(const std::vector<int>& selected) {
  std::vector<int> codes = Codes();
  std::vector<int> sorted(selected);
  std::sort(sorted.begin(), sorted.end());
  // Only the lowest movable position moves: with selected {2, 0} on [a, b, c], position 0 is
  // skipped and 2 swaps with 1, giving [a, c, b] and returning 1.
  for (int p : sorted) {
    if (p <= 0 || p >= static_cast<int>(codes.size())) continue;
    std::swap(codes[p], codes[p - 1]);
    Store(codes);
    return p - 1;
  }
  return -1;
}

int HeaderFieldChoice::MoveDown(const std::vector<int>& selected) {
  std::vector<int> codes = Codes();
  std::vector<int> sorted(selected);
  std::sort(sorted.begin(), sorted.end());
  for (int p : sorted) {
    // The last position cannot move down and is skipped.
    if (p < 0 || p + 1 >= static_cast<int>(codes.size())) continue;
    std::swap(codes[p], codes[p + 1]);
    Store(codes);
    return p + 1;
  }
  return -1;
}

}  // namespace korvane
