#pragma once
// The question before printing or reporting when the checks found errors or warnings:
// "发现N个问题" with 查看 (the findings list), 继续 and 取消.

#include <vector>

#include "check/finding.h"
#include "document/ui_port.h"

namespace korvane {

enum class CheckPromptAnswer { Proceed, ShowFindings, Cancel };

// Proceeds without asking when there is neither an error nor a warning (notices are about the
// concrete, not the data). Closing the box cancels.
CheckPromptAnswer AskAboutFindings(const std::vector<Finding>& findings, UiPort& ui);

}  // namespace korvane
