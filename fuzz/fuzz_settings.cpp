// The readers of the fixed-name settings files: tarn.ini, MruFile.ini (and the ini text
// itself, which must round-trip), people.info and prtcfg.cfg.
#include <cstdlib>
#include <string_view>

#include "fuzz_support.h"
#include "settings/ini_file.h"
#include "settings/mru_list.h"
#include "settings/people_file.h"
#include "settings/print_config_file.h"
#include "settings/settings_file.h"

using namespace korvane;

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  const std::string_view text(reinterpret_cast<const char*>(data), size);
  IniFile ini = IniFile::Parse(text);
  const std::string once = ini.Serialize();
  if (once != text) std::abort();  // unchanged text is written back as read
  if (ini.Set("Mru File", "FileNum", "3")) {
    const std::string changed = ini.Serialize();
    if (IniFile::Parse(changed).Serialize() != changed) std::abort();
  }

  MruList mru(fuzz::WriteInput("MruFile.ini", data, size));
  mru.MruLoad();
  if (mru.count() > 0 && !mru.MruAdd("/fuzz/a.KVRA").ok()) std::abort();

  (void)LoadSettings(fuzz::WriteInput("tarn.ini", data, size));
  (void)LoadPeople(fuzz::WriteInput("people.info", data, size));
  (void)LoadPrintConfig(fuzz::WriteInput("prtcfg.cfg", data, size));
  return 0;
}
