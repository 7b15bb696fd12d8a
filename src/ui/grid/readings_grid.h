#pragma once
// The readings grid pane (dialog 103): the test areas of the current member, one row each,
// with the readings, carbonation and per-area results. Typed carbonation depths, core
// strengths and (in teaching mode) readings are written back to the member at once; the
// selected row is the document's current area.

#include <QWidget>

#include "model/pane_commands.h"
#include "records/member_record.h"

class QMenu;
class QTableView;

namespace korvane {

class OpenProject;
class ReadingsGridModel;

class ReadingsGrid : public QWidget, public PaneCommands {
  Q_OBJECT

 public:
  explicit ReadingsGrid(OpenProject& app, QWidget* parent = nullptr);
  ~ReadingsGrid() override;

  // (Re)creates the header row and the columns for the current showCarbonation.
  void SetupGridColumns();
  // Fills the grid from member index m; does not change the current member.
  void ShowMember(int m);
  // Appends n empty test areas to the current member (stopping at 71), then shows it.
  void AddAreas(int n);
  // Commands of context menu 130.
  void AddOneArea();
  void DeleteLastArea();
  // Delete (or Backspace) on an editable cell without an open editor: the cell is emptied,
  // which makes a carbonation depth not measured and removes a core strength. False when the
  // current cell cannot be edited.
  bool ClearCurrentCell();

  // Context menu 130 as it would pop up now (the caller owns it).
  QMenu* BuildContextMenu();

  QTableView* grid() const { return grid_; }
  ReadingsGridModel* model() const { return model_; }
  int shownMember() const { return shownMember_; }

  bool HandlesCommand(int id) const override;
  bool IsCommandEnabled(int id) const override;
  void RunCommand(int id) override;

 protected:
  bool eventFilter(QObject* watched, QEvent* event) override;

 private:
  // Ends the edit of an open cell editor: its text is applied to the member shown, or
  // dropped when that member's record is gone.
  enum class OpenEdit { Commit, Discard };
  void EndOpenEdit(OpenEdit how);
  void OnCellEdited(int area, int gridColumn, const QString& text);
  void OnCurrentCellChanged(int row);
  void OnMemberChanged(int index);
  void OnCurrentMemberChanged(int index);
  void OnSettingsChanged();
  void SelectCurrentArea();
  void ShowContextMenu(const QPoint& pos);
  bool HasMembers() const;

  OpenProject& app_;
  QTableView* grid_;
  ReadingsGridModel* model_;
  int shownMember_ = -1;
};

}  // namespace korvane
