#pragma once
// The recent-file list: four paths (slot 1 the most recent) and a count, kept in an ini file
// under the section "Mru File" with the keys "FileNum" and "1".."4". Paths are UTF-8.

#include <array>
#include <string>
#include <string_view>

#include "records/result.h"

namespace korvane {

inline constexpr int kMruSlots = 4;
inline constexpr std::string_view kMruSection = "Mru File";
inline constexpr std::string_view kMruCountKey = "FileNum";
// Longest path kept; a longer value is left out rather than cut into a different path.
inline constexpr std::size_t kMruMaxPathBytes = 4095;

class MruList {
 public:
  MruList() = default;
  explicit MruList(std::string iniPath) : iniPath_(std::move(iniPath)) {}

  void SetIniPath(std::string iniPath) { iniPath_ = std::move(iniPath); }
  const std::string& iniPath() const { return iniPath_; }
  int count() const { return count_; }
  // Slot i, 0-based (0 is the most recent); empty when unused.
  const std::string& slot(int i) const { return slots_[static_cast<std::size_t>(i)]; }
  const std::array<std::string, kMruSlots>& slots() const { return slots_; }

  // Reads the list; a missing file is an empty list. FileNum is kept within 0..4 and keys
  // above the count are not read.
  void MruLoad();
  // Writes FileNum and the four slots, keeping anything else the file holds.
  Status MruSave() const;
  // Makes path the most recent entry (see the .cpp for the rotation) and saves. A path that
  // is already the most recent changes nothing and writes nothing. An empty path or one with
  // a line break cannot be kept and is refused.
  Status MruAdd(std::string_view path);
  // Empties the list and saves.
  Status MruClear();

 private:
  std::string iniPath_;
  std::array<std::string, kMruSlots> slots_;
  int count_ = 0;
};

}  // namespace korvane
