#pragma once
// "--members 0-499,600,702-710": member indexes and ranges from 0, each below memberCount;
// returned in list order, each once, as ticks in the member list choose them.

#include <string>
#include <vector>

#include "records/result.h"

namespace korvane::cli {

Result<std::vector<int>> ParseMemberList(const std::string& text, int memberCount);

}  // namespace korvane::cli
