// The open project on its own, without a window or a pane: the edit path and its undo steps,
// the ticks following the rows, and what happens to questions while no dialogs are installed.

#include <gtest/gtest.h>

#include <QCoreApplication>
#include <QSignalSpy>
#include <cstring>
#include <vector>

#include "records/member_record.h"
#include "model/edit_history.h"
#include "model/open_project.h"
#include "records/member_helpers.h"

namespace korvane {
namespace {

std::vector<MemberRecord> NamedMembers(std::initializer_list<const char*> names) {
  std::vector<MemberRecord> members;
  for (const char* name : names) {
    MemberRecord m = MakeEmptyMember();
    EXPECT_TRUE(NameNewMemberUtf8(m, name));
    members.push_back(m);
  }
  return members;
}

bool SameBytes(const MemberRecord& a, const MemberRecord& b) { return std::memcmp(&a, &b, sizeof a) == 0; }

TEST(OpenProjectModel, AnEditIsOneUndoStepThatPutsTheRecordBack) {
  OpenProject app;
  app.document().ResetMembers(NamedMembers({"KZ1", "KZ2"}));
  app.history().Clear();
  const MemberRecord before = app.document().members().ElementAt(1);
  QSignalSpy changed(&app, &OpenProject::memberChanged);

  app.EditMember(1, [](MemberRecord& m) {
    m.areaCount = 1;
    m.readings[0][0] = 44;
  });
  QCoreApplication::processEvents();  // the step is closed on the next pass of the event loop

  ASSERT_EQ(changed.count(), 1);
  EXPECT_EQ(changed.at(0).at(0).toInt(), 1);
  EXPECT_EQ(app.document().members().ElementAt(1).readings[0][0], 44);
  EXPECT_TRUE(app.document().dataModified());
  ASSERT_TRUE(app.history().CanUndo());
  app.history().Undo();
  EXPECT_TRUE(SameBytes(app.document().members().ElementAt(1), before));
  EXPECT_FALSE(app.history().CanUndo());
  EXPECT_TRUE(app.history().CanRedo());
}

TEST(OpenProjectModel, TicksFollowTheRowsAndARebuildClearsThem) {
  OpenProject app;
  app.document().ResetMembers(NamedMembers({"KZ1", "KZ2", "KZ3", "KZ4"}));
  app.SetTicked(0, true);
  app.SetTicked(2, true);
  app.SetTicked(3, true);
  app.document().RemoveMember(0);
  EXPECT_EQ(app.TickedMembers(), (std::vector<int>{1, 2}));
  app.document().ResetMembers(NamedMembers({"L1", "L2"}));
  EXPECT_TRUE(app.TickedMembers().empty());
  app.SetTicked(5, true);  // no such row: nothing to tick
  EXPECT_TRUE(app.TickedMembers().empty());
}

TEST(OpenProjectModel, WithoutDialogsAQuestionIsClosedAndNothingIsThrownAway) {
  OpenProject app;
  app.document().ResetMembers(NamedMembers({"KZ1", "KZ2"}));
  app.document().SetModified(true);

  // 新建 asks about the unsaved changes first; nobody answers, so the project stays.
  EXPECT_FALSE(app.commands().NewDocument());
  EXPECT_EQ(app.document().members().GetSize(), 2);
  EXPECT_TRUE(app.document().dataModified());

  EXPECT_EQ(app.ui().ShowMessage("?", kDefaultCaption, MsgButtons::YesNo, MsgIcon::Question, MsgAnswer::Yes),
            MsgAnswer::No);
  EXPECT_EQ(app.ui().ShowMessage("!", kDefaultCaption, MsgButtons::Ok, MsgIcon::None, MsgAnswer::Ok),
            MsgAnswer::Ok);
  EXPECT_FALSE(app.ui().ChooseOpenFile(FileDialogOptions{}).has_value());
  EXPECT_FALSE(app.ui().ChooseSaveFile(FileDialogOptions{}).has_value());

  QSignalSpy status(&app, &OpenProject::statusShown);
  app.ui().ShowStatus("\r\n=>就绪");
  ASSERT_EQ(status.count(), 1);
  EXPECT_EQ(status.at(0).at(0).toString(), QStringLiteral("=>就绪"));
}

}  // namespace
}  // namespace korvane
