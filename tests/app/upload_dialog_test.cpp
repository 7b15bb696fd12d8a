// The upload dialog in the real main window, with the hammer played by the simulator on a
// pseudo-terminal.

#include <gtest/gtest.h>

#include <QCheckBox>
#include <QHeaderView>
#include <QLineEdit>
#include <QUndoStack>
#include <QLabel>
#include <QProgressBar>
#include <QPushButton>
#include <QTableWidget>
#include <cstdlib>
#include <cstring>
#include <filesystem>
#include <thread>

#include "app/window_fixture.h"
#include "datafile/member_file.h"
#include "model/command_ids.h"
#include "model/edit_history.h"
#include "records/gbk_text.h"
#include "records/name_lists.h"
#include "serial/pseudo_terminal.h"
#include "serial/read_interrupt.h"
#include "upload/hammer_simulator.h"
#include "upload/transmission_encoder.h"
#include "upload/upload_texts.h"

namespace korvane {
namespace {

using namespace std::chrono_literals;
using test::OnNextModal;
using test::Window;

QString Utf8(std::string_view s) { return QString::fromUtf8(s.data(), static_cast<qsizetype>(s.size())); }

std::vector<MemberRecord> HammerMembers(int count = 3) {
  std::vector<MemberRecord> members(static_cast<std::size_t>(count), MakeEmptyMember());
  for (int i = 0; i < count; ++i) {
    MemberRecord& m = members[static_cast<std::size_t>(i)];
    std::string name = "QL00" + std::to_string(i + 1);
    SetFieldGbk(m.name, name);
    m.areaCount = 10;
    m.angle = 4;
    SetFieldGbk(m.testDate, "2024-03-05 10:20:30");
    for (int a = 0; a < 10; ++a) {
      m.areaCarbonation[a] = 4;
      for (int k = 0; k < 16; ++k) m.readings[a][k] = static_cast<std::uint8_t>(32 + (a + k + i) % 9);
    }
  }
  return members;
}

// A hammer on a pseudo-terminal that the scan finds through KORVANE_SERIAL_PORTS.
class SimulatedHammer {
 public:
  SimulatedHammer() {
    auto pty = PseudoTerminal::Create();
    EXPECT_TRUE(pty.ok());
    pty_ = std::move(*pty);
    ::setenv("KORVANE_SERIAL_PORTS", pty_.slavePath().c_str(), 1);
  }
  void Play(std::vector<std::uint8_t> bytes, std::chrono::microseconds byteTime = 1042us) {
    thread_ = std::thread([this, bytes = std::move(bytes), byteTime] {
      HammerSimulation sim;
      sim.bytes = bytes;
      sim.byteTime = byteTime;
      sim.delay = 100ms;
      sim.openTimeout = 20000ms;
      result_ = RunHammerSimulation(pty_, sim, &stop_);
    });
  }
  ~SimulatedHammer() {
    stop_.Trigger();
    if (thread_.joinable()) thread_.join();
    ::unsetenv("KORVANE_SERIAL_PORTS");
  }
  void Join() { thread_.join(); }
  const PseudoTerminal& pty() const { return pty_; }
  const Status& result() const { return result_; }

 private:
  PseudoTerminal pty_;
  ReadInterrupt stop_;
  Status result_;
  std::thread thread_;
};

template <class T>
T* Child(QWidget* dialog, const char* name) {
  return dialog->findChild<T*>(QString::fromLatin1(name));
}

TEST(UploadDialog, ReceivesFromTheHammerSavesAndOpensTheFile) {
  SimulatedHammer hammer;
  Window w;
  std::strcpy(w.app.document().project().projectName, "P-up");
  std::string path = w.dir.file("received.KVRA");
  w.ui.saveFiles.push_back(path);
  hammer.Play(EncodeTransmission(HammerMembers()));

  bool shown = false;
  OnNextModal([&](QWidget* dialog) {
    shown = true;
    EXPECT_EQ(dialog->objectName(), "dlg139");
    EXPECT_EQ(dialog->windowTitle(), "传输数据");
    auto* label = Child<QLabel>(dialog, "1344");
    auto* list = Child<QTableWidget>(dialog, "1000");
    auto* progress = Child<QProgressBar>(dialog, "uploadProgress");
    ASSERT_TRUE(label && list && progress);
    EXPECT_EQ(list->horizontalHeaderItem(0)->text(), "序号");
    EXPECT_EQ(list->horizontalHeaderItem(1)->text(), "构件名称");
    EXPECT_EQ(list->columnWidth(0), 75);
    EXPECT_EQ(list->columnWidth(1), 130);
    EXPECT_EQ(Child<QPushButton>(dialog, "1343")->text(), "保存");
    EXPECT_EQ(Child<QPushButton>(dialog, "2")->text(), "取消");
    EXPECT_TRUE(QTest::qWaitFor([&] { return label->text() == Utf8(kUploadTextStart); }, 5000));
    EXPECT_TRUE(QTest::qWaitFor([&] { return label->text() == Utf8(kUploadTextDone); }, 15000))
        << label->text().toStdString();
    EXPECT_EQ(progress->value(), 100);
    QTest::mouseClick(Child<QPushButton>(dialog, "1343"), Qt::LeftButton);
  });
  EXPECT_TRUE(w.frame->RunCommand(cmd::kUpload));
  ASSERT_TRUE(shown);
  hammer.Join();
  EXPECT_TRUE(hammer.result().ok()) << hammer.result().error();

  // The file: project of the document, no personnel, the three members.
  auto file = ReadMemberFileContent(path);
  ASSERT_TRUE(file.ok()) << file.error();
  EXPECT_EQ(file->members.size(), 3u);
  EXPECT_EQ(std::string(file->project.projectName), "P-up");
  StaffNames none{};
  EXPECT_EQ(0, std::memcmp(&file->staff, &none, sizeof none));

  // Opened as the document, evaluated, with title, status, recent list and panes.
  const Document& doc = w.app.document();
  ASSERT_EQ(doc.members().GetSize(), 3);
  EXPECT_EQ(FieldText(doc.members().GetAt(2).name), "QL003");
  EXPECT_EQ(FieldText(doc.members().GetAt(0).testDate), "2024-03-05 10:20:30");
  EXPECT_GT(doc.members().GetAt(0).meanRebound[0], 30.0f);
  // The hammer sends no grade and no kind: both stay unset and the inspector is reminded.
  EXPECT_EQ(FieldText(doc.members().GetAt(0).designGrade), "C--");
  EXPECT_EQ(doc.members().GetAt(0).kind, kKindNotSet);
  ASSERT_FALSE(w.ui.messages.empty());
  EXPECT_EQ(w.ui.messages.back().text.rfind("3个构件尚未设置构件类型或设计等级", 0), 0u) << w.ui.messages.back().text;
  EXPECT_EQ(doc.currentPath(), path);
  EXPECT_FALSE(doc.dataModified());
  EXPECT_EQ(w.Title(), QString::fromStdString("Korvane - " + path));
  EXPECT_TRUE(w.app.fileOpened());
  EXPECT_EQ(w.app.recentFiles().slot(0), path);
  EXPECT_EQ(w.Rows(), 3);
  EXPECT_EQ(w.Cell(2, 1), "QL003");
  EXPECT_EQ(w.app.settings().serialPort, 1);
  auto& statuses = w.ui.statuses;
  EXPECT_NE(std::find(statuses.begin(), statuses.end(), std::string(kUploadStatusSaved)), statuses.end());
  EXPECT_EQ(statuses.back(), path);
  EXPECT_FALSE(hammer.pty().SlaveOpen());
}

// The instrument is plugged in only after the dialog has opened: until then the dialog says
// that no port was found; then the port is found, and while the members arrive the bar and
// the list of received members follow them.
TEST(UploadDialog, AHammerPluggedInLaterIsFoundAndTheBarAndListFollowTheTransfer) {
  SimulatedHammer hammer;
  Window w;
  // The port's name exists only once the cable is "plugged in".
  const std::string link = w.dir.file("ttyUSB7");
  ::setenv("KORVANE_SERIAL_PORTS", link.c_str(), 1);
  w.ui.saveFiles.push_back(w.dir.file("late.KVRA"));
  const std::vector<MemberRecord> sent = HammerMembers(5);
  hammer.Play(EncodeTransmission(sent), 2ms);  // a record takes about 0.37 s

  int midProgress = -1;
  int midRows = -1;
  QStringList names;
  OnNextModal([&](QWidget* dialog) {
    auto* label = Child<QLabel>(dialog, "1344");
    auto* list = Child<QTableWidget>(dialog, "1000");
    auto* progress = Child<QProgressBar>(dialog, "uploadProgress");
    EXPECT_TRUE(QTest::qWaitFor([&] { return label->text() == Utf8(kUploadTextNoPort); }, 5000))
        << label->text().toStdString();
    QTest::qWait(300);
    EXPECT_FALSE(hammer.pty().SlaveOpen());
    std::filesystem::create_symlink(hammer.pty().slavePath(), link);
    EXPECT_TRUE(QTest::qWaitFor([&] { return hammer.pty().SlaveOpen(); }, 5000));
    // Part-way: some members listed, the bar between 0 and 100.
    EXPECT_TRUE(QTest::qWaitFor([&] { return list->rowCount() >= 2; }, 15000));
    midProgress = progress->value();
    midRows = list->rowCount();
    EXPECT_TRUE(QTest::qWaitFor([&] { return label->text() == Utf8(kUploadTextDone); }, 15000))
        << label->text().toStdString();
    EXPECT_EQ(progress->value(), 100);
    for (int r = 0; r < list->rowCount(); ++r) {
      EXPECT_EQ(list->item(r, 0)->text(), QString::number(r + 1));
      names << list->item(r, 1)->text();
    }
    QTest::mouseClick(Child<QPushButton>(dialog, "1343"), Qt::LeftButton);
  });
  EXPECT_TRUE(w.frame->RunCommand(cmd::kUpload));
  hammer.Join();
  EXPECT_TRUE(hammer.result().ok()) << hammer.result().error();
  EXPECT_GE(midRows, 2);
  EXPECT_LT(midRows, 5);
  EXPECT_EQ(midProgress, midRows * 100 / 5);
  EXPECT_EQ(names, QStringList({"QL001", "QL002", "QL003", "QL004", "QL005"}));
  EXPECT_EQ(w.app.document().members().GetSize(), 5);
}

TEST(UploadDialog, CancelWhileWaitingClosesThePortAndKeepsTheDocument) {
  SimulatedHammer hammer;
  Window w;
  OnNextModal([&](QWidget* dialog) {
    auto* label = Child<QLabel>(dialog, "1344");
    EXPECT_TRUE(QTest::qWaitFor([&] { return hammer.pty().SlaveOpen(); }, 5000));
    // The receiver opens the port on its own thread; its text reaches the label as a queued event.
    EXPECT_TRUE(QTest::qWaitFor([&] { return label->text() == Utf8(kUploadTextStart); }, 5000))
        << label->text().toStdString();
    // 保存 before anything came: told, and the dialog stays.
    QTest::mouseClick(Child<QPushButton>(dialog, "1343"), Qt::LeftButton);
    ASSERT_EQ(w.ui.messages.size(), 1u);
    EXPECT_EQ(w.ui.messages[0].text, kUploadTextNothingToSave);
    EXPECT_TRUE(dialog->isVisible());
    EXPECT_EQ(w.ui.saveDialogs, 0);
    QTest::mouseClick(Child<QPushButton>(dialog, "2"), Qt::LeftButton);
  });
  auto t = std::chrono::steady_clock::now();
  EXPECT_TRUE(w.frame->RunCommand(cmd::kUpload));
  EXPECT_LT(std::chrono::steady_clock::now() - t, 10s);
  EXPECT_EQ(QApplication::activeModalWidget(), nullptr);
  EXPECT_FALSE(hammer.pty().SlaveOpen());
  EXPECT_EQ(w.app.document().members().GetSize(), 1);
  EXPECT_EQ(w.app.document().currentPath(), "");
  EXPECT_EQ(w.Title(), "Korvane");
}

// 保存 while the members still arrive: before the first is whole it is refused and the
// reception goes on; then the members that arrived whole are saved, the one cut short is
// left out, and the message says how many of the announced members the file holds.
TEST(UploadDialog, SavingWhileMembersArriveKeepsTheWholeOnesAndSaysHowMany) {
  SimulatedHammer hammer;
  Window w;
  const std::string path = w.dir.file("early.KVRA");
  w.ui.saveFiles.push_back(path);
  const std::vector<MemberRecord> sent = HammerMembers(6);
  hammer.Play(EncodeTransmission(sent), 3ms);  // a record of 186 bytes takes about 0.56 s

  int refused = 0;
  OnNextModal([&](QWidget* dialog) {
    auto* save = Child<QPushButton>(dialog, "1343");
    EXPECT_TRUE(QTest::qWaitFor([&] { return hammer.pty().SlaveOpen(); }, 5000));
    // Pressed every 40 ms from the scan on, until the file name is asked for.
    const auto until = std::chrono::steady_clock::now() + 20s;
    while (w.ui.saveDialogs == 0 && std::chrono::steady_clock::now() < until) {
      QTest::mouseClick(save, Qt::LeftButton);
      if (w.ui.saveDialogs == 0) {
        ASSERT_EQ(w.ui.messages.size(), static_cast<std::size_t>(++refused));
        EXPECT_EQ(w.ui.messages.back().text, kUploadTextNothingToSave);
        EXPECT_TRUE(dialog->isVisible());
        QTest::qWait(40);
      }
    }
  });
  EXPECT_TRUE(w.frame->RunCommand(cmd::kUpload));
  hammer.Join();
  ASSERT_EQ(w.ui.saveDialogs, 1);
  EXPECT_GT(refused, 0);  // the first presses came before a whole member

  auto file = ReadMemberFileContent(path);
  ASSERT_TRUE(file.ok()) << file.error();
  const std::size_t saved = file->members.size();
  ASSERT_GE(saved, 1u);
  ASSERT_LT(saved, sent.size()) << "the transmission ended before 保存";
  for (std::size_t i = 0; i < saved; ++i) {
    SCOPED_TRACE(i);
    EXPECT_EQ(FieldText(file->members[i].name), FieldText(sent[i].name));
    EXPECT_EQ(file->members[i].areaCount, 10);
    // Whole: the last reading of the last area arrived (a cut record reads 0 there).
    EXPECT_EQ(file->members[i].readings[9][15], sent[i].readings[9][15]);
  }
  // The save report, then the reminder to set kind and grade of the received members.
  ASSERT_EQ(w.ui.messages.size(), static_cast<std::size_t>(refused) + 2);
  EXPECT_EQ(w.ui.messages[w.ui.messages.size() - 2].text,
            "数据保存成功！已保存构件个数(" + std::to_string(saved) + ")，少于仪器发送的构件个数(6)，其余构件没有保存。");
  EXPECT_EQ(w.app.document().members().GetSize(), static_cast<int>(saved));
  EXPECT_EQ(w.app.document().currentPath(), path);
  EXPECT_FALSE(hammer.pty().SlaveOpen());
}

TEST(UploadDialog, AFileThatCannotBeWrittenIsReportedAndTheDialogStays) {
  SimulatedHammer hammer;
  Window w;
  w.ui.saveFiles.push_back(w.dir.file("missing-folder/r.KVRA"));
  hammer.Play(EncodeTransmission(HammerMembers()));
  OnNextModal([&](QWidget* dialog) {
    auto* label = Child<QLabel>(dialog, "1344");
    EXPECT_TRUE(QTest::qWaitFor([&] { return label->text() == Utf8(kUploadTextDone); }, 15000));
    QTest::mouseClick(Child<QPushButton>(dialog, "1343"), Qt::LeftButton);
    ASSERT_EQ(w.ui.messages.size(), 1u);
    EXPECT_EQ(w.ui.messages[0].text.rfind(std::string(kMsgSaveFailed), 0), 0u) << w.ui.messages[0].text;
    EXPECT_TRUE(dialog->isVisible());
    QTest::keyClick(dialog, Qt::Key_Escape);
  });
  w.frame->RunCommand(cmd::kUpload);
  hammer.Join();
  EXPECT_EQ(std::find(w.ui.statuses.begin(), w.ui.statuses.end(), std::string(kUploadStatusSaved)),
            w.ui.statuses.end());
  EXPECT_EQ(w.app.document().members().GetSize(), 1);
  // The port the hammer answered on is remembered all the same.
  EXPECT_EQ(w.app.settings().serialPort, 1);
}

TEST(UploadDialog, UnsavedChangesAreAskedAboutBeforeTheReceivedFileReplacesThem) {
  SimulatedHammer hammer;
  Window w;
  w.app.document().SetModified(true);
  std::string path = w.dir.file("r.KVRA");
  w.ui.saveFiles.push_back(path);
  w.ui.answers.push_back(MsgAnswer::Cancel);  // keep working on the open document
  hammer.Play(EncodeTransmission(HammerMembers()));
  OnNextModal([&](QWidget* dialog) {
    auto* label = Child<QLabel>(dialog, "1344");
    EXPECT_TRUE(QTest::qWaitFor([&] { return label->text() == Utf8(kUploadTextDone); }, 15000));
    QTest::mouseClick(Child<QPushButton>(dialog, "1343"), Qt::LeftButton);
  });
  w.frame->RunCommand(cmd::kUpload);
  hammer.Join();
  ASSERT_EQ(w.ui.messages.size(), 1u);
  EXPECT_EQ(w.ui.messages[0].text, kMsgSavePrompt);
  // The received members are on disk; the open document is untouched.
  auto file = ReadMemberFileContent(path);
  ASSERT_TRUE(file.ok());
  EXPECT_EQ(file->members.size(), 3u);
  EXPECT_EQ(w.app.document().members().GetSize(), 1);
  EXPECT_TRUE(w.app.document().dataModified());
}

// 保存 onto an existing file asks first, with the question every save under a new name asks:
// 否 goes back to the chooser and the file stays as it was; 是 replaces it.
TEST(UploadDialog, SavingOverAnExistingFileAsksFirst) {
  for (MsgAnswer answer : {MsgAnswer::No, MsgAnswer::Yes}) {
    SCOPED_TRACE(answer == MsgAnswer::Yes ? "yes" : "no");
    SimulatedHammer hammer;
    Window w;
    const std::string path = w.dir.file("project.KVRA");
    const std::vector<char> before(5000, 'p');
    test::WriteBytes(path, before);
    w.ui.saveFiles.push_back(path);  // after 否 the chooser is cancelled
    w.ui.answers.push_back(answer);
    hammer.Play(EncodeTransmission(HammerMembers()), 100us);
    OnNextModal([&](QWidget* dialog) {
      auto* label = Child<QLabel>(dialog, "1344");
      EXPECT_TRUE(QTest::qWaitFor([&] { return label->text() == Utf8(kUploadTextDone); }, 15000));
      QTest::mouseClick(Child<QPushButton>(dialog, "1343"), Qt::LeftButton);
      if (dialog->isVisible()) QTest::keyClick(dialog, Qt::Key_Escape);
    });
    w.frame->RunCommand(cmd::kUpload);
    hammer.Join();
    ASSERT_FALSE(w.ui.messages.empty());
    EXPECT_EQ(w.ui.messages[0].text, "“project.KVRA” 已存在。\n要替换它吗？");
    EXPECT_EQ(w.ui.messages[0].caption, "确认另存为");
    EXPECT_EQ(w.ui.messages[0].defaultAnswer, MsgAnswer::No);
    if (answer == MsgAnswer::No) {
      EXPECT_EQ(w.ui.saveDialogs, 2);
      EXPECT_EQ(test::ReadBytes(path), before);
      EXPECT_EQ(w.app.document().currentPath(), "");
    } else {
      EXPECT_EQ(w.ui.saveDialogs, 1);
      auto file = ReadMemberFileContent(path);
      ASSERT_TRUE(file.ok()) << file.error();
      EXPECT_EQ(file->members.size(), 3u);
      EXPECT_EQ(w.app.document().currentPath(), path);
    }
  }
}

// Two hammers into one project: each upload joins the open project as one undo step, named
// as the user chose (numbers going on, or a prefix per instrument), and nothing is written.
TEST(UploadDialog, ReceivingIntoTheOpenProjectNamesThemAndWritesNothing) {
  Window w;
  struct Upload {
    const char* prefix;
    bool renumberShown;  // the box as the dialog offers it
    bool renumber;
    std::vector<std::string> added;
  } uploads[] = {
      // A new project's blank form is replaced: nothing to number on from.
      {"", false, false, {"QL001", "QL002", "QL003"}},
      {"", true, true, {"QL004", "QL005", "QL006"}},
      {"B-", true, false, {"B-QL001", "B-QL002", "B-QL003"}},
  };
  std::string path;
  std::vector<char> saved;
  int steps = 0;
  for (const Upload& u : uploads) {
    SCOPED_TRACE(u.prefix);
    SimulatedHammer hammer;
    hammer.Play(EncodeTransmission(HammerMembers()), 100us);
    const int before = w.app.document().members().GetSize() == 1 ? 0 : w.app.document().members().GetSize();
    const int choosers = w.ui.saveDialogs;
    OnNextModal([&](QWidget* dialog) {
      auto* label = Child<QLabel>(dialog, "1344");
      EXPECT_TRUE(QTest::qWaitFor([&] { return label->text() == Utf8(kUploadTextDone); }, 15000));
      auto* renumber = Child<QCheckBox>(dialog, "uploadRenumber");
      auto* prefix = Child<QLineEdit>(dialog, "uploadPrefix");
      ASSERT_TRUE(renumber && prefix);
      EXPECT_EQ(renumber->isChecked(), u.renumberShown);
      renumber->setChecked(u.renumber);
      QTest::keyClicks(prefix, QString::fromUtf8(u.prefix));
      QTest::mouseClick(Child<QPushButton>(dialog, "uploadIntoProject"), Qt::LeftButton);
    });
    ASSERT_TRUE(w.frame->RunCommand(cmd::kUpload));
    hammer.Join();
    const Document& doc = w.app.document();
    ASSERT_EQ(doc.members().GetSize(), before + 3);
    for (int i = 0; i < 3; ++i) EXPECT_EQ(FieldUtf8(doc.members().GetAt(before + i).name), u.added[i]);
    EXPECT_EQ(doc.currentMember(), before);
    EXPECT_TRUE(doc.dataModified());
    EXPECT_EQ(w.ui.saveDialogs, choosers);
    EXPECT_EQ(w.ui.statuses.back().find("已把3个构件接收到当前项目"), 0u) << w.ui.statuses.back();
    EXPECT_EQ(w.app.history().stack()->count(), ++steps);
    if (path.empty()) {
      // Saved after the first upload: the later ones must leave the file alone.
      path = w.dir.file("two-hammers.KVRA");
      w.ui.saveFiles.push_back(path);
      ASSERT_TRUE(w.app.commands().SaveDocumentAs());
      saved = test::ReadBytes(path);
    } else {
      EXPECT_EQ(test::ReadBytes(path), saved);
    }
  }
  EXPECT_EQ(w.Rows(), 9);
  // One undo takes back the whole last upload.
  ASSERT_TRUE(w.frame->RunCommand(cmd::kUndo));
  EXPECT_EQ(w.app.document().members().GetSize(), 6);
  EXPECT_EQ(FieldUtf8(w.app.document().members().GetAt(5).name), "QL006");
}

}  // namespace
}  // namespace korvane
