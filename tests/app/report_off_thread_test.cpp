// 生成报告 of a long project runs off the window's thread: the window keeps answering while
// the report is made, and 取消 leaves no file behind and an existing one as it was.

#include <gtest/gtest.h>

#include <QComboBox>
#include <QProgressDialog>
#include <QPushButton>
#include <QTimer>

#include <chrono>
#include <filesystem>

#include "app/report_commands.h"
#include "report/report_input.h"
#include "report/zip_package.h"
#include "window_fixture.h"

namespace korvane {
namespace {

using test::OnNextModal;

constexpr int kMembers = 3000;

void ChooseAndConfirm(int format) {
  OnNextModal([format](QWidget* modal) {
    auto* combo = modal->findChild<QComboBox*>("1070");
    ASSERT_NE(combo, nullptr);
    combo->setCurrentIndex(format);
    modal->findChild<QPushButton*>("1")->click();
  });
}

// The window's first member copied until the project has kMembers, all ticked.
void FillProject(test::Window& w) {
  Document& doc = w.app.document();
  MemberRecord m = doc.members().ElementAt(0);
  while (doc.members().GetSize() < kMembers) doc.AppendMember(m);
  for (int i = 0; i < doc.members().GetSize(); ++i) w.app.SetTicked(i, true);
}

// Files in dir whose names begin with stem (a report and any temporary file beside it).
std::vector<std::string> FilesStartingWith(const std::filesystem::path& dir, const std::string& stem) {
  std::vector<std::string> names;
  for (const auto& e : std::filesystem::directory_iterator(dir)) {
    const std::string name = e.path().filename().string();
    if (name.rfind(stem, 0) == 0) names.push_back(name);
  }
  return names;
}

TEST(ReportOffThread, TheWindowKeepsAnsweringWhileALongReportIsMade) {
  test::Window w;
  FillProject(w);
  std::string out = w.dir.file("长报告");
  w.ui.saveFiles.push_back(out);
  // A timer of the window's thread: it fires only while that thread runs its event loop.
  int ticks = 0;
  QTimer timer;
  QObject::connect(&timer, &QTimer::timeout, [&ticks] { ++ticks; });
  timer.start(5);
  std::vector<std::string> opened;
  ChooseAndConfirm(2);
  RunReportCommand(w.app, w.frame.get(), [&](const std::string& p) { opened.push_back(p); });
  timer.stop();
  ASSERT_EQ(opened, std::vector<std::string>{out + ".docx"});
  EXPECT_TRUE(ZipPackage::Read(out + ".docx").ok());
  EXPECT_TRUE(w.ui.messages.empty());
  EXPECT_GE(ticks, 10) << "the window's thread was held while the report was made";
  EXPECT_EQ(w.ui.statuses.back(), "\r\n=>生成报告成功。");
}

TEST(ReportOffThread, CancelLeavesNoFileAndTheOldReportUntouched) {
  test::Window w;
  FillProject(w);
  const std::string out = w.dir.file("旧报告.docx");
  const std::vector<char> old = {'o', 'l', 'd'};
  test::WriteBytes(out, old);
  w.ui.saveFiles.push_back(out);
  w.ui.answers.push_back(MsgAnswer::Yes);  // "“旧报告.docx” 已存在。": replace it
  // 取消 as soon as the report is under way, while the timer keeps firing.
  int ticks = 0;
  bool cancelled = false;
  QTimer timer;
  QObject::connect(&timer, &QTimer::timeout, [&] {
    ++ticks;
    auto* progress = w.frame->findChild<QProgressDialog*>("reportProgress");
    auto* button = progress ? progress->findChild<QPushButton*>() : nullptr;
    if (button && !cancelled && ticks > 2) {
      button->click();  // as the user presses 取消
      cancelled = true;
    }
  });
  timer.start(5);
  ChooseAndConfirm(2);
  RunReportCommand(w.app, w.frame.get(), [](const std::string&) { FAIL() << "a cancelled report opens nothing"; });
  timer.stop();
  ASSERT_TRUE(cancelled) << "ticks " << ticks << ", messages " << w.ui.messages.size() << (w.ui.messages.empty() ? std::string() : " " + w.ui.messages.back().text) << ", last status "
                         << (w.ui.statuses.empty() ? std::string() : w.ui.statuses.back());
  EXPECT_EQ(test::ReadBytes(out), old);
  EXPECT_EQ(FilesStartingWith(w.dir.path(), "旧报告"), std::vector<std::string>{"旧报告.docx"});
  EXPECT_EQ(w.ui.statuses.back(), std::string("\r\n=>") + std::string(kReportCancelledMessage));
}

}  // namespace
}  // namespace korvane
