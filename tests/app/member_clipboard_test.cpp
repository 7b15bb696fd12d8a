// 复制构件信息 and 粘贴 through the main window: the member on the clipboard as records and as
// a table of its areas, pasted after the current member.

#include <gtest/gtest.h>

#include <QClipboard>
#include <QMimeData>
#include <cstring>

#include "document/document_test_files.h"
#include "model/command_ids.h"
#include "ui/common/member_clipboard.h"
#include "window_fixture.h"

namespace korvane {
namespace {

using namespace cmd;
using test::MemberName;
using test::Window;
using test::WriteDataFile;

struct Opened : Window {
  Opened() {
    path = dir.file("copy.KVRA");
    WriteDataFile(path, {"m0", "m1", "m2"});
    ui.openFiles.push_back(path);
    Cmd(kOpen)->trigger();
    QApplication::clipboard()->clear();
    QApplication::processEvents();
  }
  std::string path;
};

std::vector<std::string> Names(const Document& doc) {
  std::vector<std::string> names;
  for (int i = 0; i < doc.members().GetSize(); ++i) names.push_back(MemberName(doc.members().ElementAt(i)));
  return names;
}

TEST(MemberClipboard, CopyPutsTheMemberAndATableOfItsAreas) {
  Opened w;
  w.app.SetCurrentMember(1);
  EXPECT_FALSE(w.Cmd(kPaste)->isEnabled());
  ASSERT_TRUE(w.frame->RunCommand(kCopy));
  const QMimeData* data = QApplication::clipboard()->mimeData();
  ASSERT_NE(data, nullptr);

  // As a member: the record byte for byte.
  std::vector<MemberRecord> members = MembersFromMimeData(data);
  ASSERT_EQ(members.size(), 1u);
  EXPECT_EQ(std::memcmp(&members[0], &w.app.document().members().ElementAt(1), sizeof(MemberRecord)), 0);

  // As text: a header and one tab-separated line per area, as the readings grid shows them.
  QStringList lines = data->text().split('\n', Qt::SkipEmptyParts);
  ASSERT_EQ(lines.size(), 1 + 10);
  QStringList header = lines[0].split('\t');
  EXPECT_EQ(header.size(), 1 + 16 + 4 + 8);
  EXPECT_EQ(header[0], "测区");
  EXPECT_EQ(header[1], "01");
  EXPECT_EQ(header[16], "16");
  EXPECT_TRUE(header.contains("碳化平均"));
  EXPECT_TRUE(header.contains("换算强度"));
  EXPECT_EQ(header.last(), "芯样强度");
  QStringList area2 = lines[2].split('\t');
  ASSERT_EQ(area2.size(), header.size());
  EXPECT_EQ(area2[0], "2区");
  const MemberRecord& m = w.app.document().members().ElementAt(1);
  for (int r = 0; r < 16; ++r) EXPECT_EQ(area2[1 + r], QString::number(m.readings[1][r])) << r;
  EXPECT_EQ(area2[header.indexOf("碳化计算")], "1.0");
  EXPECT_EQ(area2[header.indexOf("换算强度")], QString::asprintf("%.1f", m.convertedStrength[1]));

  // Paste is offered now.
  EXPECT_TRUE(w.Cmd(kPaste)->isEnabled());
}

TEST(MemberClipboard, PasteAppendsAfterTheCurrentMemberAndKeepsTicks) {
  Opened w;
  w.app.SetCurrentMember(2);
  ASSERT_TRUE(w.frame->RunCommand(kCopy));
  w.app.SetCurrentMember(0);
  w.app.SetTicked(1, true);
  w.app.SetTicked(2, true);
  // From any pane, and with the toolbar button.
  w.FocusList();
  w.Cmd(kPaste)->trigger();
  EXPECT_EQ(Names(w.app.document()), (std::vector<std::string>{"m0", "m2", "m1", "m2"}));
  EXPECT_EQ(w.app.document().currentMember(), 1);
  EXPECT_EQ(w.app.TickedMembers(), (std::vector<int>{2, 3}));
  EXPECT_TRUE(w.app.document().dataModified());
  EXPECT_EQ(w.Rows(), 4);
  EXPECT_EQ(w.Cell(1, 1), "m2");
  // Pasting twice gives two copies.
  w.Cmd(kPaste)->trigger();
  EXPECT_EQ(Names(w.app.document()), (std::vector<std::string>{"m0", "m2", "m2", "m1", "m2"}));
}

TEST(MemberClipboard, DamagedOrForeignClipboardContentsPasteNothing) {
  Opened w;
  const std::vector<QByteArray> blocks = {QByteArray(), QByteArray(100, 'x'),
                                          QByteArray(sizeof(MemberRecord) + 1, '\0')};
  for (const QByteArray& block : blocks) {
    auto* data = new QMimeData;
    data->setData(kMemberMimeType, block);
    QApplication::clipboard()->setMimeData(data);
    EXPECT_FALSE(PasteMembers(w.app)) << block.size();
  }
  // A record with values no file may hold is clamped as the loader clamps it.
  MemberRecord wild = w.app.document().members().GetAt(0);
  wild.areaCount = 200;
  wild.standard = 77;
  auto* data = new QMimeData;
  data->setData(kMemberMimeType, QByteArray(reinterpret_cast<const char*>(&wild), sizeof wild));
  QApplication::clipboard()->setMimeData(data);
  ASSERT_TRUE(PasteMembers(w.app));
  const MemberRecord& pasted = w.app.document().members().ElementAt(1);
  EXPECT_LE(pasted.areaCount, kMaxAreas);
  EXPECT_EQ(pasted.standard, 5);
  EXPECT_EQ(w.app.document().members().GetSize(), 4);
  // Plain text pastes no member.
  QApplication::clipboard()->setText("1\t2\t3");
  QApplication::processEvents();
  EXPECT_FALSE(w.Cmd(kPaste)->isEnabled());
}

}  // namespace
}  // namespace korvane
