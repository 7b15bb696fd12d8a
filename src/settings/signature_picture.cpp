#include "settings/signature_picture.h"

#include "settings/settings_file_names.h"

namespace korvane {
namespace {

// The name becomes a file name of its own: no folder parts, no way up, no control characters.
bool IsPlainFileName(std::string_view name) {
  if (name.empty() || name == "." || name.find("..") != std::string_view::npos) return false;
  for (char c : name) {
    const auto u = static_cast<unsigned char>(c);
    if (c == '/' || c == '\\' || u < 0x20 || u == 0x7f) return false;
  }
  return true;
}

}  // namespace

Result<std::string> SignaturePicturePath(std::string_view dataDir, std::string_view name) {
  if (!IsPlainFileName(name)) {
    return Error{"姓名不能用作签名图片的文件名：" + std::string(name)};
  }
  std::string path(dataDir);
  if (!path.empty() && path.back() != '/') path += '/';
  return path + std::string(kSignatureFolder) + std::string(name) + ".bmp";
}

}  // namespace korvane
