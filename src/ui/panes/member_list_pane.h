#pragma once
// The member list pane (dialog 102): the list control 1000 over the document, its check
// boxes and full-row multi-selection, the in-place name editor 1359 and context menu 135.

#include <QPointer>
#include <QWidget>
#include <vector>

#include "model/pane_commands.h"

class QLineEdit;
class QMenu;
class QTableView;

namespace korvane {

class OpenProject;
class MemberListModel;

class MemberListPane : public QWidget, public PaneCommands {
  Q_OBJECT

 public:
  explicit MemberListPane(OpenProject& app, QWidget* parent = nullptr);
  ~MemberListPane() override;

  QTableView* list() const { return list_; }
  QLineEdit* nameEditor() const { return nameEditor_; }
  // The filter line above the list (Ctrl+F).
  QLineEdit* filter() const { return filter_; }
  MemberListModel* model() const { return model_; }

  // The width that shows every column of the list without cutting the last one.
  int FittingWidth() const;
  // Rows selected in the list, ascending.
  std::vector<int> SelectedRows() const;
  // Context menu 135 as it would pop up now (32801 only in teaching mode). The caller owns it.
  QMenu* BuildContextMenu(QWidget* parent);
  // Starts the in-place name editor over column 1 of row.
  void StartRename(int row);
  // Ends the in-place editing: the text becomes the member's name when it fits.
  void FinishRename();
  // Drops the in-place editing without storing the text.
  void CancelRename();

  bool HandlesCommand(int id) const override;
  bool IsCommandEnabled(int id) const override;
  void RunCommand(int id) override;

 protected:
  bool eventFilter(QObject* watched, QEvent* event) override;

 private:
  void OnSelectionChanged();
  // Hides the rows of the members the filter line does not match.
  void ApplyFilter();
  void SelectRowOfCurrent();
  void TickAll();
  void ToggleSelectedTicks();

  OpenProject& app_;
  MemberListModel* model_ = nullptr;
  QTableView* list_ = nullptr;
  QLineEdit* nameEditor_ = nullptr;
  QLineEdit* filter_ = nullptr;
  int editedRow_ = -1;
  bool syncingSelection_ = false;
  std::vector<int> selectedBefore_;
};

}  // namespace korvane
