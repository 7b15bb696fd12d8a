/*
 * Fills in the upload texts that carry a number or a group name: the printf formats from the
 * header go through fixed stack buffers, and the longer messages are joined as std::string.
 */
#include "upload/upload_texts.h"

#include <cstdio>

namespace korvane {

std::string UploadHeaderText(int count) {
  char text[160];
  std::snprintf(text, sizeof text, kUploadTextHeaderFormat, count);
  return text;
}

std::string UploadSavedShortText(int saved, int announced) {
  return std::string(kUploadStatusSaved) + "已保存构件个数(" + std::to_string(saved) +
         ")，少于仪器发送的构件个数(" + std::to_string(announced) + ")，其余构件没有保存。";
}

std::string UploadProgressText(int done, int count) {
  char text[64];
  // A count of zero or less shows 0% instead of dividing by zero; 3 of 4 gives 75.
  double share = count > 0 ? static_cast<double>(done) / count * 100.0 : 0.0;
  std::snprintf(text, sizeof text, kUploadTextProgressFormat, share);
  return text;
}

std::string UploadPermissionText(const std::string& group) {
  std::string g = group.empty() || group == "root" ? "dialout" : group;
  return "没有打开串口的权限。请把当前用户加入 " + g + " 组（sudo usermod -aG " + g +
         " $USER），重新登录后再试。";
}

}  // namespace korvane
