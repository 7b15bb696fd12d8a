#pragma once
// 检查 (dialog 171): the findings of the checks on the ticked members (all when none is
// ticked) or on the members about to be printed: severity icon, member, rule, message. The
// list follows every edit; a double-click asks for the member and the field that mends it.

#include <QDialog>
#include <optional>
#include <vector>

#include "check/finding.h"

class QCheckBox;
class QLabel;
class QTreeWidget;
class QTreeWidgetItem;

namespace korvane {

class OpenProject;

class FindingsDialog : public QDialog {
  Q_OBJECT

 public:
  explicit FindingsDialog(OpenProject& app, QWidget* parent = nullptr);

  // The members to check (list order), the report format whose project fields count, and
  // whether they form a batch; without members the list follows the ticks again.
  void SetScope(std::vector<int> members, std::optional<int> reportFormat, bool batch);
  // Runs the checks again and fills the list (an open list does so after every change).
  void Refresh();

  const std::vector<Finding>& findings() const { return findings_; }
  QTreeWidget* list() const { return list_; }

 signals:
  void findingActivated(int member, korvane::FindingField field);

 private:
  std::vector<int> CheckedMembers() const;
  void OnActivated(QTreeWidgetItem* item);

  OpenProject& app_;
  std::vector<int> fixedMembers_;
  std::optional<int> reportFormat_;
  std::vector<Finding> findings_;
  QTreeWidget* list_ = nullptr;
  QCheckBox* batch_ = nullptr;
  QLabel* summary_ = nullptr;
};

}  // namespace korvane
