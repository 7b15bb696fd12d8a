/*
 * Holds the document's members, project information and personnel names, together with the current
 * member and area, the path and the modified flag. Each mutator changes its state and then
 * notifies every listener, so views can follow along. ReadMemberFile reads and checks a whole file
 * first, evaluates each member inside one rule pass, and only then either replaces the document or
 * appends to it. Writing goes through the member file writer, using the document's header data.
 */
#include "document/document.h"

#include "calc/rule_cache.h"

#include "datafile/member_file.h"
#include "document/load_message_ui.h"
#include "records/gbk_text.h"

namespace korvane {

void Document::Notify(DocumentChange change, int index) {
  // Listeners are called in the order they were added, each with the kind of change and an index
  // (-1 when there is none).
  for (auto& listener : listeners_) listener(change, index);
}

void Document::SetCurrentPath(const std::string& path) {
  currentPath_ = path;
  Notify(DocumentChange::PathChanged);
}

void Document::SetCurrent(int member, int area) {
  currentMember_ = member;
  currentArea_ = area;
  Notify(DocumentChange::CurrentChanged, member);
}

void Document::SetCurrentArea(int area) {
  currentArea_ = area;
  Notify(DocumentChange::CurrentChanged, currentMember_);
}

void Document::SetModified(bool modified) {
  // Only a real change of the flag is notified, so repeated edits do not flood the listeners.
  if (dataModified_ == modified) return;
  dataModified_ = modified;
  Notify(DocumentChange::ModifiedChanged);
}

void Document::StoreMember(int i, const MemberRecord& record) {
  members_.SetAt(i, record);
  // The modified flag is set before MemberChanged is sent, so listeners already see the document
  // as modified.
  SetModified(true);
  Notify(DocumentChange::MemberChanged, i);
}

void Document::AppendMember(const MemberRecord& record) {
  members_.Add(record);
  SetModified(true);
  Notify(DocumentChange::MembersAdded, members_.GetSize() - 1);
}

void Document::AppendMembers(std::span<const MemberRecord> records) {
  if (records.empty()) return;
  const int first = members_.GetSize();
  members_.Append(records);
  SetModified(true);
  // The index passed is that of the first appended member.
  Notify(DocumentChange::MembersAdded, first);
}

void Document::RemoveMember(int i) {
  members_.RemoveAt(i);
  SetModified(true);
  Notify(DocumentChange::MembersRemoved, i);
}

void Document::ResetMembers(std::vector<MemberRecord> records) {
  // The modified flag and the path are left as they are; only the list and the current position
  // are reset.
  members_.Assign(records);
  currentMember_ = 0;
  currentArea_ = 0;
  Notify(DocumentChange::Reset);
}

void Document::AdoptMembers(MemberStorage&& records) {
  members_.Assign(std::move(records));
  currentMember_ = 0;
  currentArea_ = 0;
  Notify(DocumentChange::Reset);
}

void Document::NotifyProjectChanged() { Notify(DocumentChange::ProjectChanged); }

bool Document::ReadMemberFile(const std::string& path, bool append, UiPort& ui,
                              const LoadHooks& hooks) {
  // The file is read and checked before anything is assigned, so a failure leaves the document
  // untouched.
  auto content = ReadMemberFileContent(path);
  if (!content) {
    ui.ShowMessage(content.error());
    return false;
  }
  {
    // The pass covers every member's evaluation and ends before the document is updated.
    RulePass pass(hooks.rulePass);
    for (auto& m : content->members) {
      // An empty design grade gets the default C25 before evaluation; this applies only in memory
      // and is written on the next save.
      if (FieldText(m.designGrade).empty()) SetFieldGbk(m.designGrade, "C25");
      if (hooks.evaluate) hooks.evaluate(m);
    }
  }

  // In both modes, the file's personnel names and project information replace the document's.
  staff_ = content->staff;
  project_ = content->project;
  if (hooks.staffLoaded) hooks.staffLoaded(staff_);

  if (append) {
    // The appended members change the open project like any edit: in memory, modified, and
    // written only when the user saves.
    int first = members_.GetSize();
    // When appending, the path is kept and the document is marked modified once all members are
    // added.
    members_.Append(content->members);
    Notify(DocumentChange::ProjectChanged);
    Notify(DocumentChange::MembersAdded, first);
    SetModified(true);
    return true;
  }
  // The path is set before AdoptMembers sends Reset, so the Reset listeners already see the new
  // path. A freshly opened file is left unmodified.
  currentPath_ = path;
  AdoptMembers(std::move(content->members));
  Notify(DocumentChange::ProjectChanged);
  Notify(DocumentChange::PathChanged);
  SetModified(false);
  return true;
}

Status Document::WriteMemberFile(const std::string& path) const {
  // The span covers the whole list in place, so nothing is copied before the write.
  std::span<const MemberRecord> all(members_.data(), static_cast<std::size_t>(members_.GetSize()));
  return korvane::WriteMemberFile(path, staff_, project_, all);
}

Status Document::WriteMembersTo(const std::string& path, std::span<const int> indices) const {
  std::vector<MemberRecord> chosen;
  chosen.reserve(indices.size());
  // Members are written in the order of the indices given; an index that appears twice is written
  // twice.
  for (int i : indices) chosen.push_back(members_.GetAt(i));
  return korvane::WriteMemberFile(path, staff_, project_, chosen);
}

}  // namespace korvane
