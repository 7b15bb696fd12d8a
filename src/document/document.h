#pragma once
// The one document of a run: members, project information, personnel names, and the state
// that travels with them (current member and area, path, modified flag). Every edit passes
// through here so the views can follow the change notifications.

#include <functional>
#include <memory>
#include <span>
#include <string>
#include <vector>

#include "document/ui_port.h"
#include "records/member_list.h"
#include "records/member_record.h"
#include "records/project_info.h"
#include "records/result.h"

namespace korvane {

// What changed, so a view can refresh only what it shows.
enum class DocumentChange {
  Reset,          // the whole member list was replaced (open)
  MembersAdded,   // members appended at the end
  MemberChanged,  // one member's record changed
  MembersRemoved, // members removed
  ProjectChanged, // project information or personnel names
  CurrentChanged, // current member or current area moved
  ModifiedChanged,
  PathChanged,
};

class RuleCache;

struct LoadHooks {
  // Evaluates one member after it was read (the loader evaluates every member).
  std::function<void(MemberRecord&)> evaluate;
  // The personnel names of a loaded file (the print configuration keeps a copy).
  std::function<void(const StaffNames&)> staffLoaded;
  // The rule cache whose pass spans the evaluation of all loaded members: each rule file is
  // looked at once per load and a missing one reported once. May be null.
  std::shared_ptr<RuleCache> rulePass;
};

class Document {
 public:
  using Listener = std::function<void(DocumentChange change, int index)>;

  MemberList& members() { return members_; }
  const MemberList& members() const { return members_; }
  ProjectInfo& project() { return project_; }
  const ProjectInfo& project() const { return project_; }
  StaffNames& staff() { return staff_; }
  const StaffNames& staff() const { return staff_; }

  const std::string& currentPath() const { return currentPath_; }
  void SetCurrentPath(const std::string& path);
  int currentMember() const { return currentMember_; }
  // There is a member at the current index (false for an empty document).
  bool hasCurrentMember() const { return currentMember() >= 0 && currentMember() < members_.GetSize(); }
  int currentArea() const { return currentArea_; }
  void SetCurrent(int member, int area = 0);
  void SetCurrentArea(int area);
  bool dataModified() const { return dataModified_; }
  void SetModified(bool modified);

  // Replaces member i and marks the document modified (the caller has evaluated it).
  void StoreMember(int i, const MemberRecord& record);
  void AppendMember(const MemberRecord& record);
  // Appends all at once: one notification, so watchers copy the list once, not per member.
  void AppendMembers(std::span<const MemberRecord> records);
  void RemoveMember(int i);
  void ResetMembers(std::vector<MemberRecord> records);
  void NotifyProjectChanged();

  // Loads a member data file, replacing the document (append false) or appending its members
  // (append true: the document is then modified, and no file is written until the user
  // saves). Shows the loader's messages through ui; on failure nothing in the document changes.
  bool ReadMemberFile(const std::string& path, bool append, UiPort& ui, const LoadHooks& hooks);
  // Writes the whole document to path; the file is replaced only when completely written.
  Status WriteMemberFile(const std::string& path) const;
  // Writes the header of this document with only the given members.
  Status WriteMembersTo(const std::string& path, std::span<const int> indices) const;

  void AddListener(Listener listener) { listeners_.push_back(std::move(listener)); }

 private:
  void Notify(DocumentChange change, int index = -1);
  // ResetMembers without a copy: the list takes over the storage a file was read into.
  void AdoptMembers(MemberStorage&& records);

  MemberList members_;
  ProjectInfo project_{};
  StaffNames staff_{};
  std::string currentPath_;
  int currentMember_ = 0;
  int currentArea_ = 0;
  bool dataModified_ = false;
  std::vector<Listener> listeners_;
};

}  // namespace korvane
