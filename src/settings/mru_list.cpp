#include "settings/mru_list.h"

#include <utility>

#include "records/number_text.h"
#include "settings/fixed_file_io.h"
#include "settings/ini_file.h"

namespace korvane {
namespace {

// Other sections of a hand-edited file survive a save; an absurdly large file is read only
// up to this size.
constexpr std::size_t kMaxIniBytes = 1 << 20;

IniFile ReadIni(const std::string& path) {
  auto text = ReadSmallFile(path, kMaxIniBytes);
  return IniFile::Parse(text ? std::string_view(*text) : std::string_view());
}

}  // namespace

void MruList::MruLoad() {
  const IniFile ini = ReadIni(iniPath_);
  long n = 0;
  if (auto v = ini.Get(kMruSection, kMruCountKey)) n = LeadingInt(*v);
  count_ = n < 0 ? 0 : (n > kMruSlots ? kMruSlots : static_cast<int>(n));
  for (int i = 0; i < kMruSlots; ++i) {
    std::string& s = slots_[static_cast<std::size_t>(i)];
    s.clear();
    if (i >= count_) continue;
    // An entry the list could not store again (a line break inside quotes, too long) is
    // dropped, so that every later save of the list succeeds.
    if (auto v = ini.Get(kMruSection, std::to_string(i + 1));
        v && v->size() <= kMruMaxPathBytes && IniFile::CanStore(*v)) {
      s = std::move(*v);
    }
  }
}

Status MruList::MruSave() const {
  IniFile ini = ReadIni(iniPath_);
  ini.Set(kMruSection, kMruCountKey, std::to_string(count_));
  for (int i = 0; i < kMruSlots; ++i) {
    if (!ini.Set(kMruSection, std::to_string(i + 1), slots_[static_cast<std::size_t>(i)])) {
      return Error{"最近文件列表中的路径无法保存"};
    }
  }
  return ReplaceFileContents(iniPath_, ini.Serialize());
}

Status MruList::MruAdd(std::string_view path) {
  if (path.empty() || !IniFile::CanStore(path) || path.size() > kMruMaxPathBytes) {
    return Error{"该路径无法记入最近文件列表"};
  }
  if (count_ > 0 && slots_[0] == path) return Status::Ok();

  // Walk from slot 1, pushing each entry one place down, until the path's old place (which
  // takes the pushed entry) or the end of the list (where the pushed entry is appended when
  // there is room, otherwise dropped as the oldest).
  std::string carry(path);
  int i = 0;
  while (i < count_ && slots_[static_cast<std::size_t>(i)] != path) {
    std::swap(carry, slots_[static_cast<std::size_t>(i)]);
    ++i;
  }
  if (i < count_) {
    slots_[static_cast<std::size_t>(i)] = std::move(carry);
  } else if (count_ < kMruSlots) {
    slots_[static_cast<std::size_t>(count_)] = std::move(carry);
    ++count_;
  }
  return MruSave();
}

Status MruList::MruClear() {
  count_ = 0;
  for (auto& s : slots_) s.clear();
  return MruSave();
}

}  // namespace korvane
