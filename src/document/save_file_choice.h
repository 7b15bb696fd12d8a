#pragma once
// The file chooser for saving, with the question before an existing file is replaced.

#include <optional>
#include <string>
#include <string_view>

#include "document/ui_port.h"

namespace korvane {

inline constexpr std::string_view kReplaceCaption = "确认另存为";

// "“name” 已存在。\n要替换它吗？"
std::string ReplaceQuestion(std::string_view path);

// Asks for a file name to save to. Choosing an existing file asks whether to replace it; 否
// goes back to the chooser, cancelling the chooser gives nothing. The file named by
// `ownFile` (the document's own file) is saved over without asking.
std::optional<std::string> ChooseSaveTarget(UiPort& ui, const FileDialogOptions& options,
                                            std::string_view ownFile = {});

}  // namespace korvane
