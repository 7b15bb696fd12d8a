#include "settings/signature_picture.h"

#include "settings/settings_file_names.h"

namespace korvane {

Result<std::string> SignaturePicturePath(std::string_view dataDir, std::string_view name) {
  if (name.empty() || name == "." || name == ".." ||
      name.find_first_of(std::string_view("/\0", 2)) != std::string_view::npos) {
    return Error{"姓名不能用作签名图片的文件名：" + std::string(name)};
  }
  std::string path(dataDir);
  if (!path.empty() && path.back() != '/') path += '/';
  return path + std::string(kSignatureFolder) + std::string(name) + ".bmp";
}

}  // namespace korvane
