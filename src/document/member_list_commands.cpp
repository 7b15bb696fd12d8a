/*
 * Runs the member list's commands against the document and asks the user through the UI port
 * before anything changes. Import wraps the port in LoadMessageUi, so load failures name the
 * chosen file. Saving the ticked members refuses the project's own file and locks the target
 * before writing. Deleting drops invalid and duplicate indexes, confirms and rebuilds the list.
 * Renaming converts to GBK and goes through EditMember.
 */
#include "document/member_list_commands.h"

#include <algorithm>
#include <filesystem>
#include <system_error>

#include "document/document_commands.h"
#include "document/load_message_ui.h"
#include "document/member_edit.h"
#include "document/save_file_choice.h"
#include "records/gbk_text.h"

namespace korvane {
namespace {

// Two paths name the same file (also when written differently).
bool SameFile(const std::string& a, const std::string& b) {
  // An empty path names no file, so two empty paths never count as the same.
  if (a.empty() || b.empty()) return false;
  if (a == b) return true;
  std::error_code ec;
  // equivalent reports an error when a path does not exist; an error counts as different files, so
  // a new target passes.
  bool same = std::filesystem::equivalent(a, b, ec);
  return !ec && same;
}

}  // namespace

bool ImportMemberFile(AppState& state, UiPort& ui, const LoadHooks& hooks) {
  auto chosen = ui.ChooseOpenFile(FileDialogOptions{});
  // A cancelled dialog returns without touching the document.
  if (!chosen) return false;
  LoadMessageUi loadUi(ui, *chosen);
  return state.document.ReadMemberFile(*chosen, true, loadUi, hooks);
}

bool SaveTickedMembers(AppState& state, UiPort& ui, std::span<const int> ticked) {
  if (ticked.empty()) {
    ui.ShowMessage(kMsgNothingTicked, kDefaultCaption, MsgButtons::Ok, MsgIcon::Information);
    return false;
  }
  // The open project's own file is refused below rather than offered for replacing.
  auto chosen = ChooseSaveTarget(ui, FileDialogOptions{}, state.document.currentPath());
  if (!chosen) return false;
  if (SameFile(*chosen, state.document.currentPath())) {
    ui.ShowStatus(kStatusSameFile);
    return false;
  }
  // A file another window has open is not written over behind its back.
  ProjectLock lock;
  // The lock lives until the function returns, so it covers the whole write; a refused lock writes
  // nothing.
  if (!LockTargetForWriting(ui, *chosen, lock)) return false;
  Status written = state.document.WriteMembersTo(*chosen, ticked);
  if (!written) {
    std::string text = "保存失败：";
    text += written.error();
    // The write's error text follows the failure prefix in a single warning.
    ui.ShowMessage(text, kDefaultCaption, MsgButtons::Ok, MsgIcon::Warning);
    return false;
  }
  ui.ShowStatus(kStatusFileSaved);
  return true;
}

std::string DeleteQuestion(const MemberList& members, const std::vector<int>& selected) {
  // The question names what goes: one member by name, a few by their names, many by count.
  constexpr std::size_t kNamed = 3;
  std::string names;
  // With two members selected both names are joined by 、; with five, the first three are named and
  // 等5个构件 is added.
  for (std::size_t k = 0; k < selected.size() && k < kNamed; ++k) {
    if (k) names += "、";
    names += "“" + GbkToUtf8Lossy(FieldText(members.ElementAt(selected[k]).name)) + "”";
  }
  if (selected.size() > kNamed) names += "等" + std::to_string(selected.size()) + "个构件";
  return "是否确定要删除构件" + names + "？";
}

bool DeleteSelectedMembers(AppState& state, UiPort& ui, std::vector<int> selected) {
  Document& doc = state.document;
  int count = doc.members().GetSize();
  // Out-of-range indexes are dropped, then sorting and unique make each member named and counted
  // once in the question.
  std::erase_if(selected, [count](int i) { return i < 0 || i >= count; });
  if (selected.empty()) return false;
  std::sort(selected.begin(), selected.end());
  selected.erase(std::unique(selected.begin(), selected.end()), selected.end());
  if (ui.ShowMessage(DeleteQuestion(doc.members(), selected), kDefaultCaption, MsgButtons::OkCancel,
                     MsgIcon::None, MsgAnswer::Ok) != MsgAnswer::Ok) {
    return false;
  }
  std::sort(selected.begin(), selected.end());
  selected.erase(std::unique(selected.begin(), selected.end()), selected.end());
  std::vector<MemberRecord> kept;
  kept.reserve(static_cast<std::size_t>(count));
  // One pass over the list keeps each index not in the sorted selection, with next walking the
  // selection alongside i; from 5 members with {1,3} selected, members 0, 2 and 4 are kept.
  std::size_t next = 0;
  for (int i = 0; i < count; ++i) {
    if (next < selected.size() && selected[next] == i) {
      ++next;
      continue;
    }
    kept.push_back(doc.members().GetAt(i));
  }
  // The rows are rebuilt in one go (this also clears the ticks); member 0 becomes current.
  doc.ResetMembers(std::move(kept));
  // The document is marked modified, so the deletion counts as an unsaved change.
  doc.SetModified(true);
  return true;
}

Status RenameMember(AppState& state, int index, std::string_view utf8Name) {
  if (index < 0 || index >= state.document.members().GetSize()) {
    return Error{"no such member"};
  }
  auto gbk = Utf8ToGbk(utf8Name);
  if (!gbk) return Error{gbk.error()};
  // The limit is on GBK bytes, so 23 Chinese characters fit and 24 do not.
  if (gbk->size() > kMaxMemberNameBytes) return Error{"名称过长"};
  // An unchanged name returns Ok without going through EditMember, so nothing is stored or
  // re-evaluated.
  if (FieldText(state.document.members().ElementAt(index).name) == *gbk) return Status::Ok();
  std::string name = *gbk;
  EditMember(state, index, [&name](MemberRecord& m) { SetFieldGbk(m.name, name); });
  return Status::Ok();
}

}  // namespace korvane
