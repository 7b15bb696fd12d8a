#pragma once
// The file chooser for saving, with the question before an existing file is replaced.

#include <functional>
#include <optional>
#include <string>
#include <string_view>

#include "document/ui_port.h"

namespace korvane {

inline constexpr std::string_view kReplaceCaption = "确认另存为";

// "“name” 已存在。\n要替换它吗？"
std::string ReplaceQuestion(std::string_view path);

// The file a chosen name is written to, when the writer changes it (adds an extension).
using SaveNameFinish = std::function<std::string(const std::string& chosen)>;

// Asks for a file name to save to: every way of saving under a new name goes through here, so
// each asks the same question before a file is replaced. Choosing an existing file asks
// whether to replace it; 否 goes back to the chooser, cancelling the chooser gives nothing.
// The file named by `ownFile` (the document's own file) is saved over without asking.
// `finish`, when given, turns the chosen name into the file that will be written; that file
// is the one asked about and returned.
std::optional<std::string> ChooseSaveTarget(UiPort& ui, const FileDialogOptions& options,
                                            std::string_view ownFile = {},
                                            const SaveNameFinish& finish = {});

}  // namespace korvane
