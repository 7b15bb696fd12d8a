#pragma once
// The member list as a Qt table model over the document: one row per member, the seven
// columns, the ticks (kept by the open project) and the red mark of the three weakest
// members. It follows the open project's change signals and never keeps a copy of a member.

#include <QAbstractTableModel>
#include <map>
#include <vector>

#include "calc/rule_file_status.h"
#include "ui/panes/member_row_text.h"

namespace korvane {

class OpenProject;

// Initial width in pixels of a column of the list.
int MemberListColumnWidth(int column);

class MemberListModel : public QAbstractTableModel {
  Q_OBJECT

 public:
  explicit MemberListModel(OpenProject& app, QObject* parent = nullptr);

  int rowCount(const QModelIndex& parent = {}) const override;
  int columnCount(const QModelIndex& parent = {}) const override;
  QVariant data(const QModelIndex& index, int role) const override;
  bool setData(const QModelIndex& index, const QVariant& value, int role) override;
  Qt::ItemFlags flags(const QModelIndex& index) const override;
  QVariant headerData(int section, Qt::Orientation orientation, int role) const override;

  // Writes the texts of every row again (RefreshMemberList) or of one (UpdateMemberRow).
  void RefreshMemberList();
  void UpdateMemberRow(int index);
  // The texts written right after 增加构件; they stay until the row is next updated.
  void SetAddedRowText(int index, const MemberRowTexts& texts);

  // Rows whose name cell is marked red.
  const std::vector<int>& weakest() const { return weakest_; }

 signals:
  // After the rows were rebuilt (load, import, delete): the list selects the current row.
  void rowsRebuilt();

 private:
  void Rebuild();
  void RecomputeWeakest();
  MemberRowTexts TextsOf(int row) const;
  // "缺少规程文件 ..." or "规程文件 ... 损坏：..." for the member of a row; empty when it loads.
  QString RuleFault(int row) const;

  OpenProject& app_;
  std::vector<int> weakest_;
  std::map<int, MemberRowTexts> addedRowTexts_;
  // Rule files of the listed members, looked at again only when they change on disk.
  mutable RuleFileHealth ruleHealth_;
};

}  // namespace korvane
