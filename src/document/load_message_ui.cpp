/*
 * Turns a loader's failure text into a message plus a detail. The loader's fixed message is split
 * off the front, and the rest, stripped of separators and brackets, becomes the reason, with the
 * file's name placed first in the detail. LoadMessageUi applies this to each ShowMessage during a
 * load and forwards every other call unchanged to the wrapped port.
 */
#include "document/load_message_ui.h"

#include <array>
#include <filesystem>

#include "datafile/member_file.h"

namespace korvane {
namespace {

// The loader's fixed messages, longest first so the longer one wins.
constexpr std::array<std::string_view, 2> kLoaderMessages = {kMsgOpenFailed, kMsgBadFile};

// Separators the loader may put between its message and its reason.
bool IsSeparatorAt(std::string_view text, std::size_t at, std::size_t* length) {
  // Each separator is compared as its whole UTF-8 byte sequence, so length reports how many bytes
  // the caller must drop.
  for (std::string_view sep : {"\n", "\r", " ", "：", ":", "（", "(", "，", ",", "-"}) {
    if (text.substr(at, sep.size()) == sep) {
      *length = sep.size();
      return true;
    }
  }
  return false;
}

// Leading separators go first, then trailing closers in the listed order; e.g. ": (no such file)"
// leaves "no such file".
std::string_view Trim(std::string_view text) {
  std::size_t length = 0;
  while (!text.empty() && IsSeparatorAt(text, 0, &length)) text.remove_prefix(length);
  for (std::string_view closing : {"）", ")", "\n", " "}) {
    while (text.size() >= closing.size() && text.substr(text.size() - closing.size()) == closing) {
      text.remove_suffix(closing.size());
    }
  }
  return text;
}

}  // namespace

std::string_view LoadFailureMessage(std::string_view loaderText) {
  for (std::string_view message : kLoaderMessages) {
    // The result is a prefix view of loaderText, so it is valid only while the caller's text
    // lives.
    if (loaderText.substr(0, message.size()) == message) return loaderText.substr(0, message.size());
  }
  return loaderText;
}

std::string LoadFailureDetail(std::string_view loaderText, std::string_view path) {
  std::string_view message = LoadFailureMessage(loaderText);
  // A text that starts with no loader message comes back whole and gets no detail, while one that
  // is exactly a loader message still gets the file's name.
  if (message.size() == loaderText.size() && message != kMsgBadFile && message != kMsgOpenFailed) {
    return {};
  }
  std::string detail = "文件：";
  // Only the last path component is shown; a path without one, such as one ending in a separator,
  // is shown as given.
  std::string name = std::filesystem::path(std::string(path)).filename().string();
  detail += name.empty() ? std::string(path) : name;
  std::string_view reason = Trim(loaderText.substr(message.size()));
  // The open failure names the path itself; that is already in the detail.
  if (reason == path) reason = {};
  if (!reason.empty()) {
    detail += "\n原因：";
    detail += reason;
  }
  return detail;
}

MsgAnswer LoadMessageUi::ShowMessage(std::string_view text, std::string_view caption,
                                     MsgButtons buttons, MsgIcon icon, MsgAnswer defaultAnswer) {
  std::string detail = LoadFailureDetail(text, path_);
  // An empty detail means the text is not the loader's, so it goes out unchanged with its default
  // answer; the detailed form carries no default answer.
  if (detail.empty()) return inner_.ShowMessage(text, caption, buttons, icon, defaultAnswer);
  return inner_.ShowMessageWithDetail(LoadFailureMessage(text), detail, caption, buttons, icon);
}

}  // namespace korvane
