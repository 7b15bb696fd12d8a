/*
 * Turns errno values and error codes into the Chinese reasons shown to the user; codes from other
 * categories keep their own message.
 */
#include "records/system_error_text.h"

#include <cerrno>
#include <cstring>

namespace korvane {

std::string SystemErrorText(int err) {
  switch (err) {
    case EACCES:
    case EPERM: return "没有访问权限";
    case ENOENT: return "文件或文件夹不存在";
    case ENOTDIR: return "路径中有一项不是文件夹";
    case EISDIR: return "这是一个文件夹";
    case EEXIST: return "文件已存在";
    case ENOSPC: return "磁盘空间不足";
    case EDQUOT: return "超出磁盘配额";
    case EROFS: return "所在的磁盘只能读取";
    case EBUSY:
    case ETXTBSY: return "文件正被使用";
    case EIO: return "读写设备出错";
    case EMFILE:
    case ENFILE: return "打开的文件过多";
    case ENAMETOOLONG: return "文件名过长";
    case ENOMEM: return "内存不足";
    case EXDEV: return "不能跨磁盘移动文件";
    case EINVAL: return "参数无效";
    case ELOOP: return "路径中的链接过多";
    // 0 means no error number was recorded, so no reason can be named.
    case 0: return "未知原因";
    default: return "系统错误 " + std::to_string(err) + "（" + std::strerror(err) + "）";
  }
}

std::string SystemErrorText(const std::error_code& ec) {
  // Only these two categories carry errno-style values here, so only they go through the errno
  // table.
  if (ec.category() == std::generic_category() || ec.category() == std::system_category()) {
    return SystemErrorText(ec.value());
  }
  return ec.message();
}

}  // namespace korvane
