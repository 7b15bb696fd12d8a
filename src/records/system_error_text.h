#pragma once
// Reasons the system gives for a failed file operation, in the words the user reads: common
// errno values in Chinese, others with their number and the system's own text.

#include <string>
#include <system_error>

namespace korvane {

// EACCES -> "没有访问权限", ENOSPC -> "磁盘空间不足", ...
std::string SystemErrorText(int err);
// The same for a std::error_code from the file system library.
std::string SystemErrorText(const std::error_code& ec);

}  // namespace korvane
