#pragma once
// SHA-256 of a file's bytes, as 64 lowercase hexadecimal digits.

#include <string>

#include "records/result.h"

namespace korvane {

Result<std::string> FileSha256(const std::string& path);
// Of what is read from fd, from where it stands to its end.
Result<std::string> FileSha256(int fd);

}  // namespace korvane
