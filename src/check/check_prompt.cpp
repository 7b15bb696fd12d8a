/*
 * Turns the checks' findings into one three-button question before output: it counts errors and
 * warnings, asks with 查看, 继续 and 取消, and maps the button pressed to an answer.
 */
#include "check/check_prompt.h"

#include <string>

#include "check/project_check.h"

namespace korvane {

CheckPromptAnswer AskAboutFindings(const std::vector<Finding>& findings, UiPort& ui) {
  const int problems = ProblemCount(findings);
  if (problems == 0) return CheckPromptAnswer::Proceed;
  int errors = 0;
  // Warnings are problems minus errors, since ProblemCount counts only those two severities; 5
  // problems with 2 errors reads 错误2个，警告3个.
  for (const Finding& f : findings) errors += f.severity == Severity::Error ? 1 : 0;
  const std::string text = "发现" + std::to_string(problems) + "个问题";
  const std::string detail = "错误" + std::to_string(errors) + "个，警告" + std::to_string(problems - errors) +
                             "个。查看问题清单，继续输出，还是取消？";
  constexpr std::string_view kButtons[] = {"查看", "继续", "取消"};
  // Enter goes on: the user has seen how many problems there are.
  switch (ui.ShowChoice(text, detail, kButtons, 1, "检查", MsgIcon::Warning)) {
    case 0: return CheckPromptAnswer::ShowFindings;
    case 1: return CheckPromptAnswer::Proceed;
    // Any answer but 0 or 1, a closed box included, cancels.
    default: return CheckPromptAnswer::Cancel;
  }
}

}  // namespace korvane
