#include "model/edit_history.h"

#include <QTimer>
#include <QUndoCommand>
#include <QUndoStack>
#include <cstddef>
#include <cstring>

namespace korvane {

struct EditHistory::Change {
  enum class Kind { Member, List, Project };
  Kind kind = Kind::Member;
  // Member: one record.
  int index = -1;
  MemberRecord before{};
  MemberRecord after{};
  // List: the whole member list and the current member.
  std::vector<MemberRecord> listBefore;
  std::vector<MemberRecord> listAfter;
  int currentBefore = 0;
  int currentAfter = 0;
  // Project: project information and personnel names.
  ProjectInfo projectBefore{};
  ProjectInfo projectAfter{};
  StaffNames staffBefore{};
  StaffNames staffAfter{};
};

namespace {

constexpr int kUndoLimit = 300;

template <class T>
bool SameBytes(const T& a, const T& b) {
  return std::memcmp(&a, &b, sizeof(T)) == 0;
}

bool SameList(const std::vector<MemberRecord>& a, const std::vector<MemberRecord>& b) {
  if (a.size() != b.size()) return false;
  for (std::size_t i = 0; i < a.size(); ++i) {
    if (!SameBytes(a[i], b[i])) return false;
  }
  return true;
}

struct TextField {
  std::size_t offset;
  std::size_t size;
};

// The typed text fields of a member: typing into one stores the member once per key.
// The name and the short name that follows it change together.
constexpr TextField kTextFields[] = {
    {offsetof(MemberRecord, name),
     offsetof(MemberRecord, shortName) + sizeof(MemberRecord::shortName) - offsetof(MemberRecord, name)},
    {offsetof(MemberRecord, instrumentModel), sizeof(MemberRecord::instrumentModel)},
    {offsetof(MemberRecord, instrumentNo), sizeof(MemberRecord::instrumentNo)},
    {offsetof(MemberRecord, certificateNo), sizeof(MemberRecord::certificateNo)},
};

// The text field that holds every byte changed between a and b, or -1.
int ChangedTextField(const MemberRecord& a, const MemberRecord& b) {
  const auto* pa = reinterpret_cast<const unsigned char*>(&a);
  const auto* pb = reinterpret_cast<const unsigned char*>(&b);
  std::size_t first = sizeof(MemberRecord);
  std::size_t last = 0;
  for (std::size_t i = 0; i < sizeof(MemberRecord); ++i) {
    if (pa[i] != pb[i]) {
      if (first == sizeof(MemberRecord)) first = i;
      last = i;
    }
  }
  if (first == sizeof(MemberRecord)) return -1;
  for (int f = 0; f < static_cast<int>(std::size(kTextFields)); ++f) {
    const TextField& field = kTextFields[f];
    if (first >= field.offset && last < field.offset + field.size) return f;
  }
  return -1;
}

QString DefaultText(const std::vector<std::unique_ptr<EditHistory::Change>>& changes) {
  using Kind = EditHistory::Change::Kind;
  bool list = false;
  bool project = false;
  for (const auto& c : changes) {
    list |= c->kind == Kind::List;
    project |= c->kind == Kind::Project;
  }
  if (list) return QStringLiteral("修改构件列表");
  if (project) return QStringLiteral("修改工程信息");
  return QStringLiteral("修改构件");
}

}  // namespace

// One undo step: the changes of one user action, put back in reverse order.
class DocumentStep : public QUndoCommand {
 public:
  DocumentStep(EditHistory& history, std::vector<std::unique_ptr<EditHistory::Change>> changes,
               const QString& text)
      : QUndoCommand(text), history_(history), changes_(std::move(changes)) {
    if (changes_.size() == 1 && changes_[0]->kind == EditHistory::Change::Kind::Member) {
      field_ = ChangedTextField(changes_[0]->before, changes_[0]->after);
    }
  }

  void undo() override {
    for (auto it = changes_.rbegin(); it != changes_.rend(); ++it) history_.Apply(**it, false);
  }
  void redo() override {
    // Pushed after the document already changed: the first redo has nothing to do.
    if (first_) {
      first_ = false;
      return;
    }
    for (const auto& c : changes_) history_.Apply(*c, true);
  }
  int id() const override { return field_ >= 0 ? 1 : -1; }
  bool mergeWith(const QUndoCommand* other) override {
    const auto* next = static_cast<const DocumentStep*>(other);
    if (next->field_ != field_ || next->changes_[0]->index != changes_[0]->index) return false;
    changes_[0]->after = next->changes_[0]->after;
    return true;
  }

 private:
  EditHistory& history_;
  std::vector<std::unique_ptr<EditHistory::Change>> changes_;
  int field_ = -1;
  bool first_ = true;
};

EditHistory::EditHistory(AppState& state, QObject* parent)
    : QObject(parent), state_(state), stack_(new QUndoStack(this)) {
  // A step that changed the list holds the whole list twice; a few hundred steps back is
  // plenty and keeps a long session's memory bounded.
  stack_->setUndoLimit(kUndoLimit);
  connect(stack_, &QUndoStack::indexChanged, this, &EditHistory::changed);
  connect(stack_, &QUndoStack::cleanChanged, this, &EditHistory::changed);
  TakeSnapshot();
}

EditHistory::~EditHistory() = default;

EditHistory::Step::Step(EditHistory& history, const QString& text)
    : history_(history), previousText_(history.stepText_) {
  if (history_.stepDepth_++ == 0) {
    // Whatever was gathered before belongs to an earlier action.
    history_.Flush();
    history_.stepText_ = text;
  }
}

EditHistory::Step::~Step() {
  if (--history_.stepDepth_ == 0) {
    history_.Flush();
    history_.stepText_ = previousText_;
  }
}

EditHistory::Unrecorded::Unrecorded(EditHistory& history) : history_(history) {
  ++history_.unrecordedDepth_;
}

EditHistory::Unrecorded::~Unrecorded() { --history_.unrecordedDepth_; }

void EditHistory::TakeSnapshot() {
  const Document& doc = state_.document;
  const MemberList& list = doc.members();
  members_.assign(list.data(), list.data() + list.GetSize());
  project_ = doc.project();
  staff_ = doc.staff();
  current_ = doc.currentMember();
}

void EditHistory::Observe(DocumentChange change, int index) {
  Document& doc = state_.document;
  const bool recording = !replaying_ && unrecordedDepth_ == 0;
  switch (change) {
    case DocumentChange::MemberChanged: {
      if (index < 0 || index >= doc.members().GetSize()) break;
      if (index >= static_cast<int>(members_.size())) {
        TakeSnapshot();
        break;
      }
      const MemberRecord& now = doc.members().ElementAt(index);
      MemberRecord& before = members_[static_cast<std::size_t>(index)];
      if (SameBytes(before, now)) break;
      if (recording) {
        auto c = std::make_unique<Change>();
        c->kind = Change::Kind::Member;
        c->index = index;
        c->before = before;
        c->after = now;
        Record(std::move(c));
      }
      before = now;
      break;
    }
    case DocumentChange::Reset:
    case DocumentChange::MembersAdded:
    case DocumentChange::MembersRemoved: {
      const MemberList& list = doc.members();
      std::vector<MemberRecord> now(list.data(), list.data() + list.GetSize());
      if (recording && !SameList(members_, now)) {
        // Within one step, list changes in a row are one change: keep the first list
        // before and the latest after, not a full copy of the list per notification.
        if (!pending_.empty() && pending_.back()->kind == Change::Kind::List) {
          pending_.back()->listAfter = now;
          pending_.back()->currentAfter = doc.currentMember();
          members_ = std::move(now);
          current_ = doc.currentMember();
          emit changed();
          break;
        }
        auto c = std::make_unique<Change>();
        c->kind = Change::Kind::List;
        c->listBefore = members_;
        c->listAfter = now;
        c->currentBefore = current_;
        c->currentAfter = doc.currentMember();
        Record(std::move(c));
      }
      members_ = std::move(now);
      current_ = doc.currentMember();
      break;
    }
    case DocumentChange::ProjectChanged: {
      if (SameBytes(project_, doc.project()) && SameBytes(staff_, doc.staff())) break;
      if (recording) {
        auto c = std::make_unique<Change>();
        c->kind = Change::Kind::Project;
        c->projectBefore = project_;
        c->projectAfter = doc.project();
        c->staffBefore = staff_;
        c->staffAfter = doc.staff();
        Record(std::move(c));
      }
      project_ = doc.project();
      staff_ = doc.staff();
      break;
    }
    case DocumentChange::CurrentChanged: current_ = doc.currentMember(); break;
    case DocumentChange::ModifiedChanged:
      // Saved (or loaded): this is the state a later undo or redo counts from.
      if (!doc.dataModified() && !replaying_) {
        Flush();
        stack_->setClean();
      }
      break;
    case DocumentChange::PathChanged: break;
  }
}

void EditHistory::Record(std::unique_ptr<Change> change) {
  pending_.push_back(std::move(change));
  ScheduleFlush();
  emit changed();
}

void EditHistory::ScheduleFlush() {
  if (flushScheduled_ || stepDepth_ > 0) return;
  flushScheduled_ = true;
  QTimer::singleShot(0, this, [this] {
    flushScheduled_ = false;
    if (stepDepth_ == 0) Flush();
  });
}

void EditHistory::Flush() {
  if (pending_.empty()) return;
  QString text = stepText_.isEmpty() ? DefaultText(pending_) : stepText_;
  auto changes = std::move(pending_);
  pending_.clear();
  stack_->push(new DocumentStep(*this, std::move(changes), text));
  // A change the document counts as saved (members appended to the file on disk by an
  // import) is where undo and redo count from.
  if (!state_.document.dataModified()) stack_->setClean();
}

void EditHistory::Clear() {
  pending_.clear();
  stack_->clear();
  TakeSnapshot();
  emit changed();
}

bool EditHistory::CanUndo() const { return !pending_.empty() || stack_->canUndo(); }

bool EditHistory::CanRedo() const { return pending_.empty() && stack_->canRedo(); }

void EditHistory::Undo() {
  Flush();
  if (!stack_->canUndo()) return;
  stack_->undo();
  state_.document.SetModified(!stack_->isClean());
}

void EditHistory::Redo() {
  Flush();
  if (!stack_->canRedo()) return;
  stack_->redo();
  state_.document.SetModified(!stack_->isClean());
}

void EditHistory::Apply(const Change& change, bool after) {
  Document& doc = state_.document;
  replaying_ = true;
  switch (change.kind) {
    case Change::Kind::Member:
      if (change.index < doc.members().GetSize()) {
        doc.StoreMember(change.index, after ? change.after : change.before);
        // The member whose edit was taken back is the one to look at.
        if (doc.currentMember() != change.index) doc.SetCurrent(change.index, 0);
      }
      break;
    case Change::Kind::List: {
      const auto& list = after ? change.listAfter : change.listBefore;
      doc.ResetMembers(list);
      int current = after ? change.currentAfter : change.currentBefore;
      if (current >= static_cast<int>(list.size())) current = static_cast<int>(list.size()) - 1;
      if (current < 0) current = 0;
      doc.SetCurrent(current, 0);
      break;
    }
    case Change::Kind::Project:
      doc.project() = after ? change.projectAfter : change.projectBefore;
      doc.staff() = after ? change.staffAfter : change.staffBefore;
      doc.NotifyProjectChanged();
      break;
  }
  replaying_ = false;
}

}  // namespace korvane
