#pragma once
// The port a load talks through: the loader's own message ("读取文件错误。") is kept as it is
// and gets the file's name and the loader's reason as its detail, so a user who opened the
// wrong file sees which one and why. Everything else passes straight through.

#include <string>
#include <string_view>

#include "document/ui_port.h"

namespace korvane {

// The detail of a loader message for path: "文件：NAME", then "原因：REASON" when the
// loader's text says more than its fixed message. Empty for texts that are not the loader's.
std::string LoadFailureDetail(std::string_view loaderText, std::string_view path);
// The loader's fixed message at the start of loaderText (the text itself when there is none).
std::string_view LoadFailureMessage(std::string_view loaderText);

class LoadMessageUi : public UiPort {
 public:
  LoadMessageUi(UiPort& inner, std::string path) : inner_(inner), path_(std::move(path)) {}

  MsgAnswer ShowMessage(std::string_view text, std::string_view caption, MsgButtons buttons,
                        MsgIcon icon, MsgAnswer defaultAnswer) override;
  MsgAnswer ShowMessageWithDetail(std::string_view text, std::string_view detail,
                                  std::string_view caption, MsgButtons buttons,
                                  MsgIcon icon) override {
    return inner_.ShowMessageWithDetail(text, detail, caption, buttons, icon);
  }
  int ShowChoice(std::string_view text, std::string_view detail, std::span<const std::string_view> buttons,
                 int defaultButton, std::string_view caption, MsgIcon icon) override {
    return inner_.ShowChoice(text, detail, buttons, defaultButton, caption, icon);
  }
  std::optional<std::string> ChooseOpenFile(const FileDialogOptions& options) override {
    return inner_.ChooseOpenFile(options);
  }
  std::optional<std::string> ChooseSaveFile(const FileDialogOptions& options) override {
    return inner_.ChooseSaveFile(options);
  }
  void ShowStatus(std::string_view text) override { inner_.ShowStatus(text); }

 private:
  UiPort& inner_;
  std::string path_;
};

}  // namespace korvane
