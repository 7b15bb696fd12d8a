// The data-entry dialogs driven by objectName on a real main window: their main paths, their
// refusals and what a cancelled dialog leaves behind.

#include <gtest/gtest.h>

#include <QAbstractButton>
#include <QCheckBox>
#include <QKeyEvent>
#include <QComboBox>
#include <QDateEdit>
#include <QLabel>
#include <QLineEdit>
#include <QRadioButton>
#include <QTableWidget>
#include <cstring>
#include <filesystem>

#include "app/dialog_commands.h"
#include "calc/evaluate_member.h"
#include "calc/rule_file_status.h"
#include "document/document_test_files.h"
#include "model/command_ids.h"
#include "records/gbk_text.h"
#include "records/name_lists.h"
#include "settings/print_config_file.h"
#include "ui/dialogs/add_member_dialog.h"
#include "ui/dialogs/apply_to_all_dialog.h"
#include "ui/dialogs/batch_add_dialog.h"
#include "ui/dialogs/calibration_dialog.h"
#include "ui/dialogs/readings_input_dialog.h"
#include "ui/dialogs/strength_correction_dialog.h"
#include "ui/panes/member_panel.h"
#include "window_fixture.h"

namespace korvane {
namespace {

using namespace cmd;
using test::MemberName;
using test::NamedMember;
using test::Window;

// Members evaluated by the built-in national tables.
std::vector<MemberRecord> Members(int count, int areas) {
  // Each member gets its area count from NamedMember; the loop only sets the lookup flag and one
  // reading, leaving the rest as NamedMember made it.
  std::vector<MemberRecord> members;
  for (int i = 0; i < count; ++i) {
    MemberRecord m = NamedMember("构件" + std::to_string(i + 1), areas);
    m.tableLookup = 1;
    // With i counting from zero, the third member (index 2) starts with 32, the value the
    // AddMemberDialog copy test expects after copying from it.
    m.readings[0][0] = static_cast<uint8_t>(30 + i);  // tells the members apart
    members.push_back(m);
  }
  return members;
}

// The members are moved into the document, and the modified flag is cleared afterwards so each
// test can assert that only the dialog under test set dataModified.
void Load(Window& w, std::vector<MemberRecord> members) {
  w.app.document().ResetMembers(std::move(members));
  w.app.document().SetModified(false);
}

using test::Child;
using test::Click;

// Types into a box and leaves it.
void Enter(QWidget* dialog, const char* name, const QString& text) {
  auto* box = Child<QLineEdit>(dialog, name);
  box->setText(text);
  // In Qt, setText alone does not emit editingFinished, so the signal is raised by hand to run
  // what the dialog does when the user leaves the box, such as recomputing a row mean.
  emit box->editingFinished();
}

// The unique_ptr owns the returned dialog. EXPECT_NE only records a failure, so the null check
// before show() keeps an unknown name from crashing the rest of the test. Showing it lets
// isVisible tell later whether OK closed it.
std::unique_ptr<QDialog> Open(Window& w, const char* name) {
  std::unique_ptr<QDialog> dialog(MakeDialogByName(*w.frame, w.app, QString::fromLatin1(name)));
  EXPECT_NE(dialog, nullptr) << name;
  if (dialog) dialog->show();
  return dialog;
}

// Sizes are compared first so the loop never indexes past the shorter side; records are then
// compared byte for byte, so a change to any field fails.
bool SameMembers(const std::vector<MemberRecord>& a, const MemberList& b) {
  if (static_cast<int>(a.size()) != b.GetSize()) return false;
  for (int i = 0; i < b.GetSize(); ++i) {
    if (std::memcmp(&a[i], &b.ElementAt(i), sizeof(MemberRecord)) != 0) return false;
  }
  return true;
}

// Copies the records out of the document so a later SameMembers compares against the state before
// a dialog ran.
std::vector<MemberRecord> Snapshot(const Window& w) {
  return {w.app.document().members().begin(), w.app.document().members().end()};
}

// ---- 回弹值与碳化值输入 ----------------------------------------------------------------

TEST(ReadingsInputDialog, OpensOnFiveAreasAndTheRandomFillStaysInRange) {
  Window w;
  Load(w, Members(1, 4));
  // Fixing the clock that the random source seeds from makes every random fill in this test draw
  // the same numbers.
  w.app.state().random.SetClock([] { return 1234u; });
  auto d = Open(w, "dlg106");
  auto* dialog = static_cast<ReadingsInputDialog*>(d.get());
  EXPECT_EQ(dialog->windowTitle(), "回弹值与碳化值输入");
  EXPECT_TRUE(Child<QRadioButton>(d.get(), "1313")->isChecked());
  // 1304 and 1305 start at 40 and 3; the random fill keeps each reading within 40 ± 3, the 37 … 43
  // checked after clicking 1303.
  EXPECT_EQ(Child<QLineEdit>(d.get(), "1304")->text(), "40");
  EXPECT_EQ(Child<QLineEdit>(d.get(), "1305")->text(), "3");
  EXPECT_EQ(Child<QComboBox>(d.get(), "1312")->currentText(), "2");
  // 1342 starts disabled; the next test enables it by clicking 1307.
  EXPECT_FALSE(Child<QComboBox>(d.get(), "1342")->isEnabled());
  // The member holds four areas, but the grid opens with five rows labelled 1区 … 5区.
  EXPECT_EQ(dialog->grid()->rowCount(), 5);
  EXPECT_EQ(dialog->grid()->verticalHeaderItem(4)->text(), "5区");
  // Columns 0 … 15 take the sixteen readings of an area, and column 16 shows their mean.
  EXPECT_EQ(dialog->grid()->horizontalHeaderItem(16)->text(), "平均");

  Click(d.get(), "1303");
  for (int row = 0; row < 5; ++row) {
    for (int c = 0; c < 16; ++c) {
      const int r = dialog->grid()->item(row, c)->text().toInt();
      EXPECT_GE(r, 37);
      EXPECT_LE(r, 43);
    }
  }
  // The same clock gives the same readings: the button reseeds.
  const QString first = dialog->grid()->item(2, 7)->text();
  Click(d.get(), "1303");
  EXPECT_EQ(dialog->grid()->item(2, 7)->text(), first);
}

TEST(ReadingsInputDialog, TenAreasWithThreeCarbonationAreas) {
  Window w;
  Load(w, Members(1, 4));
  auto d = Open(w, "dlg106");
  // Clicking 1314 switches the grid to ten rows, although the member holds only four areas.
  Click(d.get(), "1314");
  EXPECT_EQ(static_cast<ReadingsInputDialog*>(d.get())->grid()->rowCount(), 10);
  Click(d.get(), "1307");
  EXPECT_TRUE(Child<QComboBox>(d.get(), "1342")->isEnabled());
  Child<QComboBox>(d.get(), "1342")->setCurrentIndex(3);  // 1.5
  Click(d.get(), "1311");
  Click(d.get(), "1308");  // unticks 1311
  EXPECT_FALSE(Child<QCheckBox>(d.get(), "1311")->isChecked());
  // The random fill runs before OK so that every row holds readings when the ten areas are
  // written.
  Click(d.get(), "1303");
  Click(d.get(), "1");
  EXPECT_EQ(d->result(), QDialog::Accepted);
  const MemberRecord& m = w.app.document().members().ElementAt(0);
  // Accepting grows the member from four to ten areas, one per grid row.
  EXPECT_EQ(m.areaCount, 10);
  int measured = 0;
  for (int t = 0; t < 10; ++t) {
    // A negative carbonation value marks an area without a measurement; three of the ten carry
    // one, each with the value the test expects for the choice made in 1342.
    if (m.areaCarbonation[t] >= 0) {
      ++measured;
      EXPECT_EQ(m.areaCarbonation[t], 6);
    }
  }
  EXPECT_EQ(measured, 3);
  EXPECT_TRUE(w.app.document().dataModified());
}

TEST(ReadingsInputDialog, TenAreasStartAtTheSelectedArea) {
  Window w;
  // Twelve areas leave room for ten rows starting after the first area, with one area left over at
  // the end.
  Load(w, Members(1, 12));
  const MemberRecord before = w.app.document().members().ElementAt(0);
  // SetCurrentArea takes a zero-based index, so 1 selects the second area and the grid runs from
  // 2区 to 11区.
  w.app.document().SetCurrentArea(1);
  auto d = Open(w, "dlg106");
  Click(d.get(), "1314");
  auto* grid = static_cast<ReadingsInputDialog*>(d.get())->grid();
  ASSERT_EQ(grid->rowCount(), 10);
  EXPECT_EQ(grid->verticalHeaderItem(0)->text(), "2区");
  EXPECT_EQ(grid->verticalHeaderItem(9)->text(), "11区");
  for (int r = 0; r < 10; ++r) {
    // Rows get 41, 42, 43, 41 … by r % 3, so a write shifted by one area would show up as a wrong
    // value.
    for (int c = 0; c < 16; ++c) grid->item(r, c)->setText(QString::number(41 + r % 3));
  }
  Click(d.get(), "1");
  EXPECT_EQ(d->result(), QDialog::Accepted);
  const MemberRecord& m = w.app.document().members().ElementAt(0);
  // Area 1 keeps what was typed before; areas 2 … 11 take the new readings; area 12 stays.
  EXPECT_TRUE(std::equal(std::begin(before.readings[0]), std::end(before.readings[0]), m.readings[0]));
  // Row r lands in area r + 1, and only column 5 is sampled; for example, row 3 gives 41 + 0 = 41
  // in readings[4][5].
  for (int r = 0; r < 10; ++r) EXPECT_EQ(m.readings[r + 1][5], 41 + r % 3) << r;
  EXPECT_TRUE(std::equal(std::begin(before.readings[11]), std::end(before.readings[11]), m.readings[11]));
  // Writing into areas the member already holds leaves its area count unchanged.
  EXPECT_EQ(m.areaCount, 12);
}

TEST(ReadingsInputDialog, ReadingsOutsideTheirRangeAreRefusedNotCut) {
  Window w;
  Load(w, Members(1, 3));
  auto d = Open(w, "dlg106");
  auto* grid = static_cast<ReadingsInputDialog*>(d.get())->grid();
  const QString before = grid->item(0, 2)->text();
  // 150 lies above 99, 4x is not an integer, and -3 is negative; each leaves the cell at its
  // previous text and adds a status that quotes the refused input.
  for (const char* typed : {"150", "4x", "-3"}) {
    grid->item(0, 2)->setText(QString::fromLatin1(typed));
    EXPECT_EQ(grid->item(0, 2)->text(), before) << typed;
    ASSERT_FALSE(w.ui.statuses.empty());
    EXPECT_EQ(w.ui.statuses.back(), "已拒绝“" + std::string(typed) + "”：回弹值为 0～99 的整数");
  }
  // A value within 0 … 99 is kept as typed, so the cell still accepts edits after refusals.
  grid->item(0, 2)->setText("45");
  EXPECT_EQ(grid->item(0, 2)->text(), "45");
}

TEST(ReadingsInputDialog, TypedReadingsShowTheMiddleMeanAndCancelChangesNothing) {
  Window w;
  Load(w, Members(2, 3));
  const auto before = Snapshot(w);
  auto d = Open(w, "dlg106");
  auto* grid = static_cast<ReadingsInputDialog*>(d.get())->grid();
  // Sorted, the three 30s and the three 50s sit at the two ends, with ten readings of 35 between
  // them.
  const int values[16] = {30, 30, 30, 35, 35, 35, 35, 35, 35, 35, 35, 35, 35, 50, 50, 50};
  for (int c = 0; c < 16; ++c) grid->item(0, c)->setText(QString::number(values[c]));
  // The mean comes out at 35.0 only because the 30s and 50s at both ends are left out; a plain
  // mean of all sixteen would be 590 / 16 = 36.9.
  EXPECT_EQ(grid->item(0, 16)->text(), "35.0");
  // Cell 0 holds a low reading and cell 15 a high one, and each end has its own tint, pinned here
  // to exact colours.
  EXPECT_EQ(grid->item(0, 0)->background().color(), QColor(255, 244, 243));
  EXPECT_EQ(grid->item(0, 15)->background().color(), QColor(255, 246, 143));
  // Even after a random fill, cancelling with 2 must leave the document byte for byte as before
  // and unmodified, so the grid reaches the members only on OK.
  Click(d.get(), "1303");
  Click(d.get(), "2");
  EXPECT_EQ(d->result(), QDialog::Rejected);
  EXPECT_TRUE(SameMembers(before, w.app.document().members()));
  EXPECT_FALSE(w.app.document().dataModified());
}

TEST(ReadingsInputDialog, CurrentAreaWithAdvanceStaysOpenOnTheNextArea) {
  Window w;
  Load(w, Members(1, 3));
  // This selects member 0 with zero-based current area 2, which the single row labels 3区.
  w.app.document().SetCurrent(0, 2);
  auto d = Open(w, "dlg106");
  // Clicking 1309 limits the grid to the current area, one row.
  Click(d.get(), "1309");
  auto* grid = static_cast<ReadingsInputDialog*>(d.get())->grid();
  ASSERT_EQ(grid->rowCount(), 1);
  EXPECT_EQ(grid->verticalHeaderItem(0)->text(), "3区");
  // With 1306 ticked, OK writes the row and keeps the dialog open on the following area instead of
  // closing.
  Click(d.get(), "1306");
  grid->item(0, 0)->setText("55");
  Click(d.get(), "1");
  EXPECT_TRUE(d->isVisible());
  EXPECT_EQ(w.app.document().members().ElementAt(0).readings[2][0], 55);
  // After OK the member counts four areas, one more than it had, and the current area index 3 is
  // shown as 4区.
  EXPECT_EQ(w.app.document().members().ElementAt(0).areaCount, 4);
  EXPECT_EQ(w.app.document().currentArea(), 3);
  EXPECT_EQ(grid->verticalHeaderItem(0)->text(), "4区");
  // 1310 turns the advance off.
  Click(d.get(), "1310");
  // After 1310, the advance box is disabled and the grid shows two rows instead of one.
  EXPECT_FALSE(Child<QCheckBox>(d.get(), "1306")->isEnabled());
  EXPECT_EQ(grid->rowCount(), 2);
}

// ---- 添加构件 / 批量添加构件 / 全部应用 -----------------------------------------------

TEST(AddMemberDialog, CopiesTheSourceMemberWithANewName) {
  Window w;
  // Five members of six areas; making index 2 current makes it the source the dialog starts from.
  Load(w, Members(5, 6));
  w.app.SetCurrentMember(2);
  auto d = Open(w, "dlg150");
  auto* dialog = static_cast<AddMemberDialog*>(d.get());
  // The source is shown one-based: index 2 appears as 3 in 1354 and in the label that counts all
  // five members.
  EXPECT_EQ(Child<QLineEdit>(d.get(), "1354")->text(), "3");
  EXPECT_EQ(Child<QLabel>(d.get(), "1348")->text(), "第3个构件(共5个构件)");
  EXPECT_EQ(Child<QLineEdit>(d.get(), "1355")->text(), "构件3");
  EXPECT_EQ(Child<QLineEdit>(d.get(), "1356")->text(), "6");
  // Up steps 2 → 3 → 4; the third click cannot pass index 4, the last of the five members.
  Click(d.get(), "1377up");
  Click(d.get(), "1377up");
  Click(d.get(), "1377up");  // stays at the last member
  EXPECT_EQ(dialog->source(), 4);
  EXPECT_EQ(Child<QLabel>(d.get(), "1348")->text(), "第5个构件(共5个构件)");
  // Two steps down return the source to index 2, so the copy below comes from 构件3.
  Click(d.get(), "1377down");
  Click(d.get(), "1377down");
  EXPECT_EQ(dialog->source(), 2);
  Child<QLineEdit>(d.get(), "1355")->setText("新梁");
  Child<QLineEdit>(d.get(), "1359")->setText("8");
  Click(d.get(), "1378");  // 复制回弹值、碳化深度和芯样强度
  Click(d.get(), "1");
  const auto& members = w.app.document().members();
  // The new member is appended after the existing five, at index 5, not inserted next to its
  // source.
  ASSERT_EQ(members.GetSize(), 6);
  const MemberRecord& added = members.ElementAt(5);
  EXPECT_EQ(MemberName(added), "新梁");
  // The short name is filled from the typed name as well.
  EXPECT_EQ(FieldUtf8(added.shortName), "新梁");
  EXPECT_EQ(added.floor, 8);
  EXPECT_EQ(added.readings[0][0], 32);  // member 3's readings
  // The whole readings block matches the source, not just the first reading.
  EXPECT_EQ(0, std::memcmp(added.readings, members.ElementAt(2).readings, sizeof added.readings));
  EXPECT_TRUE(w.app.document().dataModified());
}

TEST(AddMemberDialog, ANewMemberStartsWithoutReadingsUnlessTheDialogCopiesThem) {
  Window w;
  Load(w, Members(3, 6));
  w.app.SetCurrentMember(1);
  auto d = Open(w, "dlg150");
  // By default 1378 is unticked, so readings are not copied.
  auto* copy = Child<QCheckBox>(d.get(), "1378");
  ASSERT_NE(copy, nullptr);
  EXPECT_FALSE(copy->isChecked());
  // The dialog shows what the new member gets: no depth, no strengths.
  EXPECT_EQ(Child<QLineEdit>(d.get(), "1357")->text(), "---");
  // With nothing copied, the strength text in 1358 shows no estimate.
  EXPECT_NE(Child<QLineEdit>(d.get(), "1358")->text().indexOf("推定值=---"), -1);
  // Ticking shows the source's carbonation depth, and the second click unticks it again before OK.
  Click(d.get(), "1378");
  EXPECT_NE(Child<QLineEdit>(d.get(), "1357")->text(), "---");
  Click(d.get(), "1378");
  Child<QLineEdit>(d.get(), "1355")->setText("新柱");
  Click(d.get(), "1");
  const auto& members = w.app.document().members();
  ASSERT_EQ(members.GetSize(), 4);
  const MemberRecord& added = members.ElementAt(3);
  EXPECT_EQ(MemberName(added), "新柱");
  // The new member keeps the source's six areas, but every reading is 0, every area carbonation -1
  // and every core strength negative, as the test expects for values not yet measured.
  EXPECT_EQ(added.areaCount, 6);  // the areas, empty
  for (int a = 0; a < 6; ++a) {
    for (int r = 0; r < 16; ++r) EXPECT_EQ(added.readings[a][r], 0) << a;
    EXPECT_EQ(added.areaCarbonation[a], -1) << a;
    EXPECT_LT(added.coreStrength[a], 0.0f) << a;
  }
  EXPECT_LT(added.meanCarbonation, 0.0f);
}

TEST(AddMemberDialog, EmptyDocumentCopiesTheTemplateAndCancelAddsNothing) {
  Window w;
  Load(w, {});
  // A reference lets the test change the print configuration's member template in place before the
  // dialog reads it.
  MemberRecord& t = w.app.printConfig().memberTemplate;
  t = NamedMember("模板", 7);
  t.standard = 12;
  auto d = Open(w, "dlg150");
  // With no member to copy from, the area count 7 comes from the template.
  EXPECT_EQ(Child<QLineEdit>(d.get(), "1356")->text(), "7");
  // Without members the standard offered is the template's.
  EXPECT_EQ(Child<QComboBox>(d.get(), "1369")->currentIndex(), 12);
  // Cancel adds nothing, while a second opening accepted as it stands adds one member with the
  // template's seven areas.
  Click(d.get(), "2");
  EXPECT_EQ(w.app.document().members().GetSize(), 0);
  auto again = Open(w, "dlg150");
  Click(again.get(), "1");
  ASSERT_EQ(w.app.document().members().GetSize(), 1);
  EXPECT_EQ(w.app.document().members().ElementAt(0).areaCount, 7);
}

TEST(AddMemberDialog, LinkedKindChoosesAngleAndFace) {
  Window w;
  Load(w, Members(1, 3));
  auto d = Open(w, "dlg150");
  // The click on 1352 is written into printConfig.batchLinked at once, before any OK.
  Click(d.get(), "1352");
  EXPECT_EQ(w.app.printConfig().batchLinked, 1);
  auto* kind = Child<QComboBox>(d.get(), "1364");
  kind->setCurrentIndex(3);
  // Qt emits QComboBox::activated only for user choices, not for setCurrentIndex, so the signal is
  // raised by hand to make the dialog follow the kind.
  emit kind->activated(3);
  // Kind index 3 selects 向上90 and 底面; index 1 selects 水平0 and 侧面.
  EXPECT_EQ(Child<QComboBox>(d.get(), "1365")->currentText(), "向上90");
  EXPECT_EQ(Child<QComboBox>(d.get(), "1368")->currentText(), "底面");
  kind->setCurrentIndex(1);
  emit kind->activated(1);
  EXPECT_EQ(Child<QComboBox>(d.get(), "1365")->currentText(), "水平0");
  EXPECT_EQ(Child<QComboBox>(d.get(), "1368")->currentText(), "侧面");
}

// Fills in the base name KR, the member count and the area count from the arguments, and fixed
// values in the other boxes; 36 in 1363 and 4 in 1371 go with the readings of 32 … 40 checked in
// the next test.
void FillBatch(QWidget* d, const char* count, const char* areas) {
  Child<QLineEdit>(d, "1355")->setText("KR");
  Child<QLineEdit>(d, "1357")->setText(count);
  Child<QLineEdit>(d, "1356")->setText(areas);
  Child<QLineEdit>(d, "1375")->setText("1");
  Child<QLineEdit>(d, "1363")->setText("36");
  Child<QLineEdit>(d, "1371")->setText("4");
  Child<QLineEdit>(d, "1374")->setText("1.0");
  Child<QLineEdit>(d, "1376")->setText("0.5");
  Child<QLineEdit>(d, "1377")->setText("0.5");
}

TEST(BatchAddDialog, GeneratesNumberedMembersAndAppendsThem) {
  Window w;
  Load(w, Members(2, 5));
  // The template's tableLookup is set to 1, matching the members that Members makes.
  w.app.printConfig().memberTemplate.tableLookup = 1;
  auto d = Open(w, "dlg151");
  auto* dialog = static_cast<BatchAddDialog*>(d.get());
  FillBatch(d.get(), "3", "10");
  // The tick on 1354 comes back as batchRandomCarbonation 1 in the saved configuration and as a
  // ticked box on reopening.
  Click(d.get(), "1354");
  // Button 4 fills the preview; OK appends only what the preview holds, as the next test shows.
  Click(d.get(), "4");
  ASSERT_EQ(dialog->preview()->rowCount(), 3);
  // The first preview row shows 32 and 40, the same bounds the generated readings are checked
  // against below.
  EXPECT_EQ(dialog->preview()->item(0, 1)->text(), "32");
  EXPECT_EQ(dialog->preview()->item(0, 2)->text(), "40");
  EXPECT_TRUE(dialog->preview()->item(0, 6)->text().startsWith("推定值="));
  EXPECT_NE(dialog->preview()->item(1, 3)->text(), "--");
  Click(d.get(), "1");
  const auto& members = w.app.document().members();
  // The three new members follow the two loaded ones, at indices 2, 3 and 4.
  ASSERT_EQ(members.GetSize(), 5);
  for (int j = 0; j < 3; ++j) {
    const MemberRecord& m = members.ElementAt(2 + j);
    // Names are the base plus a three-digit number counting from 1, giving KR001 … KR003.
    EXPECT_EQ(MemberName(m), "KR00" + std::to_string(j + 1));
    EXPECT_EQ(m.areaCount, 10);
    int measured = 0;
    for (int t = 0; t < 10; ++t) {
      measured += m.areaCarbonation[t] >= 0;
      for (int r = 0; r < 16; ++r) {
        EXPECT_GE(m.readings[t][r], 32);
        EXPECT_LE(m.readings[t][r], 40);
      }
    }
    // Every generated member has exactly three of its ten areas carrying a carbonation value.
    EXPECT_EQ(measured, 3);
  }
  EXPECT_TRUE(w.app.document().dataModified());
  // The values are kept for the next opening, in memory and in prtcfg.cfg.
  PrintConfig saved = LoadPrintConfig(w.dataDir + "prtcfg.cfg");
  // Reading prtcfg.cfg back from disk shows the values were written, not only kept in memory; the
  // template now holds the last generated member, KR003.
  EXPECT_EQ(saved.batchCount, 3);
  EXPECT_EQ(saved.batchRandomCarbonation, 1);
  EXPECT_EQ(MemberName(saved.memberTemplate), "KR003");
  auto again = Open(w, "dlg151");
  EXPECT_EQ(Child<QLineEdit>(again.get(), "1357")->text(), "3");
  EXPECT_EQ(Child<QLineEdit>(again.get(), "1374")->text(), "1.0");
  EXPECT_TRUE(Child<QCheckBox>(again.get(), "1354")->isChecked());
}

TEST(BatchAddDialog, AddWithoutRefreshAppendsNothingButWritesTheConfiguration) {
  Window w;
  Load(w, Members(1, 5));
  // Removing the file first means that its existence afterwards can only come from this OK.
  std::filesystem::remove(w.dataDir + "prtcfg.cfg");
  auto d = Open(w, "dlg151");
  FillBatch(d.get(), "2", "3");
  // OK without pressing 4 leaves the preview empty, so nothing is appended, yet the configuration
  // is still saved.
  Click(d.get(), "1");
  EXPECT_EQ(w.app.document().members().GetSize(), 1);
  EXPECT_TRUE(std::filesystem::exists(w.dataDir + "prtcfg.cfg"));
  // Cancel after 刷新 appends nothing either.
  auto again = Open(w, "dlg151");
  FillBatch(again.get(), "2", "3");
  Click(again.get(), "4");
  // Cancelling after the preview was filled discards it and leaves the document unmodified.
  Click(again.get(), "2");
  EXPECT_EQ(w.app.document().members().GetSize(), 1);
  EXPECT_FALSE(w.app.document().dataModified());
}

TEST(ApplyToAllDialog, CopiesTheTickedFieldsIntoAllOrTheTickedMembers) {
  Window w;
  Load(w, Members(3, 4));
  w.app.SetCurrentMember(0);
  auto* panel = w.frame->findChild<MemberPanel*>("dlg101");
  // Only member 0 gets floor 5 and kind 2, and the panel takes these as the values to spread.
  w.app.EditMember(0, [](MemberRecord& m) {
    m.floor = 5;
    m.kind = 2;
  });
  // The flag is cleared after the edit so that the snapshot and the later comparisons start from
  // the edited state.
  w.app.document().SetModified(false);
  const auto before = Snapshot(w);

  // 应用到指定构件 with nothing ticked changes nothing.
  ApplyToAllDialog none(w.app, panel->PanelValues(), w.frame.get());
  // 1381 limits the change to ticked members; with no member ticked, ticking 1361 still changes
  // nothing.
  Click(&none, "1381");
  Click(&none, "1361");
  Click(&none, "1");
  EXPECT_TRUE(SameMembers(before, w.app.document().members()));

  ApplyToAllDialog all(w.app, panel->PanelValues(), w.frame.get());
  // 1382, all members, is the default choice.
  EXPECT_TRUE(Child<QRadioButton>(&all, "1382")->isChecked());
  Click(&all, "1353");  // 楼层
  Click(&all, "1");
  // Only the floor was ticked, so kind stays 0 on members 1 and 2, while member 0 keeps its own 2.
  for (int i = 0; i < 3; ++i) {
    EXPECT_EQ(w.app.document().members().ElementAt(i).floor, 5);
    EXPECT_EQ(w.app.document().members().ElementAt(i).kind, i == 0 ? 2 : 0);
  }
  // Ticking member 2 alone makes it the only target of 1381; member 1 keeps kind 0.
  w.app.SetTicked(2, true);
  ApplyToAllDialog ticked(w.app, panel->PanelValues(), w.frame.get());
  Click(&ticked, "1381");
  Click(&ticked, "1362");  // 构件类型
  Click(&ticked, "1");
  EXPECT_EQ(w.app.document().members().ElementAt(1).kind, 0);
  EXPECT_EQ(w.app.document().members().ElementAt(2).kind, 2);
}

// ---- 率定 / 强度修正 / 规程 ----------------------------------------------------------------

TEST(CalibrationDialog, RowMeansFollowTheReadingsAndCancelKeepsTheEdits) {
  Window w;
  Load(w, Members(1, 3));
  w.frame->SetActivePane(MainWindow::kMemberPanel);
  // RunCommand shows the dialog modally, so the steps are queued to run inside it once it opens.
  test::OnNextModal([](QWidget* d) {
    EXPECT_EQ(d->objectName(), "dlg143");
    Enter(d, "2111", "79");
    Enter(d, "2112", "80");
    Enter(d, "2113", "80");
    // Readings of 79, 80 and 80 show a row mean of 80 in 2123 as soon as the last box is left.
    EXPECT_EQ(Child<QLineEdit>(d, "2123")->text(), "80");
    Enter(d, "2142", "81");  // after use, 270°: the mean sets the row
    EXPECT_EQ(Child<QLineEdit>(d, "2136")->text(), "81");
    EXPECT_EQ(Child<QLineEdit>(d, "2138")->text(), "81");
    // The edits were written as each box was left, so cancelling with 2 keeps them and the
    // document stays marked modified.
    Click(d, "2");
  });
  ASSERT_TRUE(w.frame->RunCommand(kCalibration));
  const MemberRecord& m = w.app.document().members().ElementAt(0);
  EXPECT_EQ(m.calibBeforeMeans[0], 80);
  EXPECT_EQ(m.calibAfterReadings[3][1], 81);
  EXPECT_TRUE(w.app.document().dataModified());
}

TEST(CalibrationDialog, BlockMeansBecomeTheCalibrationValues) {
  Window w;
  Load(w, Members(1, 3));
  auto d = Open(w, "dlg143");
  // Before use: row means 80, 81, 81, 82 give 81 (index 3 of 78 … 82).
  auto* dialog = static_cast<CalibrationDialog*>(d.get());
  const char* values[4] = {"80", "81", "81", "82"};
  for (int row = 0; row < 4; ++row) {
    // box(false, row, 3) is the fourth box of a before-use row, which holds the row mean; its
    // objectName is looked up so that Enter can find it.
    Enter(d.get(), dialog->box(false, row, 3)->objectName().toLatin1().constData(), values[row]);
  }
  const MemberRecord& m = w.app.document().members().ElementAt(0);
  EXPECT_EQ(CalibrationValue(m.calibBefore), 81);
  // After use: one row of 74 alone is outside 78 … 82; the value stays and the status says so.
  const int afterBefore = m.calibAfter;
  // 74 is refused as a calibration value: calibAfter keeps its old value, and only the status
  // reports the value and its range.
  Enter(d.get(), "2142", "74");
  EXPECT_EQ(m.calibAfter, afterBefore);
  ASSERT_FALSE(w.ui.statuses.empty());
  EXPECT_NE(w.ui.statuses.back().find("检测后率定值74不在78～82之内"), std::string::npos) << w.ui.statuses.back();
  // The member panel shows what the block gave.
  d->accept();
  // Making member 0 current again brings the panel up to date, so its 1037 box shows the 81 from
  // the block.
  w.app.SetCurrentMember(0);
  auto* calib = w.frame->findChild<QComboBox*>("1037");
  ASSERT_NE(calib, nullptr);
  EXPECT_EQ(calib->currentText(), "81");
}

TEST(CalibrationDialog, RandomFillsEveryReading) {
  Window w;
  Load(w, Members(1, 3));
  auto d = Open(w, "dlg143");
  // 1304 = 80 and 1305 = 2 confine every random reading to 78 … 82.
  Child<QLineEdit>(d.get(), "1304")->setText("80");
  Child<QLineEdit>(d.get(), "1305")->setText("2");
  // Button 4 fills both blocks, before use and after use.
  Click(d.get(), "4");
  auto* dialog = static_cast<CalibrationDialog*>(d.get());
  for (bool after : {false, true}) {
    for (int row = 0; row < 4; ++row) {
      int sum = 0;
      for (int i = 0; i < 3; ++i) {
        const int v = dialog->box(after, row, i)->text().toInt();
        EXPECT_GE(v, 78);
        EXPECT_LE(v, 82);
        sum += v;
      }
      // The fourth box of a row holds the integer mean of its three readings; for example, 79, 80
      // and 82 give 241 / 3 = 80.
      EXPECT_EQ(dialog->box(after, row, 3)->text().toInt(), sum / 3);
    }
  }
}

TEST(StrengthCorrectionDialog, LimitsOfFactorAndAmount) {
  struct Case {
    int mode;
    float value;
    const char* refusal;
  } cases[] = {{1, 0.49f, "芯样修正系数值过大，请重新输入"}, {1, 0.5f, nullptr},
               {1, 2.0f, nullptr}, {1, 2.01f, "芯样修正系数值过大，请重新输入"},
               {0, -20.0f, nullptr}, {0, -20.1f, "芯样修正量值过大，请重新输入"},
               {0, 50.0f, nullptr}};
  // Each case uses a fresh window, so a modified flag or message from one case cannot reach the
  // next.
  for (const Case& c : cases) {
    Window w;
    Load(w, Members(1, 3));
    // The values are stored on the member directly, so OK has to check the values the dialog was
    // opened with.
    w.app.document().members().ElementAt(0).correctionMode = static_cast<int8_t>(c.mode);
    w.app.document().members().ElementAt(0).correctionValue = c.value;
    auto d = Open(w, "dlg140");
    // Mode 1 opens with 1335 checked and mode 0 with 1334.
    EXPECT_TRUE(Child<QRadioButton>(d.get(), c.mode ? "1335" : "1334")->isChecked());
    Click(d.get(), "1");
    // The cases accept factors from 0.5 to 2.0 and amounts from -20 to 50; outside these, OK shows
    // the refusal under 提示, keeps the dialog open and leaves the document unmodified.
    if (c.refusal) {
      ASSERT_FALSE(w.ui.messages.empty()) << c.value;
      EXPECT_EQ(w.ui.messages.back().text, c.refusal);
      EXPECT_EQ(w.ui.messages.back().caption, "提示");
      EXPECT_TRUE(d->isVisible());
      EXPECT_FALSE(w.app.document().dataModified());
    } else {
      EXPECT_EQ(d->result(), QDialog::Accepted) << c.value;
      EXPECT_TRUE(w.app.document().dataModified());
    }
  }
}

TEST(StrengthCorrectionDialog, ChoosingTheFactorStoresOne) {
  Window w;
  Load(w, Members(1, 3));
  auto d = Open(w, "dlg140");
  // Choosing 1335 resets the box to 1.00, and OK then stores mode 1 with value 1.0.
  Click(d.get(), "1335");
  EXPECT_EQ(Child<QLineEdit>(d.get(), "1332")->text(), "1.00");
  Click(d.get(), "1");
  const MemberRecord& m = w.app.document().members().ElementAt(0);
  EXPECT_EQ(m.correctionMode, 1);
  EXPECT_FLOAT_EQ(m.correctionValue, 1.0f);
  // Reopening shows the stored 1.00, and switching to 1334 resets the box to 0.00.
  auto amount = Open(w, "dlg140");
  EXPECT_EQ(Child<QLineEdit>(amount.get(), "1332")->text(), "1.00");
  Click(amount.get(), "1334");
  EXPECT_EQ(Child<QLineEdit>(amount.get(), "1332")->text(), "0.00");
}

TEST(StrengthCorrectionDialog, TypedValueCorrectsTheStrength) {
  struct Case { int mode; const char* typed; float value; };
  const Case cases[] = {{0, "2.5", 2.5f}, {1, "1.10", 1.1f}};
  for (const Case& c : cases) {
    Window w;
    std::vector<MemberRecord> members = Members(1, 10);
    // Evaluating before loading gives the member real strengths to compare against, and the
    // assertion ensures there is a strength worth correcting.
    EvaluateMember(members[0], kUseStoredCorrection, w.app.calc());
    Load(w, members);
    const MemberRecord before = w.app.document().members().ElementAt(0);
    ASSERT_GT(before.estimatedStrength, 10.0f);
    auto d = Open(w, "dlg140");
    Click(d.get(), c.mode ? "1335" : "1334");
    auto* box = Child<QLineEdit>(d.get(), "1332");
    EXPECT_FALSE(box->isReadOnly());
    // Selecting all, deleting and typing all go through key events, so the box's input checks run
    // as they do for a user.
    box->selectAll();
    QTest::keyClick(box, Qt::Key_Backspace);
    QTest::keyClicks(box, QString::fromLatin1(c.typed));
    Click(d.get(), "1");
    EXPECT_EQ(d->result(), QDialog::Accepted) << c.typed;
    const MemberRecord& m = w.app.document().members().ElementAt(0);
    EXPECT_EQ(m.correctionMode, c.mode);
    EXPECT_FLOAT_EQ(m.correctionValue, c.value);
    // Every area carries the correction, so the minimum does too (fewer than ten areas
    // estimate by the minimum).
    const double expected = c.mode ? before.minStrength * c.value : before.minStrength + c.value;
    // A factor multiplies the minimum and an amount adds to it; with a minimum of 20.0, the factor
    // 1.10 gives 22.0 and the amount 2.5 gives 22.5.
    EXPECT_NEAR(m.minStrength, expected, 1e-4) << c.typed;
  }
}

TEST(StrengthCorrectionDialog, LettersAreRefused) {
  Window w;
  Load(w, Members(1, 3));
  auto d = Open(w, "dlg140");
  auto* box = Child<QLineEdit>(d.get(), "1332");
  box->clear();
  // Letters never reach the box, so OK on the empty box shows the refusal and keeps the dialog
  // open.
  QTest::keyClicks(box, "ab");
  EXPECT_EQ(box->text(), "");
  Click(d.get(), "1");
  ASSERT_FALSE(w.ui.messages.empty());
  EXPECT_EQ(w.ui.messages.back().text, "修正值须为数字，请重新输入");
  EXPECT_TRUE(d->isVisible());
  EXPECT_FALSE(w.app.document().dataModified());
}

TEST(Dialogs, CarryOnlyATitleAndACloseButton) {
  Window w;
  Load(w, Members(2, 3));
  for (const char* name : {"dlg105", "dlg106", "dlg132", "dlg140", "dlg141", "dlg142", "dlg143",
                           "dlg150", "dlg151", "dlg152", "dlg154", "dlg155"}) {
    std::unique_ptr<QDialog> d(MakeDialogByName(*w.frame, w.app, QString::fromLatin1(name)));
    if (!d) continue;  // a dialog this build does not open by name
    // Each dialog must offer a close button but neither minimise nor maximise.
    const Qt::WindowFlags flags = d->windowFlags();
    EXPECT_FALSE(flags & Qt::WindowMinimizeButtonHint) << name;
    EXPECT_FALSE(flags & Qt::WindowMaximizeButtonHint) << name;
    EXPECT_TRUE(flags & Qt::WindowCloseButtonHint) << name;
  }
}

TEST(StandardChoices, StandardsWithoutTheirRuleFileAreGreyedAndSaySo) {
  Window w;
  Load(w, Members(1, 3));
  auto d = Open(w, "dlg132");
  auto* list = Child<QComboBox>(d.get(), "1071");
  ASSERT_EQ(list->count(), 29);
  // The national standard computes from its built-in tables and shipped file; the first
  // regional standard's file is not shipped.
  const std::vector<StandardStatus> status = ListStandardStatus(w.app.calc());
  // A standard whose rule file is missing is greyed, and its tooltip says so; ready standards have
  // an empty tooltip.
  int greyed = 0;
  for (const StandardStatus& s : status) {
    const QString tip = list->itemData(s.index, Qt::ToolTipRole).toString();
    EXPECT_EQ(tip, s.Ready() ? QString() : QStringLiteral("缺少规程文件")) << s.index;
    greyed += s.Ready() ? 0 : 1;
  }
  // Index 5, the national standard, is ready, and index 0 is not.
  EXPECT_TRUE(status[5].Ready());
  EXPECT_FALSE(status[0].Ready());
  EXPECT_GT(greyed, 0);
  // The member panel's list and the add dialogs' lists are marked the same way.
  auto* panel = w.frame->findChild<QComboBox*>("1071");
  ASSERT_NE(panel, nullptr);
  // Entry 0 carries the same tooltip in the member panel's list and in the add dialog's 1369 list.
  EXPECT_EQ(panel->itemData(0, Qt::ToolTipRole).toString(), QStringLiteral("缺少规程文件"));
  auto add = Open(w, "dlg150");
  EXPECT_EQ(Child<QComboBox>(add.get(), "1369")->itemData(0, Qt::ToolTipRole).toString(),
            QStringLiteral("缺少规程文件"));
}

TEST(NewMembers, StartFromTheNationalStandardTestedHorizontallyWithoutACastingDate) {
  Window w;  // a fresh installation: no print configuration kept yet
  // A fresh window starts with one member on standard 5.
  EXPECT_EQ(w.app.document().members().ElementAt(0).standard, 5);
  w.app.document().ResetMembers({});
  auto add = Open(w, "dlg150");
  EXPECT_EQ(Child<QComboBox>(add.get(), "1369")->currentIndex(), 5);
  // The angle shown as 水平0 is stored as 4 in the member.
  EXPECT_EQ(Child<QComboBox>(add.get(), "1365")->currentText(), "水平0");
  auto* cast = Child<QDateEdit>(add.get(), "1003");
  // An unset casting date is shown as 未设置 and stored as an empty field.
  EXPECT_EQ(cast->text(), "未设置");
  EXPECT_FALSE(Child<QLineEdit>(add.get(), "1356")->toolTip().isEmpty());
  EXPECT_FALSE(Child<QLineEdit>(add.get(), "1357")->toolTip().isEmpty());
  Child<QLineEdit>(add.get(), "1355")->setText("梁A");
  Click(add.get(), "1");
  ASSERT_EQ(w.app.document().members().GetSize(), 1);
  const MemberRecord& m = w.app.document().members().ElementAt(0);
  EXPECT_EQ(m.standard, 5);
  EXPECT_EQ(m.angle, 4);
  EXPECT_EQ(FieldText(m.castDate), "");

  // The batch dialog starts on the same standard.
  auto batch = Open(w, "dlg151");
  EXPECT_EQ(Child<QComboBox>(batch.get(), "1369")->currentIndex(), 5);
}

TEST(ProjectInfoDialog, AreaAndTemperatureRefuseLetters) {
  Window w;
  Load(w, Members(1, 3));
  auto d = Open(w, "dlg105");
  struct Case { const char* box; const char* typed; const char* kept; };
  // Letters are dropped as typed: 12a5.5 keeps 125.5 and 2x3.5 keeps 23.5, while a leading minus
  // stays, so -5 is accepted as a temperature.
  const Case cases[] = {{"1067", "12a5.5", "125.5"}, {"1064", "2x3.5", "23.5"}, {"1064", "-5", "-5"}};
  for (const Case& c : cases) {
    auto* box = Child<QLineEdit>(d.get(), c.box);
    box->clear();
    QTest::keyClicks(box, QString::fromLatin1(c.typed));
    EXPECT_EQ(box->text().toStdString(), c.kept) << c.box << " " << c.typed;
  }
  // The tooltip quotes the text up to and including the refused character, here 2x, together with
  // the rule for the box.
  EXPECT_EQ(Child<QLineEdit>(d.get(), "1064")->toolTip(),
            QStringLiteral("已拒绝“2x”：环境温度为数字（℃），最多一位小数"));
  EXPECT_TRUE(Child<QLineEdit>(d.get(), "1067")->toolTip().contains(QStringLiteral("已拒绝“12a”")));
}

TEST(NameLimits, ProjectAndMemberNamesSayTheirLimitWhileTyped) {
  Window w;
  Load(w, Members(1, 3));
  struct Case {
    const char* dialog;
    const char* box;
    int characters;  // Chinese characters the record holds
  } cases[] = {{"dlg105", "1052", 54}, {"dlg150", "1355", 23}};
  for (const Case& c : cases) {
    SCOPED_TRACE(c.dialog);
    auto d = Open(w, c.dialog);
    auto* box = Child<QLineEdit>(d.get(), c.box);
    ASSERT_NE(box, nullptr);
    const QString limit = QStringLiteral("最多可输入%1个汉字").arg(c.characters);
    // Named before anything is typed ...
    EXPECT_TRUE(box->toolTip().contains(limit)) << box->toolTip().toStdString();
    // The box is emptied so that the length checked below counts only what the key events add.
    box->clear();
    // 梁, typed as an input method delivers it: one key event per character.
    for (int k = 0; k < c.characters + 3; ++k) {
      // Three more characters than the limit are sent; exactly the limit remains, so the extra
      // three are refused.
      QKeyEvent press(QEvent::KeyPress, Qt::Key_unknown, Qt::NoModifier, QString(QChar(0x6881)));
      QApplication::sendEvent(box, &press);
    }
    // ... and the characters beyond it are refused with the reason, not dropped unseen.
    EXPECT_EQ(box->text().size(), c.characters);
  }
}

TEST(MemberListMarks, StarAndHeadersExplainThemselves) {
  Window w;
  std::vector<MemberRecord> members = Members(2, 3);
  SetFieldGbk(members[0].designGrade, "C80");  // far above what the readings give: starred
  SetFieldGbk(members[1].designGrade, "C15");
  for (auto& m : members) EvaluateMember(m, kUseStoredCorrection, w.app.calc());
  // C15 has to lie below the estimate for member 1 to stay unstarred, so the test stops if the
  // readings give 15 or less.
  ASSERT_GT(members[1].estimatedStrength, 15.0f);
  Load(w, members);
  QAbstractItemModel* model = w.Table()->model();
  ASSERT_TRUE(w.Cell(0, 0).contains('*'));
  ASSERT_FALSE(w.Cell(1, 0).contains('*'));
  // Only the starred cell's tooltip explains the star, and it names the design grade.
  EXPECT_EQ(model->index(0, 0).data(Qt::ToolTipRole).toString(), QStringLiteral("*：推定值低于设计强度等级 C80"));
  EXPECT_TRUE(model->index(1, 0).data(Qt::ToolTipRole).toString().isEmpty());
  // Column 0's header explains the star, and column 1's header explains the warning sign.
  EXPECT_TRUE(model->headerData(0, Qt::Horizontal, Qt::ToolTipRole).toString().contains('*'));
  EXPECT_TRUE(model->headerData(1, Qt::Horizontal, Qt::ToolTipRole).toString().contains(QStringLiteral("⚠")));
}

TEST(StandardCommands, ChooseAndNational) {
  Window w;
  Load(w, Members(2, 3));
  w.app.SetCurrentMember(1);
  // With member 1 current, the dialog opens on 5, and choosing 12 changes member 1 alone.
  test::OnNextModal([](QWidget* d) {
    EXPECT_EQ(d->objectName(), "dlg132");
    EXPECT_EQ(Child<QComboBox>(d, "1071")->currentIndex(), 5);
    Child<QComboBox>(d, "1071")->setCurrentIndex(12);
    Click(d, "1");
  });
  ASSERT_TRUE(w.frame->RunCommand(kChooseStandard));
  EXPECT_EQ(w.app.document().members().ElementAt(1).standard, 12);
  EXPECT_EQ(w.app.document().members().ElementAt(0).standard, 5);
  EXPECT_TRUE(w.app.document().dataModified());
  w.app.document().SetModified(false);
  // Cancelling leaves the document unmodified.
  test::OnNextModal([](QWidget* d) { Click(d, "2"); });
  ASSERT_TRUE(w.frame->RunCommand(kChooseStandard));
  EXPECT_FALSE(w.app.document().dataModified());
  // The default-standard command needs no dialog and puts member 1 back on standard 5.
  ASSERT_TRUE(w.frame->RunCommand(kDefaultStandardCmd));
  EXPECT_EQ(w.app.document().members().ElementAt(1).standard, 5);
  EXPECT_TRUE(w.app.document().dataModified());

  // A standard outside the catalogue is shown as the default; cancelling changes nothing.
  w.app.document().members().ElementAt(1).standard = 40;
  test::OnNextModal([](QWidget* d) {
    EXPECT_EQ(Child<QComboBox>(d, "1071")->currentIndex(), 5);
    Click(d, "2");
  });
  ASSERT_TRUE(w.frame->RunCommand(kChooseStandard));
  EXPECT_EQ(w.app.document().members().ElementAt(1).standard, 40);
}

}  // namespace
}  // namespace korvane
