#pragma once
// Loading the rule file of a member's standard, as every evaluation does.

#include <cstdint>
#include <memory>
#include <string>
#include <vector>

#include "calc/calc_context.h"
#include "calc/rule_tables.h"
#include "records/result.h"

namespace korvane {

// The folders whose Info/ holds rule files, in the order they are searched: the data folder
// first (when set and not the application folder itself), then the application folder.
std::vector<std::string> RuleFileFolders(const CalcContext& ctx);

// Full path a rule file of this name ("Info/...") is read from: the data folder's copy when
// there is one, even a damaged one (it is reported, never passed over for another), else the
// application folder's, which is also the path named when neither exists.
std::string FindRuleFile(const CalcContext& ctx, const std::string& name);

// Full path of the rule file a member of this standard loads, found as FindRuleFile does.
std::string RuleFilePath(const CalcContext& ctx, int standard, int pumped, int surface);

// Loads the rules of a member: clears `pumped` for standards 13-16; sets ctx's strength range
// to the standard's own range and, once the file is read, to 10.0-60.0. A file that does not
// exist fails at once; one that exists but cannot be opened is tried five times, 50 ms apart.
// On failure the tables are empty, "\r\n读取规程文件:" + path + "错误。" goes to ctx.status and
// the error carries the same text. Standard 5 not pumped is named "统一新版".
Status LoadRules(int standard, uint8_t& pumped, uint8_t surface, CalcContext& ctx,
                 RuleTables& tables);

// The same load, sharing the tables instead of copying them (with ctx.cache set, the cached
// tables themselves). Never null: empty tables when the load failed.
std::shared_ptr<const RuleTables> AcquireRules(int standard, uint8_t& pumped, uint8_t surface,
                                               CalcContext& ctx, Status* status = nullptr);

}  // namespace korvane
