#include "sign/signing_settings.h"

#include <cerrno>
#include <charconv>

#include "records/file_io.h"
#include "settings/ini_file.h"

namespace korvane {
namespace {

constexpr std::size_t kMaxSettingsBytes = 64 * 1024;

int NumberOr(const std::optional<std::string>& text, int fallback) {
  if (!text) return fallback;
  int v = 0;
  auto [end, ec] = std::from_chars(text->data(), text->data() + text->size(), v);
  return ec == std::errc() && end == text->data() + text->size() ? v : fallback;
}

// The settings text; anything but a small regular file (a FIFO, a folder) reads as empty.
std::string ReadText(const std::string& path) {
  int err = 0;
  auto text = ReadSmallRegularFile(path, kMaxSettingsBytes, err);
  return text ? *text : std::string();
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
  // Lines of the file this program does not write are kept, so a file that cannot be read
  // is not replaced.
  int err = 0;
  auto old = ReadSmallRegularFile(path, kMaxSettingsBytes, err);
  if (!old && err != ENOENT) return Error{old.error()};
  IniFile ini = IniFile::Parse(old ? *old : std::string());
  ini.Set("sign", "enabled", settings.enabled ? "1" : "0");
  ini.Set("sign", "sizeMm", std::to_string(settings.sizeMm));
  ini.Set("sign", "corner", std::to_string(static_cast<int>(settings.corner)));
  std::string text = ini.Serialize();
  return ReplaceFile(path, {std::span<const char>(text.data(), text.size())});
}

}  // namespace korvane
