// The 规程管理 dialog driven offscreen by objectName: status table, tables and chart of a
// file, import of a folder, a rule file generated from a curve.
#include <gtest/gtest.h>

#include <QApplication>
#include <QChart>
#include <QComboBox>
#include <QHeaderView>
#include <QTimer>
#include <QChartView>
#include <QLabel>
#include <QLineEdit>
#include <QLineSeries>
#include <QListWidget>
#include <QPushButton>
#include <QTableWidget>
#include <QTreeWidget>
#include <filesystem>
#include <set>

#include "calc/rule_file_reader.h"
#include "calc/rule_table_csv.h"
#include "support/test_support.h"
#include "ui/dialogs/rule_file_build_dialog.h"
#include "ui/dialogs/standards_manager_dialog.h"

namespace korvane {
namespace {

using test::TempDir;

// These are the rule files built with the program. The tests copy them into temporary folders, so
// the dialog works on copies.
const std::string kBuiltInfo = std::string(KORVANE_BIN_DIR) + "/Info/";

class StandardsManagerTest : public ::testing::Test {
 protected:
  // The app folder gets the real old national file. The user folder gets 64 bytes of 'k', which
  // cannot be read as a rule file. This gives one present row and one damaged row. Both ctx paths
  // end in a slash, because file names are appended to them directly.
  void SetUp() override {
    std::filesystem::create_directories(app.file("Info"));
    std::filesystem::create_directories(data.file("Info"));
    std::filesystem::copy_file(kBuiltInfo + "全国旧版.CALC", app.file("Info/全国旧版.CALC"));
    test::WriteBytes(data.file("Info/辽宁规程.CALC"), std::vector<char>(64, 'k'));
    ctx.appDir = app.path().string() + "/";
    ctx.dataDir = data.path().string() + "/";
  }
  // The state text of a file row under a standard's row.
  QString StateOf(QTreeWidget* tree, int standard, const QString& file) {
    // Column 6 of a child row holds its relative path and column 7 its state. If the path is not
    // found, a marker string is returned, so the failed comparison prints something readable
    // instead of dereferencing null.
    QTreeWidgetItem* row = tree->topLevelItem(standard);
    for (int i = 0; i < row->childCount(); ++i) {
      if (row->child(i)->text(6) == file) return row->child(i)->text(7);
    }
    return QStringLiteral("<no row>");
  }
  TempDir app, data;
  CalcContext ctx;
  test::RecordingUi ui;
};

// There is one top-level row per standard, 29 in all, whether or not their files exist. Row 5 is
// the national standard: its formula text is shown, the copied old file is present and the new one
// is missing. Row 2 holds the damaged user file, whose state starts with a fixed prefix and
// continues with the reason.
TEST_F(StandardsManagerTest, ShowsEveryStandardAndTheTablesAndCurvesOfAFile) {
  StandardsManagerDialog dialog(ctx, ui);
  dialog.show();
  auto* tree = dialog.findChild<QTreeWidget*>("2151");
  ASSERT_NE(tree, nullptr);
  ASSERT_EQ(tree->topLevelItemCount(), 29);
  EXPECT_EQ(tree->topLevelItem(5)->text(1), QStringLiteral("全国规程"));
  EXPECT_TRUE(tree->topLevelItem(5)->text(3).contains(QStringLiteral("f = 0.034488·R^1.94")));
  EXPECT_EQ(StateOf(tree, 5, "Info/全国旧版.CALC"), QStringLiteral("存在（应用程序文件夹）"));
  EXPECT_EQ(StateOf(tree, 5, "Info/全国新版.CALC"), QStringLiteral("缺少"));
  EXPECT_TRUE(StateOf(tree, 2, "Info/辽宁规程.CALC").startsWith(QStringLiteral("损坏（用户文件夹）：")));
  // The folder label must contain the user data folder's path.
  EXPECT_TRUE(dialog.findChild<QLabel*>("2150")->text().contains(QString::fromStdString(ctx.dataDir)));

  // Selecting the present national file fills the conversion table with 202 rows and 14 columns.
  // Row 51 is R = 30, and its value cells are read-only. The angle table gets 10 columns.
  ASSERT_TRUE(dialog.SelectFile(5, "Info/全国旧版.CALC"));
  auto* t1 = dialog.findChild<QTableWidget*>("2153");
  ASSERT_NE(t1, nullptr);
  EXPECT_EQ(t1->rowCount(), 202);
  EXPECT_EQ(t1->columnCount(), 14);
  EXPECT_EQ(t1->item(51, 0)->text(), QStringLiteral("30"));
  EXPECT_FALSE(t1->item(51, 1)->flags() & Qt::ItemIsEditable);
  EXPECT_EQ(dialog.findChild<QTableWidget*>("2154")->columnCount(), 10);  // angles
  // The chart draws seven series. The first must pass through the table's own value at R = 30,
  // compared within 1e-6.
  QChart* chart = dialog.findChild<QChartView*>("2157")->chart();
  ASSERT_EQ(chart->series().size(), 7);
  auto* d0 = qobject_cast<QLineSeries*>(chart->series()[0]);
  ASSERT_NE(d0, nullptr);
  // R = 30.0 at 0 mm: the national non-pumped table's value.
  bool found = false;
  // Every point of the first series whose x is 30 is compared with column 1 of row 51. found makes
  // the test fail if the series has no point at that x.
  for (const QPointF& p : d0->points()) {
    if (qAbs(p.x() - 30.0) < 1e-9) {
      EXPECT_NEAR(p.y(), t1->item(51, 1)->text().toDouble(), 1e-6);
      found = true;
    }
  }
  EXPECT_TRUE(found);

  // A curve standard without its file still shows its curve.
  ASSERT_TRUE(dialog.SelectFile(25, "Info/安徽规程.CALC"));
  // Row 25 has no file, so the table stays empty. The chart still has seven series, and the first
  // has more than 100 points.
  EXPECT_EQ(dialog.findChild<QTableWidget*>("2153")->rowCount(), 0);
  chart = dialog.findChild<QChartView*>("2157")->chart();
  ASSERT_EQ(chart->series().size(), 7);
  EXPECT_GT(qobject_cast<QLineSeries*>(chart->series()[0])->count(), 100);
  // Each depth has a colour of its own.
  std::set<QRgb> colours;
  // The cast assumes every series is a QLineSeries. Seven distinct RGB values in the set mean that
  // no two depths share a colour.
  for (QAbstractSeries* series : chart->series()) {
    colours.insert(qobject_cast<QLineSeries*>(series)->color().rgb());
  }
  EXPECT_EQ(colours.size(), 7u);
}

TEST_F(StandardsManagerTest, FoldersCanBeWrittenAsTheInstalledOnes) {
  StandardsManagerDialog dialog(ctx, ui);
  // SetFolderText replaces how each folder is written in the label. This lambda gives one path for
  // the app folder and another for anything else. The label must list the user folder first, each
  // with Info/ appended, joined by an arrow.
  dialog.SetFolderText([this](const std::string& folder) {
    return folder == ctx.appDir ? std::string("/usr/share/korvane/") : std::string("~/.config/korvane/");
  });
  const QString line = dialog.findChild<QLabel*>("2150")->text();
  EXPECT_EQ(line, QStringLiteral("规程文件的查找顺序：~/.config/korvane/Info/ → /usr/share/korvane/Info/"));
}

TEST_F(StandardsManagerTest, ImportListsEachFileAndRefreshesTheTable) {
  TempDir src;
  // The source folder holds three files: the new national file, a copy of it named like the old
  // national file (so it differs from the one in use), and an 8-byte file of 'x' that cannot be
  // read.
  std::filesystem::copy_file(kBuiltInfo + "全国新版.CALC", src.file("全国新版.CALC"));
  std::filesystem::copy_file(kBuiltInfo + "全国新版.CALC", src.file("全国旧版.CALC"));  // differs
  test::WriteBytes(src.file("陕西规程.CALC"), std::vector<char>(8, 'x'));
  StandardsManagerDialog dialog(ctx, ui);
  // The queued open result answers the folder picker, and the single queued No declines replacing
  // the differing file.
  ui.openFiles.push_back(src.path().string());
  ui.answers.push_back(MsgAnswer::No);  // keep the different 全国旧版
  int changes = 0;
  // Counting ruleFilesChanged shows that one import emits it once, not once per file.
  QObject::connect(&dialog, &StandardsManagerDialog::ruleFilesChanged, [&] { ++changes; });
  dialog.findChild<QPushButton*>("2159")->click();

  auto* results = dialog.findChild<QListWidget*>("2158");
  // There is one result line per source file. The order is not assumed, so lines are searched by
  // content.
  ASSERT_EQ(results->count(), 3);
  QStringList lines;
  for (int i = 0; i < results->count(); ++i) lines << results->item(i)->text();
  EXPECT_TRUE(lines.contains(QStringLiteral("全国新版.CALC：已导入"))) << lines.join("|").toStdString();
  EXPECT_TRUE(lines.contains(QStringLiteral("全国旧版.CALC：与现有文件不同，未替换")));
  EXPECT_TRUE(lines.filter(QStringLiteral("陕西规程.CALC：损坏：")).size() == 1);
  // The picker must have been opened in folder mode. Only one question is asked, a yes/no about
  // the differing file, so the new file and the unreadable one were handled without asking.
  EXPECT_TRUE(ui.lastOpenOptions.folder);
  ASSERT_EQ(ui.messages.size(), 1u);  // asked once, about 全国旧版 only
  EXPECT_NE(ui.messages[0].text.find("全国旧版.CALC 与正在使用的文件"), std::string::npos);
  EXPECT_EQ(ui.messages[0].buttons, MsgButtons::YesNo);
  EXPECT_EQ(changes, 1);
  auto* tree = dialog.findChild<QTreeWidget*>("2151");
  // After the import the tree is rebuilt. The new national file now shows as present in the user
  // folder, and it exists on disk there.
  EXPECT_EQ(StateOf(tree, 5, "Info/全国新版.CALC"), QStringLiteral("存在（用户文件夹）"));
  EXPECT_TRUE(std::filesystem::exists(data.file("Info/全国新版.CALC")));
}

TEST_F(StandardsManagerTest, StateColumnInViewAndTheSizeIsKept) {
  {
    StandardsManagerDialog dialog(ctx, ui);
    dialog.show();
    // Processing events lets the shown dialog lay out its tree header before the section positions
    // are read.
    QApplication::processEvents();
    auto* tree = dialog.findChild<QTreeWidget*>("2151");
    QHeaderView* header = tree->header();
    // The state column must end inside the viewport and be more than 20 pixels wide.
    EXPECT_LE(header->sectionViewportPosition(7) + header->sectionSize(7), tree->viewport()->width());
    EXPECT_GT(header->sectionSize(7), 20);
    dialog.resize(900, 640);
  }
  StandardsManagerDialog again(ctx, ui);
  // A second dialog built with the same context must open at the size set on the first one before
  // it went out of scope.
  EXPECT_EQ(again.size(), QSize(900, 640));
}

// Clicking the build button is expected to open a modal dialog offering a file for the current
// row. The timer reads the offered file from that dialog's combo box and closes it, so the click
// can return. If no modal widget is active when the timer fires, offered stays empty and the
// comparison fails.
TEST_F(StandardsManagerTest, BuildingDoesNotOfferAFileThatIsThere) {
  StandardsManagerDialog dialog(ctx, ui);
  dialog.show();
  auto* tree = dialog.findChild<QTreeWidget*>("2151");
  struct Case { QTreeWidgetItem* item; const char* offered; };
  // The national row's present file is not offered; a missing file of another row is.
  QTreeWidgetItem* national = tree->topLevelItem(5);
  QTreeWidgetItem* missing = nullptr;
  // The loop leaves missing pointing at the last child of top-level row 0. The case expects that
  // file's path from column 6 to be the one offered.
  for (int i = 0; i < tree->topLevelItem(0)->childCount(); ++i) missing = tree->topLevelItem(0)->child(i);
  ASSERT_NE(missing, nullptr);
  const QString missingName = missing->text(6);
  // For the national row, whose file is present, a different fixed name must be offered instead.
  const Case cases[] = {{national, "Info/专用规程.CALC"}, {missing, nullptr}};
  for (const Case& c : cases) {
    tree->setCurrentItem(c.item);
    QString offered;
    QTimer::singleShot(50, [&offered] {
      QWidget* modal = QApplication::activeModalWidget();
      if (!modal) return;
      offered = modal->findChild<QComboBox*>("2161")->currentData().toString();
      modal->close();
    });
    dialog.findChild<QPushButton*>("2160")->click();
    EXPECT_EQ(offered, c.offered ? QString::fromUtf8(c.offered) : missingName);
  }
}

TEST_F(StandardsManagerTest, BuildWritesACurveFileToTheUserFolder) {
  // The first attempt has a range but none of the three coefficient boxes filled in. Pressing the
  // button must leave an error in the message label and write nothing.
  RuleFileBuildDialog dialog(ctx, ui, "Info/专用规程.CALC");
  dialog.findChild<QLineEdit*>("2167")->setText("20:60");
  dialog.findChild<QPushButton*>("1")->click();
  EXPECT_FALSE(dialog.findChild<QLabel*>("2172")->text().isEmpty());
  EXPECT_FALSE(std::filesystem::exists(data.file("Info/专用规程.CALC")));

  // With the three coefficients and the range 20 to 50 in steps of 0.2, the build succeeds and the
  // dialog is accepted. The file read back from the user folder has lastRow 151, since (50 − 20) /
  // 0.2 = 150 steps.
  dialog.findChild<QLineEdit*>("2163")->setText("0.0250");
  dialog.findChild<QLineEdit*>("2164")->setText("2.0108");
  dialog.findChild<QLineEdit*>("2165")->setText("-0.0358");
  dialog.findChild<QLineEdit*>("2167")->setText("20:50:0.2");
  dialog.findChild<QPushButton*>("1")->click();
  EXPECT_EQ(dialog.result(), QDialog::Accepted);
  auto tables = std::make_unique<RuleTables>();
  ASSERT_TRUE(ReadRuleFile(data.file("Info/专用规程.CALC"), *tables).ok());
  EXPECT_EQ(tables->conversion.lastRow, 151);
  EXPECT_EQ(tables->angle.columns, 10);  // the national angle table came along

  // A second build of the same file asks before replacing it.
  RuleFileBuildDialog again(ctx, ui, "Info/专用规程.CALC");
  // The queued No answers the replace question, so Build returns false and the label says the file
  // was not replaced. ui is shared with the first dialog, so a message count of one also shows the
  // first build asked nothing.
  ui.answers.push_back(MsgAnswer::No);
  EXPECT_FALSE(again.Build());
  EXPECT_EQ(ui.messages.size(), 1u);
  EXPECT_TRUE(again.findChild<QLabel*>("2172")->text().contains(QStringLiteral("未替换")));
}

TEST_F(StandardsManagerTest, BuildTakesAChosenCsvAndRefusesAnOversizedOne) {
  // The conversion table chosen through the button beside its box.
  TempDir csv;
  const std::string table = "R,0\n20,10.0\n21,11.0\n";  // header: depth 0, then R → strength
  test::WriteBytes(csv.file("t1.csv"), table.data(), table.size());
  RuleFileBuildDialog dialog(ctx, ui, "Info/专用规程.CALC");
  // The queued path answers the browse button beside the conversion box. The chosen path lands in
  // the box, and the picker was filtered to csv in both letter cases.
  ui.openFiles.push_back(csv.file("t1.csv"));
  dialog.findChild<QPushButton*>("2175")->click();
  EXPECT_EQ(dialog.findChild<QLineEdit*>("2169")->text().toStdString(), csv.file("t1.csv"));
  EXPECT_EQ(ui.lastOpenOptions.pattern, "*.csv *.CSV");
  ASSERT_TRUE(dialog.Build()) << dialog.findChild<QLabel*>("2172")->text().toStdString();
  auto tables = std::make_unique<RuleTables>();
  ASSERT_TRUE(ReadRuleFile(data.file("Info/专用规程.CALC"), *tables).ok());
  // The CSV has a header and two data rows, R 20 and R 21, so lastRow is 2.
  EXPECT_EQ(tables->conversion.lastRow, 2);

  // A file larger than any table is refused whole, not read in part.
  std::vector<char> huge(kMaxRuleCsvBytes + 10, ' ');
  // The file is 10 bytes over kMaxRuleCsvBytes. Build must refuse it, and the message must mention
  // bytes.
  test::WriteBytes(csv.file("huge.csv"), huge);
  RuleFileBuildDialog second(ctx, ui, "Info/专用规程.CALC");
  second.findChild<QLineEdit*>("2169")->setText(QString::fromStdString(csv.file("huge.csv")));
  EXPECT_FALSE(second.Build());
  EXPECT_TRUE(second.findChild<QLabel*>("2172")->text().contains(QStringLiteral("bytes"))) <<
      second.findChild<QLabel*>("2172")->text().toStdString();
}

}  // namespace
}  // namespace korvane
