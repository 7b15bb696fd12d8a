// The main window as a new user meets it: the first start's size, remembered geometry, Chinese
// standard dialogs, the default button of the save prompts, a file opened at start-up, the
// commands of each pane from any pane, 新建, and the message of a file that cannot be loaded.

#include <gtest/gtest.h>

#include <QAbstractButton>
#include <QCalendarWidget>
#include <QCheckBox>
#include <QFileDialog>
#include <QHeaderView>
#include <QKeyEvent>
#include <QLabel>
#include <QMessageBox>
#include <QPushButton>
#include <QRegularExpression>
#include <QSplitter>
#include <QToolButton>
#include <QTreeView>

#include "app/qt_translations.h"
#include "app/window_geometry.h"
#include "document/document_test_files.h"
#include "model/command_ids.h"
#include "ui/dialogs/qt_ui.h"
#include "ui/grid/grid_columns.h"
#include "ui/grid/readings_grid.h"
#include "ui/panes/batch_panel.h"
#include "window_fixture.h"

namespace korvane {
namespace {

using namespace cmd;
using test::MemberName;
using test::OnNextModal;
using test::ReadBytes;
using test::Window;
using test::WriteDataFile;

TEST(FirstStart, FillsMostOfTheScreenWithTenAreasAndTheWholeList) {
  const QSize size = FirstStartSize(QRect(0, 0, 1600, 1000));
  EXPECT_EQ(size, QSize(1440, 900));
  test::TempDir files;
  std::string path = files.file("ten.KVRA");
  WriteDataFile(path, {"甲", "乙"});
  Window w("\"" + path + "\"");
  w.frame->resize(size);
  QApplication::processEvents();
  auto* grid = w.frame->findChild<ReadingsGrid*>("dlg103")->grid();
  // Ten test areas visible below the header row.
  const int rowsShown = grid->verticalHeader()->visualIndexAt(grid->viewport()->height() - 1);
  EXPECT_TRUE(rowsShown == -1 || rowsShown >= 9) << rowsShown;
  EXPECT_GE(grid->viewport()->height(), 10 * kAreaRowHeight);
  // The member list shows its last column whole.
  QTableView* list = w.Table();
  const int last = list->model()->columnCount() - 1;
  EXPECT_LE(list->columnViewportPosition(last) + list->columnWidth(last), list->viewport()->width());
  // Every header text fits its column.
  for (int c = 0; c <= last; ++c) {
    QString text = list->model()->headerData(c, Qt::Horizontal).toString();
    EXPECT_GE(list->columnWidth(c), list->horizontalHeader()->fontMetrics().horizontalAdvance(text)) << c;
  }
}

TEST(FirstStart, GeometryAndSplittersAreRememberedInTheDataFolder) {
  test::TempDir data;
  const std::string dataDir = data.path().string() + "/";
  QList<int> sizesB;
  QSize size;
  {
    Window w;
    EXPECT_FALSE(RestoreWindowGeometry(*w.frame, dataDir));  // nothing kept yet
    w.frame->resize(1300, 850);
    QApplication::processEvents();
    w.frame->splitterB()->setSizes({520, 700});
    QApplication::processEvents();
    sizesB = w.frame->splitterB()->sizes();
    size = w.frame->size();
    SaveWindowGeometry(*w.frame, dataDir);
  }
  EXPECT_TRUE(std::filesystem::exists(dataDir + "window.ini"));
  Window w;
  ASSERT_TRUE(RestoreWindowGeometry(*w.frame, dataDir));
  QApplication::processEvents();
  EXPECT_EQ(w.frame->size(), size);
  EXPECT_EQ(w.frame->splitterB()->sizes(), sizesB);

  // The close that ends the program keeps the geometry too.
  Window closing;
  closing.frame->close();
  EXPECT_TRUE(std::filesystem::exists(closing.dataDir + "window.ini"));
}

TEST(StandardDialogs, SpeakChinese) {
  ASSERT_TRUE(InstallQtTranslations(*QCoreApplication::instance()));
  QMessageBox box;
  box.setStandardButtons(QMessageBox::Yes | QMessageBox::No | QMessageBox::Cancel);
  for (auto button : {QMessageBox::Yes, QMessageBox::No, QMessageBox::Cancel}) {
    QString text = box.button(button)->text();
    EXPECT_FALSE(text.contains(QRegularExpression("[A-Za-z]{2,}"))) << text.toStdString();
  }
  QFileDialog dialog;
  dialog.setOption(QFileDialog::DontUseNativeDialog, true);
  auto* lookIn = dialog.findChild<QLabel*>("lookInLabel");
  ASSERT_NE(lookIn, nullptr);
  EXPECT_NE(lookIn->text(), "Look in:");
  auto* fileName = dialog.findChild<QLabel*>("fileNameLabel");
  ASSERT_NE(fileName, nullptr);
  EXPECT_NE(fileName->text(), "File &name:");
}

// Under the C locale (the tests run so, as many servers and containers do) month, day and
// column names are Chinese all the same.
TEST(StandardDialogs, CalendarsAndFileListsSpeakChineseWhateverTheSystemLocale) {
  ASSERT_TRUE(InstallQtTranslations(*QCoreApplication::instance()));
  QCalendarWidget calendar;
  calendar.setCurrentPage(2026, 9);
  calendar.show();
  QApplication::processEvents();
  auto* month = calendar.findChild<QToolButton*>(QStringLiteral("qt_calendar_monthbutton"));
  ASSERT_NE(month, nullptr);
  EXPECT_EQ(month->text(), QStringLiteral("九月"));
  // The weekday heading of the first column.
  const QString weekday = calendar.locale().dayName(Qt::Monday, QLocale::ShortFormat);
  EXPECT_FALSE(weekday.contains(QRegularExpression("[A-Za-z]"))) << weekday.toStdString();

  QFileDialog dialog;
  dialog.setOption(QFileDialog::DontUseNativeDialog, true);
  dialog.setViewMode(QFileDialog::Detail);
  auto* tree = dialog.findChild<QTreeView*>(QStringLiteral("treeView"));
  ASSERT_NE(tree, nullptr);
  for (int c = 0; c < tree->model()->columnCount(); ++c) {
    const QString heading = tree->model()->headerData(c, Qt::Horizontal).toString();
    EXPECT_FALSE(heading.contains(QRegularExpression("[A-Za-z]{2,}"))) << heading.toStdString();
  }
  // Dates in the list are written the Chinese way.
  EXPECT_EQ(QLocale().toString(QDate(2026, 9, 10), QLocale::LongFormat), QStringLiteral("2026年9月10日星期四"));
}

TEST(StandardDialogs, FileDialogsStartInTheFolderOfTheCurrentFile) {
  test::TempDir one, two;
  QtUi ui;
  std::string current;
  ui.SetCurrentPathSource([&current] { return current; });
  // No file, nothing chosen yet: the documents folder (or home).
  QString start = ui.StartFolder();
  EXPECT_FALSE(start.isEmpty());
  current = one.file("a.KVRA");
  EXPECT_EQ(ui.StartFolder(), QString::fromStdString(one.path().string()));
  // A folder chosen in a dialog is where the next one starts while no file is open.
  current.clear();
  std::string chosen = two.file("b.KVRA");
  OnNextModal([chosen](QWidget* modal) {
    auto* dialog = qobject_cast<QFileDialog*>(modal);
    ASSERT_NE(dialog, nullptr);
    dialog->selectFile(QString::fromStdString(chosen));
    static_cast<QDialog*>(dialog)->accept();
  });
  auto result = ui.ChooseSaveFile(FileDialogOptions{});
  ASSERT_TRUE(result.has_value());
  EXPECT_EQ(ui.StartFolder(), QString::fromStdString(two.path().string()));
}

TEST(SavePrompt, TheBoxHasYesAsItsDefaultButton) {
  QtUi ui;
  QString defaultText;
  QString yesText;
  OnNextModal([&](QWidget* modal) {
    auto* box = qobject_cast<QMessageBox*>(modal);
    ASSERT_NE(box, nullptr);
    ASSERT_NE(box->defaultButton(), nullptr);
    defaultText = box->defaultButton()->text();
    yesText = box->button(QMessageBox::Yes)->text();
    // Enter, as a reflex.
    QTest::keyClick(box, Qt::Key_Return);
  });
  MsgAnswer answer = ui.ShowMessage("当前数据已修改，是否保存?", "提示", MsgButtons::YesNoCancel,
                                    MsgIcon::Question, MsgAnswer::Yes);
  EXPECT_EQ(answer, MsgAnswer::Yes);
  EXPECT_EQ(defaultText, yesText);
}

TEST(SavePrompt, EnterAtTheClosePromptSavesTheChanges) {
  Window w;
  std::string file = w.dir.file("a.KVRA");
  WriteDataFile(file, {"m0", "m1"});
  w.ui.openFiles.push_back(file);
  w.Cmd(kOpen)->trigger();
  w.app.EditMember(1, [](MemberRecord& m) { m.floor = 9; });
  w.frame->close();  // the scripted port answers with the default button
  ASSERT_FALSE(w.ui.messages.empty());
  EXPECT_EQ(w.ui.messages.back().defaultAnswer, MsgAnswer::Yes);
  EXPECT_EQ(w.ends, std::vector<int>({0}));
  EXPECT_EQ(ReadBytes(file)[3000 + 4044 + 117], 9);
}

TEST(LoadError, TheBoxNamesTheFileBelowTheMessage) {
  QtUi ui;
  QString text, informative;
  OnNextModal([&](QWidget* modal) {
    auto* box = qobject_cast<QMessageBox*>(modal);
    ASSERT_NE(box, nullptr);
    text = box->text();
    informative = box->informativeText();
    box->accept();
  });
  ui.ShowMessageWithDetail("读取文件错误。", "文件：a.txt\n原因：文件太短", "提示", MsgButtons::Ok,
                           MsgIcon::None);
  EXPECT_EQ(text, "读取文件错误。");
  EXPECT_EQ(informative, "文件：a.txt\n原因：文件太短");

  // Through the window: a renamed text file.
  Window w;
  std::string renamed = w.dir.file("说明.KVRA");
  test::WriteBytes(renamed, std::vector<char>(64, 'x'));
  w.ui.openFiles.push_back(renamed);
  w.Cmd(kOpen)->trigger();
  ASSERT_FALSE(w.ui.messages.empty());
  EXPECT_EQ(w.ui.messages.back().text, "读取文件错误。");
  EXPECT_EQ(w.ui.messages.back().detail, "文件：说明.KVRA\n原因：文件头标记不符，不是构件数据文件");
}

TEST(StartupFile, CountsAsOpenedAndTheBatchCommandWorksFromAnyPane) {
  test::TempDir files;
  std::string path = files.file("start.KVRA");
  WriteDataFile(path, {"甲", "乙", "丙"});
  Window w("\"" + path + "\"");
  w.app.SetTicked(0, true);
  w.app.SetTicked(2, true);
  // The member list has the focus; 计算批构件 belongs to the member data panel.
  w.FocusList();
  QAction* batch = w.Cmd(kBatchEvaluate);
  EXPECT_TRUE(batch->isEnabled());
  batch->trigger();
  auto* panel = w.frame->findChild<BatchPanel*>("dlg134");
  EXPECT_TRUE(panel->batchMode());
  EXPECT_GT(panel->values().mean, 0.0);
  EXPECT_NE(panel->findChild<QLineEdit*>("1015")->text(), "0.0");
  EXPECT_TRUE(panel->findChild<QCheckBox*>("1328")->isChecked());
}

TEST(NewDocument, CtrlNAsksToSaveAndStartsAnEmptyProject) {
  Window w;
  std::string file = w.dir.file("n.KVRA");
  WriteDataFile(file, {"m0", "m1", "m2"});
  w.ui.openFiles.push_back(file);
  w.Cmd(kOpen)->trigger();
  w.app.EditMember(0, [](MemberRecord& m) { m.floor = 4; });
  w.ui.answers.push_back(MsgAnswer::Cancel);
  QTest::keyClick(w.frame.get(), Qt::Key_N, Qt::ControlModifier);
  EXPECT_EQ(w.ui.messages.back().text, "文件内容已被修改，是否保存？");
  EXPECT_EQ(w.Rows(), 3);
  w.ui.answers.push_back(MsgAnswer::No);
  QTest::keyClick(w.frame.get(), Qt::Key_N, Qt::ControlModifier);
  ASSERT_EQ(w.Rows(), 1);
  EXPECT_EQ(w.Cell(0, 1), "构件1");
  EXPECT_EQ(w.Title(), "Korvane");
  EXPECT_FALSE(w.frame->isWindowModified());
  EXPECT_EQ(w.app.document().currentPath(), "");
}

TEST(EditorLimits, TheListNameEditorTakesNoMoreThanTheRecordHolds) {
  Window w;
  w.FocusList();
  ASSERT_TRUE(w.ContextCommand(kRenameMember));
  w.NameEditor()->clear();
  test::TypeText(w.NameEditor(), QString(24, QChar(0x6881)));  // 48 bytes, key by key
  EXPECT_EQ(w.NameEditor()->text(), QString(23, QChar(0x6881)));
  QTest::keyClick(w.NameEditor(), Qt::Key_Return);
  EXPECT_EQ(MemberName(w.app.document().members().ElementAt(0)), QString(23, QChar(0x6881)).toStdString());
}

}  // namespace
}  // namespace korvane
