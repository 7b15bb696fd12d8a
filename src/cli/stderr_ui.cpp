#include "cli/stderr_ui.h"

#include <cstdio>
#include <string>

namespace korvane {

MsgAnswer StderrUi::ShowMessage(std::string_view text, std::string_view, MsgButtons buttons,
                                MsgIcon, MsgAnswer defaultAnswer) {
  ++messageCount_;
  lastMessage_ = std::string(text);
  if (!quiet_) std::fprintf(stderr, "%.*s\n", static_cast<int>(text.size()), text.data());
  return buttons == MsgButtons::Ok ? MsgAnswer::Ok : defaultAnswer;
}

void StderrUi::ShowStatus(std::string_view text) {
  if (!statusLines_) return;
  // Status texts begin with a line break of their own; print them on one line.
  std::string line(text);
  while (!line.empty() && (line.front() == '\r' || line.front() == '\n')) line.erase(0, 1);
  std::fprintf(stderr, "%s\n", line.c_str());
}

}  // namespace korvane
