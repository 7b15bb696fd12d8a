// Undo and redo through the main window: every kind of edit taken back step by step to the
// saved state, where the modified mark goes off again, and redone.

#include <gtest/gtest.h>

#include <QComboBox>
#include <QUndoStack>
#include <cstring>

#include "document/document_test_files.h"
#include "document/member_list_commands.h"
#include "model/command_ids.h"
#include "model/edit_history.h"
#include "records/gbk_text.h"
#include "ui/grid/readings_grid.h"
#include "ui/grid/readings_grid_model.h"
#include "window_fixture.h"

namespace korvane {
namespace {

using namespace cmd;
using test::MemberName;
using test::Window;
using test::WriteDataFile;

// The whole document as bytes: members, project, staff.
std::string Content(const Document& doc) {
  std::string bytes;
  for (int i = 0; i < doc.members().GetSize(); ++i) {
    const MemberRecord& m = doc.members().ElementAt(i);
    bytes.append(reinterpret_cast<const char*>(&m), sizeof m);
  }
  bytes.append(reinterpret_cast<const char*>(&doc.project()), sizeof(ProjectInfo));
  bytes.append(reinterpret_cast<const char*>(&doc.staff()), sizeof(StaffNames));
  return bytes;
}

struct Opened : Window {
  Opened() {
    path = dir.file("undo.KVRA");
    WriteDataFile(path, {"m0", "m1", "m2", "m3"}, "工程甲");
    ui.openFiles.push_back(path);
    Cmd(kOpen)->trigger();
    saved = Content(app.document());
  }
  const Document& doc() const { return app.document(); }
  bool Undo() { return frame->RunCommand(kUndo); }
  bool Redo() { return frame->RunCommand(kRedo); }
  // What the user sees in the title bar: "*" where the title holds "[*]" while modified.
  QString ShownTitle() const { return frame->windowHandle()->title(); }

  std::string path;
  std::string saved;
};

// One edit of each kind the user can make, as the user makes it.
struct EditKind {
  const char* name;
  std::function<void(Opened&)> make;
};

std::vector<EditKind> EditKinds() {
  return {
      {"member panel name", [](Opened& w) {
         auto* name = w.frame->findChild<QLineEdit*>("1002");
         name->setFocus();
         name->selectAll();
         test::TypeText(name, "新名");
       }},
      {"member panel list", [](Opened& w) {
         w.frame->findChild<QComboBox*>("1009")->setCurrentIndex(6);
       }},
      {"readings grid", [](Opened& w) {
         auto* grid = w.frame->findChild<ReadingsGrid*>("dlg103");
         const int calc = FindGridColumn(grid->model()->showCarbonation(),
                                         GridColumnKind::CalcCarbonation);
         ASSERT_TRUE(grid->model()->setData(grid->model()->index(1, calc - 1), "2.5", Qt::EditRole));
       }},
      {"add area", [](Opened& w) { ASSERT_TRUE(w.frame->RunCommand(kAddArea)); }},
      {"delete members", [](Opened& w) {
         w.FocusList();
         w.ClickRow(1);
         w.ClickRow(2, Qt::ControlModifier);
         w.ui.answers.push_back(MsgAnswer::Ok);
         ASSERT_TRUE(w.frame->RunCommand(kDeleteMembers));
         ASSERT_EQ(w.doc().members().GetSize(), 2);
       }},
      {"rename in the list", [](Opened& w) {
         w.FocusList();
         ASSERT_TRUE(w.ContextCommand(kRenameMember));
         w.NameEditor()->setText("改名");
         QTest::keyClick(w.NameEditor(), Qt::Key_Return);
         ASSERT_EQ(MemberName(w.doc().members().ElementAt(0)), "改名");
       }},
      {"area completion", [](Opened& w) { ASSERT_TRUE(w.frame->RunCommand(kComplete15)); }},
      {"paste", [](Opened& w) {
         ASSERT_TRUE(w.frame->RunCommand(kCopy));
         ASSERT_TRUE(w.frame->RunCommand(kPaste));
         ASSERT_EQ(w.doc().members().GetSize(), 5);
       }},
      {"members appended one by one", [](Opened& w) {
         // List changes in a row are kept as one: undo must still reach the list before them.
         Document& doc = w.app.document();
         for (int i = 0; i < 3; ++i) doc.AppendMember(doc.members().ElementAt(i));
         ASSERT_EQ(doc.members().GetSize(), 7);
       }},
      {"project information", [](Opened& w) {
         Document& doc = w.app.document();
         (void)SetFieldUtf8(doc.project().projectName, "工程乙");
         (void)SetFieldUtf8(doc.staff().slot[kTester1], "李四");
         doc.NotifyProjectChanged();
         doc.SetModified(true);
       }},
  };
}

TEST(UndoRedo, EveryKindOfEditGoesBackToTheSavedStateAndForwardAgain) {
  for (const EditKind& kind : EditKinds()) {
    Opened w;
    ASSERT_FALSE(w.Cmd(kUndo)->isEnabled()) << kind.name;
    kind.make(w);
    QApplication::processEvents();
    const std::string edited = Content(w.doc());
    ASSERT_NE(edited, w.saved) << kind.name;
    EXPECT_TRUE(w.doc().dataModified()) << kind.name;
    EXPECT_TRUE(w.frame->isWindowModified()) << kind.name;
    EXPECT_TRUE(w.Cmd(kUndo)->isEnabled()) << kind.name;

    // One step back is the saved file: the modified mark goes off.
    EXPECT_TRUE(w.Undo()) << kind.name;
    EXPECT_EQ(Content(w.doc()), w.saved) << kind.name;
    EXPECT_FALSE(w.doc().dataModified()) << kind.name;
    EXPECT_FALSE(w.frame->isWindowModified()) << kind.name;
    EXPECT_FALSE(w.Cmd(kUndo)->isEnabled()) << kind.name;
    EXPECT_TRUE(w.Cmd(kRedo)->isEnabled()) << kind.name;

    EXPECT_TRUE(w.Redo()) << kind.name;
    EXPECT_EQ(Content(w.doc()), edited) << kind.name;
    EXPECT_TRUE(w.doc().dataModified()) << kind.name;
    EXPECT_FALSE(w.Cmd(kRedo)->isEnabled()) << kind.name;
    // The panes show the document again: the list has its rows.
    EXPECT_EQ(w.Rows(), w.doc().members().GetSize()) << kind.name;
  }
}

TEST(UndoRedo, StepsGoBackInOrderAndASaveMovesTheCleanState) {
  Opened w;
  w.app.EditMember(0, [](MemberRecord& m) { m.floor = 1; });
  QApplication::processEvents();
  const std::string first = Content(w.doc());
  w.app.EditMember(1, [](MemberRecord& m) { m.floor = 2; });
  QApplication::processEvents();
  const std::string second = Content(w.doc());
  EXPECT_EQ(w.app.history().stack()->count(), 2);

  w.frame->RunCommand(kSave);
  EXPECT_FALSE(w.doc().dataModified());
  EXPECT_FALSE(w.frame->isWindowModified());

  // Back before the save: modified; forward to it: clean again.
  w.Undo();
  EXPECT_EQ(Content(w.doc()), first);
  EXPECT_TRUE(w.doc().dataModified());
  EXPECT_EQ(w.doc().currentMember(), 1);  // the member whose edit was taken back
  w.Undo();
  EXPECT_EQ(Content(w.doc()), w.saved);
  EXPECT_TRUE(w.doc().dataModified());
  w.Redo();
  w.Redo();
  EXPECT_EQ(Content(w.doc()), second);
  EXPECT_FALSE(w.doc().dataModified());

  // Ctrl+Z and Ctrl+Y are the keys.
  QTest::keyClick(w.frame.get(), Qt::Key_Z, Qt::ControlModifier);
  EXPECT_EQ(Content(w.doc()), first);
  QTest::keyClick(w.frame.get(), Qt::Key_Y, Qt::ControlModifier);
  EXPECT_EQ(Content(w.doc()), second);
}

TEST(UndoRedo, TypingIntoOneFieldIsOneStep) {
  Opened w;
  auto* name = w.frame->findChild<QLineEdit*>("1002");
  name->setFocus();
  name->selectAll();
  // Key by key, with the event loop running between the keys as it does for a typist.
  for (const char* key : {"a", "b", "c", "d"}) {
    test::TypeText(name, key);
    QApplication::processEvents();
  }
  EXPECT_EQ(MemberName(w.doc().members().ElementAt(0)), "abcd");
  EXPECT_EQ(w.app.history().stack()->count(), 1);
  // Another field is another step; typing on in the name after it is a third.
  w.app.EditMember(0, [](MemberRecord& m) { m.floor = 3; });
  QApplication::processEvents();
  test::TypeText(name, "e");
  QApplication::processEvents();
  EXPECT_EQ(w.app.history().stack()->count(), 3);
  w.Undo();
  EXPECT_EQ(MemberName(w.doc().members().ElementAt(0)), "abcd");
  w.Undo();
  EXPECT_EQ(w.doc().members().ElementAt(0).floor, 0);
  w.Undo();
  EXPECT_EQ(MemberName(w.doc().members().ElementAt(0)), "m0");
  EXPECT_EQ(name->text(), "m0");
  EXPECT_FALSE(w.doc().dataModified());
}

TEST(UndoRedo, TheTitleMarksUnsavedChanges) {
  Opened w;
  EXPECT_EQ(w.frame->windowTitle(), QString::fromStdString("Korvane - " + w.path + "[*]"));
  EXPECT_EQ(w.ShownTitle(), QString::fromStdString("Korvane - " + w.path));
  w.app.EditMember(0, [](MemberRecord& m) { m.floor = 5; });
  EXPECT_EQ(w.ShownTitle(), QString::fromStdString("Korvane - " + w.path + "*"));
  w.frame->RunCommand(kSave);
  EXPECT_EQ(w.ShownTitle(), QString::fromStdString("Korvane - " + w.path));
}

TEST(UndoRedo, OpeningOrANewDocumentEmptiesTheHistory) {
  Opened w;
  w.app.EditMember(0, [](MemberRecord& m) { m.floor = 5; });
  QApplication::processEvents();
  ASSERT_TRUE(w.Cmd(kUndo)->isEnabled());
  w.ui.answers.push_back(MsgAnswer::No);
  ASSERT_TRUE(w.frame->RunCommand(kNew));
  EXPECT_FALSE(w.Cmd(kUndo)->isEnabled());
  EXPECT_FALSE(w.Cmd(kRedo)->isEnabled());
  EXPECT_EQ(w.Rows(), 1);
  w.app.EditMember(0, [](MemberRecord& m) { m.floor = 6; });
  QApplication::processEvents();
  ASSERT_TRUE(w.Cmd(kUndo)->isEnabled());
  w.ui.answers.push_back(MsgAnswer::No);
  w.ui.openFiles.push_back(w.path);
  ASSERT_TRUE(w.frame->RunCommand(kOpen));
  EXPECT_FALSE(w.Cmd(kUndo)->isEnabled());
  EXPECT_EQ(w.Rows(), 4);
}

}  // namespace
}  // namespace korvane
