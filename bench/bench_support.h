#pragma once
// What the benchmark programs share: the folder they run from (Info/ and Report/ are beside
// them) and a UI port that answers nothing.

#include <unistd.h>

#include <filesystem>
#include <optional>
#include <string>
#include <string_view>

#include "document/ui_port.h"

namespace korvane::bench {

inline std::string ExecutableDir() {
  char buf[4096];
  ssize_t n = ::readlink("/proc/self/exe", buf, sizeof buf - 1);
  if (n <= 0) return "./";
  return std::filesystem::path(std::string(buf, static_cast<std::size_t>(n))).parent_path().string() + "/";
}

class SilentUi : public UiPort {
 public:
  MsgAnswer ShowMessage(std::string_view, std::string_view, MsgButtons, MsgIcon,
                        MsgAnswer answer) override {
    return answer;
  }
  std::optional<std::string> ChooseOpenFile(const FileDialogOptions&) override { return {}; }
  std::optional<std::string> ChooseSaveFile(const FileDialogOptions&) override { return {}; }
  void ShowStatus(std::string_view) override {}
};

}  // namespace korvane::bench
