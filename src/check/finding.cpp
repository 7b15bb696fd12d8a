#include "check/finding.h"

namespace korvane {

std::string_view SeverityText(Severity severity) {
  switch (severity) {
    case Severity::Error: return "错误";
    case Severity::Warning: return "警告";
    case Severity::Notice: return "提示";
  }
  return {};
}

std::string_view SeverityId(Severity severity) {
  switch (severity) {
    case Severity::Error: return "error";
    case Severity::Warning: return "warning";
    case Severity::Notice: return "notice";
  }
  return {};
}

}  // namespace korvane
