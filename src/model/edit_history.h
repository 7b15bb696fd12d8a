#pragma once
// Undo and redo for every change of the document.
//
// The history watches the document's change notifications and keeps its own copy of what the
// document held, so each change is recorded as "before" and "after" whoever made it: the
// member panel, the readings grid, the member list, a dialog, a paste. Nobody has to call the
// history to make an edit undoable; editing through the usual paths is enough:
//
//   app.EditMember(index, change)      one member (copy, change, evaluate, store)
//   korvane::EditMember(state, ...)    the same from core code
//   document.AppendMember / ResetMembers / RemoveMember, project() + NotifyProjectChanged()
//
// What one user action changes becomes one undo step: changes made during one pass of the
// event loop are gathered, and an EditHistory::Step held across a piece of work (every menu,
// toolbar and key command runs inside one) makes all of its changes a single step named after
// it. Consecutive typing into the same text field of the same member merges into one step.
//
// Loading or starting a new document empties the history (Clear). Saving marks the current
// step as the saved one: undoing or redoing away from it sets the modified flag, returning to
// it clears the flag again.

#include <QObject>
#include <QString>
#include <memory>
#include <vector>

#include "document/app_state.h"
#include "records/member_record.h"
#include "records/project_info.h"

class QUndoStack;

namespace korvane {

class EditHistory : public QObject {
  Q_OBJECT

 public:
  EditHistory(AppState& state, QObject* parent = nullptr);
  ~EditHistory() override;

  QUndoStack* stack() const { return stack_; }

  // Gathers everything changed while it lives into one undo step called text.
  class Step {
   public:
    Step(EditHistory& history, const QString& text);
    ~Step();
    Step(const Step&) = delete;
    Step& operator=(const Step&) = delete;

   private:
    EditHistory& history_;
    QString previousText_;
  };

  // Changes made while it lives follow the document without becoming a step (results
  // recomputed for a changed setting are not an edit of the user's).
  class Unrecorded {
   public:
    explicit Unrecorded(EditHistory& history);
    ~Unrecorded();
    Unrecorded(const Unrecorded&) = delete;
    Unrecorded& operator=(const Unrecorded&) = delete;

   private:
    EditHistory& history_;
  };

  bool CanUndo() const;
  bool CanRedo() const;
  void Undo();
  void Redo();
  // Forgets every step and takes the document as it is now (load, new document).
  void Clear();
  // The changes gathered so far become one step now.
  void Flush();

  // Fed by the application with every change notification, before the views hear of it.
  void Observe(DocumentChange change, int index);

  // One recorded change and how to put it back; public for the undo commands only.
  struct Change;

 signals:
  void changed();  // undo/redo availability or texts may have changed

 private:
  friend class DocumentStep;
  void Record(std::unique_ptr<Change> change);
  void TakeSnapshot();
  void Apply(const Change& change, bool after);
  void ScheduleFlush();

  AppState& state_;
  QUndoStack* stack_;
  // What the document held after the last change seen.
  std::vector<MemberRecord> members_;
  ProjectInfo project_{};
  StaffNames staff_{};
  int current_ = 0;

  std::vector<std::unique_ptr<Change>> pending_;
  QString stepText_;
  int stepDepth_ = 0;
  int unrecordedDepth_ = 0;
  bool replaying_ = false;
  bool flushScheduled_ = false;
};

}  // namespace korvane
