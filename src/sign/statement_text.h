#pragma once
// A verified (or refused) statement in plain Chinese, as korvane-cli verify and the window's
// 验证报告 show it. Every text taken from the statement is shown escaped (records/escaped_text.h):
// a scanned code is outside input, verified or not.
#include <string>

#include "sign/signed_statement.h"
#include "sign/statement_match.h"

namespace korvane {

// The fields and member lines, one per line, each line starting with indent.
std::string StatementDescription(const Statement& statement, const std::string& indent);

// One code's result: "签名有效" and the description, or "验证失败：" and the reason; then the
// comparison with the project when there is one (each differing field named). passed tells
// whether it counts as verified.
std::string VerificationText(const Verification& v, const ProjectComparison* comparison, bool& passed);

}  // namespace korvane
