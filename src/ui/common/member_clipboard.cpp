/*
 * Puts members on the clipboard in two forms and reads them back. MemberMimeData packs the raw
 * record bytes under kMemberMimeType and adds the first member's area table as plain text.
 * MembersFromMimeData accepts only a whole number of records and clamps each one. PasteMembers
 * evaluates what it gets, splices it into the document after the current member, and restores each
 * tick to its member.
 */
#include "ui/common/member_clipboard.h"

#include <QApplication>
#include <QClipboard>
#include <QMimeData>
#include <cstring>

#include "calc/evaluate_member.h"
#include "calc/rule_cache.h"
#include "datafile/member_file.h"
#include "model/open_project.h"
#include "ui/common/member_rules_info.h"
#include "ui/grid/grid_columns.h"
#include "ui/grid/grid_rows.h"

namespace korvane {
namespace {

QString Cell(const std::string& text) {
  // A header broken over two lines ("碳化\n平均") is one cell.
  QString cell = QString::fromStdString(text);
  // Newlines are dropped and tabs become spaces, so a cell can never add a row or a column to the
  // table.
  cell.remove(QLatin1Char('\n'));
  cell.replace(QLatin1Char('\t'), QLatin1Char(' '));
  return cell.trimmed();
}

}  // namespace

QString AreaTable(const MemberRecord& m, CalcContext& calc) {
  // The rows are built with the member's rule-file strength range, and carbonation is always
  // included.
  MemberRulesInfo rules = LoadMemberRulesInfo(m, calc);
  GridDisplayOptions options;
  options.showCarbonation = true;
  options.strengthLow = rules.strengthLow;
  options.strengthHigh = rules.strengthHigh;
  QStringList lines;
  QStringList header{QStringLiteral("测区")};
  // The first column is the area header, followed by each grid column's header.
  for (const GridColumnInfo& column : GridColumns(true)) header << Cell(std::string(column.header));
  lines << header.join(QLatin1Char('\t'));
  for (const GridRow& row : BuildGridRows(m, options)) {
    QStringList cells{Cell(row.header)};
    for (const GridCell& cell : row.cells) cells << Cell(cell.text);
    lines << cells.join(QLatin1Char('\t'));
  }
  // The trailing newline ends the last row as well.
  return lines.join(QLatin1Char('\n')) + QLatin1Char('\n');
}

std::unique_ptr<QMimeData> MemberMimeData(const std::vector<MemberRecord>& members, CalcContext& calc) {
  auto data = std::make_unique<QMimeData>();
  QByteArray bytes;
  for (const MemberRecord& m : members) {
    // Each record is appended byte for byte, so the block's length is a whole multiple of the
    // record size.
    bytes.append(reinterpret_cast<const char*>(&m), static_cast<qsizetype>(sizeof m));
  }
  data->setData(QString::fromLatin1(kMemberMimeType), bytes);
  // Only the front member's table goes into the text form, and there is none for an empty list.
  if (!members.empty()) data->setText(AreaTable(members.front(), calc));
  return data;
}

std::vector<MemberRecord> MembersFromMimeData(const QMimeData* data) {
  std::vector<MemberRecord> members;
  if (!data || !data->hasFormat(QString::fromLatin1(kMemberMimeType))) return members;
  QByteArray bytes = data->data(QString::fromLatin1(kMemberMimeType));
  // An empty block, or one that is not a whole number of records (for example two records and one
  // stray byte), yields no members at all.
  if (bytes.isEmpty() || bytes.size() % static_cast<qsizetype>(sizeof(MemberRecord)) != 0) {
    return members;
  }
  const qsizetype count = bytes.size() / static_cast<qsizetype>(sizeof(MemberRecord));
  members.resize(static_cast<std::size_t>(count));
  for (qsizetype i = 0; i < count; ++i) {
    std::memcpy(&members[static_cast<std::size_t>(i)], bytes.constData() + i * sizeof(MemberRecord),
                sizeof(MemberRecord));
    // Each record gets the same clamps that a loaded file gets.
    ClampLoadedRecord(members[static_cast<std::size_t>(i)]);
  }
  return members;
}

bool ClipboardHoldsMembers() {
  const QMimeData* data = QApplication::clipboard()->mimeData();
  return data && data->hasFormat(QString::fromLatin1(kMemberMimeType));
}

bool CopyCurrentMember(OpenProject& app) {
  const Document& doc = app.document();
  const int current = doc.currentMember();
  if (current < 0 || current >= doc.members().GetSize()) return false;
  auto data = MemberMimeData({doc.members().GetAt(current)}, app.calc());
  // release() hands the object to the clipboard, which takes ownership of the mime data.
  QApplication::clipboard()->setMimeData(data.release());
  return true;
}

bool PasteMembers(OpenProject& app) {
  std::vector<MemberRecord> pasted = MembersFromMimeData(QApplication::clipboard()->mimeData());
  if (pasted.empty()) return false;
  {
    // All pasted members are evaluated within one RulePass on the calc cache, and that pass ends
    // before the document is touched.
    RulePass pass(app.calc().cache);
    for (MemberRecord& m : pasted) EvaluateMember(m, kUseStoredCorrection, app.calc());
  }

  Document& doc = app.document();
  const MemberList& list = doc.members();
  const int count = list.GetSize();
  // The insertion point follows the current member. With 5 members and current 2, at is 3; with
  // current -1 it is 0; a larger index is held to count.
  const int at = count == 0 ? 0 : std::min(doc.currentMember() + 1, count);
  // The ticks are read before ResetMembers rebuilds the rows.
  const std::vector<int> ticked = app.TickedMembers();

  std::vector<MemberRecord> members(list.data(), list.data() + count);
  members.insert(members.begin() + at, pasted.begin(), pasted.end());
  doc.ResetMembers(std::move(members));
  // The rows were rebuilt: each tick goes back to its member.
  const int added = static_cast<int>(pasted.size());
  // A tick at or after the insertion point moves by the number pasted. With at 3 and two pasted,
  // tick 4 becomes 6 and tick 1 stays.
  for (int i : ticked) app.SetTicked(i < at ? i : i + added, true);
  doc.SetModified(true);
  // The first pasted member becomes current.
  app.SetCurrentMember(at);
  return true;
}

}  // namespace korvane
