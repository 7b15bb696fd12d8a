#pragma once
// A UTF-8 text as a JSON string literal (a byte that is not UTF-8 becomes the text \xNN).

#include <string>

namespace korvane::cli {

std::string JsonString(const std::string& utf8);

}  // namespace korvane::cli
