/*
 * Implements the shared test helpers: a temporary folder made unique by mkdtemp and deleted with
 * its contents, whole-file byte reads and truncating writes, and a RecordingUi whose dialogs log
 * what they were asked and reply from queues the test fills beforehand. Each queue is taken front
 * first, one entry per call, and an empty queue falls back to the default answer or to cancel, so
 * a test scripts only the replies it cares about.
 */
#include "support/test_support.h"

#include <unistd.h>

#include <fstream>
#include <random>
#include <stdexcept>

namespace korvane::test {

TempDir::TempDir() {
  // mkdtemp overwrites the trailing XXXXXX in place, so the template must be a writable buffer and
  // the real name is known only after the call.
  std::string tmpl = (std::filesystem::temp_directory_path() / "korvane-test-XXXXXX").string();
  // A fixture without its folder cannot run, so the failure is thrown out of the constructor and
  // ends the test.
  if (!::mkdtemp(tmpl.data())) throw std::runtime_error("mkdtemp failed");
  path_ = tmpl;
}

TempDir::~TempDir() {
  std::error_code ec;
  // Owner permissions are added first so remove_all can enter and empty folders a test left
  // unreadable or unwritable; the error_code overloads keep the destructor from throwing and any
  // failure is ignored.
  std::filesystem::permissions(path_, std::filesystem::perms::owner_all,
                               std::filesystem::perm_options::add, ec);
  std::filesystem::remove_all(path_, ec);
}

std::vector<char> ReadBytes(const std::string& path) {
  std::ifstream in(path, std::ios::binary);
  // A missing or unreadable file yields an empty vector instead of an error, because the failed
  // stream reads nothing.
  return std::vector<char>(std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>());
}

void WriteBytes(const std::string& path, const void* data, std::size_t size) {
  // Truncation drops the previous content, so writing fewer bytes leaves no old tail behind.
  std::ofstream out(path, std::ios::binary | std::ios::trunc);
  out.write(static_cast<const char*>(data), static_cast<std::streamsize>(size));
}

void WriteBytes(const std::string& path, const std::vector<char>& bytes) {
  WriteBytes(path, bytes.data(), bytes.size());
}

MsgAnswer RecordingUi::ShowMessage(std::string_view text, std::string_view caption,
                                   MsgButtons buttons, MsgIcon icon, MsgAnswer defaultAnswer) {
  messages.push_back({std::string(text), std::string(caption), buttons, icon, defaultAnswer, {}});
  // Boxes with only an Ok button take nothing from answers, so scripted answers are kept for real
  // questions.
  if (buttons == MsgButtons::Ok) return MsgAnswer::Ok;
  if (answers.empty()) return defaultAnswer;
  MsgAnswer a = answers.front();
  answers.pop_front();
  return a;
}

MsgAnswer RecordingUi::ShowMessageWithDetail(std::string_view text, std::string_view detail,
                                             std::string_view caption, MsgButtons buttons,
                                             MsgIcon icon) {
  // The detail is added to the record ShowMessage has just pushed, which is why it must be the
  // last element.
  MsgAnswer answer = ShowMessage(text, caption, buttons, icon, MsgAnswer::Ok);
  messages.back().detail = std::string(detail);
  return answer;
}

int RecordingUi::ShowChoice(std::string_view text, std::string_view detail,
                            std::span<const std::string_view> buttons, int defaultButton,
                            std::string_view caption, MsgIcon icon) {
  messages.push_back({std::string(text), std::string(caption), MsgButtons::YesNoCancel, icon, MsgAnswer::Ok,
                      std::string(detail)});
  choiceButtons.assign(buttons.begin(), buttons.end());
  // An empty script returns the caller's default button; the button texts are stored before this
  // either way.
  if (choices.empty()) return defaultButton;
  int c = choices.front();
  choices.pop_front();
  return c;
}

std::optional<std::string> RecordingUi::ChooseOpenFile(const FileDialogOptions& options) {
  ++openDialogs;
  lastOpenOptions = options;
  // An empty queue gives nullopt, the same as a cancelled dialog, but the count and options are
  // still recorded.
  if (openFiles.empty()) return std::nullopt;
  auto f = openFiles.front();
  openFiles.pop_front();
  return f;
}

std::optional<std::string> RecordingUi::ChooseSaveFile(const FileDialogOptions& options) {
  ++saveDialogs;
  lastSaveOptions = options;
  if (saveFiles.empty()) return std::nullopt;
  auto f = saveFiles.front();
  saveFiles.pop_front();
  return f;
}

void RecordingUi::ShowStatus(std::string_view text) { statuses.emplace_back(text); }

}  // namespace korvane::test
