#pragma once
// SHA-256 of a file's bytes, as 64 lowercase hexadecimal digits.

#include <string>

#include "records/result.h"

namespace korvane {

Result<std::string> FileSha256(const std::string& path);

}  // namespace korvane
