#include "sign/signing_settings.h"

#include <charconv>
#include <fstream>
#include <sstream>

#include "records/file_io.h"
#include "settings/ini_file.h"

namespace korvane {
namespace {

int NumberOr(const std::optional<std::string>& text, int fallback) {
  if (!text) return fallback;
  int v = 0;
  auto [end, ec] = std::from_chars(text->data(), text->data() + text->size(), v);
  return ec == std::errc() && end == text->data() + text->size() ? v : fallback;
}

std::string ReadText(const std::string& path) {
  std::ifstream in(path, std::ios::binary);
  std::ostringstream s;
  s << in.rdbuf();
  return s.str();
}

}  // namespace

SigningSettings LoadSigningSettings(const std::string& dataDir) {
  IniFile ini = IniFile::Parse(ReadText(dataDir + std::string(kSigningSettingsFileName)));
  SigningSettings s;
  s.enabled = NumberOr(ini.Get("sign", "enabled"), 1) != 0;
  int size = NumberOr(ini.Get("sign", "sizeMm"), s.sizeMm);
  if (size >= kMinSealMm && size <= kMaxSealMm) s.sizeMm = size;
  int corner = NumberOr(ini.Get("sign", "corner"), 0);
  if (corner >= 0 && corner <= 3) s.corner = static_cast<SealCorner>(corner);
  return s;
}

Status SaveSigningSettings(const std::string& dataDir, const SigningSettings& settings) {
  std::string path = dataDir + std::string(kSigningSettingsFileName);
  IniFile ini = IniFile::Parse(ReadText(path));
  ini.Set("sign", "enabled", settings.enabled ? "1" : "0");
  ini.Set("sign", "sizeMm", std::to_string(settings.sizeMm));
  ini.Set("sign", "corner", std::to_string(static_cast<int>(settings.corner)));
  std::string text = ini.Serialize();
  return ReplaceFile(path, {std::span<const char>(text.data(), text.size())});
}

}  // namespace korvane
