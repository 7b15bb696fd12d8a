/*
 * Repeats the save chooser until a name is accepted. A new file, or the document's own file, is
 * returned at once. Any other existing file is returned only after 是 to ReplaceQuestion.
 */
#include "document/save_file_choice.h"

#include <filesystem>
#include <system_error>

namespace korvane {

std::string ReplaceQuestion(std::string_view path) {
  std::string text = "“";
  text += std::filesystem::path(path).filename().string();
  text += "” 已存在。\n要替换它吗？";
  return text;
}

std::optional<std::string> ChooseSaveTarget(UiPort& ui, const FileDialogOptions& options,
                                            std::string_view ownFile, const SaveNameFinish& finish) {
  // A chooser that keeps naming refused files would ask forever; a real user cancels.
  constexpr int kMaxRounds = 100;
  for (int round = 0; round < kMaxRounds; ++round) {
    auto chosen = ui.ChooseSaveFile(options);
    if (!chosen) return std::nullopt;
    // finish runs before the existence check, so the file asked about is the one that will be
    // written, with any extension it adds.
    if (finish) chosen = finish(*chosen);
    std::error_code error;
    // On an error exists gives false, and the name is taken as a new file.
    const bool exists = std::filesystem::exists(*chosen, error);
    // equivalent is reached only for an existing file; if it fails it gives false, and the
    // question is asked.
    if (!exists || (!ownFile.empty() && std::filesystem::equivalent(*chosen, ownFile, error))) {
      return chosen;
    }
    MsgAnswer answer = ui.ShowMessage(ReplaceQuestion(*chosen), kReplaceCaption, MsgButtons::YesNo,
                                      MsgIcon::Warning, MsgAnswer::No);
    if (answer == MsgAnswer::Yes) return chosen;
  }
  // After kMaxRounds refusals, nothing is given, as on cancel.
  return std::nullopt;
}

}  // namespace korvane
