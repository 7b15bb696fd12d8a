/*
 * Checks how start-up reads its command line, how it loads a data folder's settings and
 * recent-file list, and how the real binary draws screenshots with no display.
 * ParseStartupArguments is exercised through tables of argument lists that must parse, with their
 * expected fields, and lists that must fail. LoadStartupState runs before MainWindow is built, and
 * FinishStartup runs after it. The screenshot tests start the built program through RunKorvane,
 * which strips the display variables and waits up to 120 s. Each one copies the rule folder into a
 * fresh --app-dir so that settings written at start-up stay in the temporary folder.
 */
#include "app/startup.h"

#include <gtest/gtest.h>

#include <QImage>
#include <QMenu>
#include <QProcess>
#include <QProcessEnvironment>
#include <sys/stat.h>

#include <fstream>

#include "app/main_window.h"
#include "document/document_test_files.h"
#include "window_fixture.h"

namespace korvane {
namespace {

using test::ReadBytes;
using test::TempDir;
using test::WriteBytes;
using test::WriteDataFile;

// Options may come before or after the file name. --app-dir takes its value either as the next
// argument or after "=". A "--" ends the options, so the "--screenshot" after it is read as the
// file name. std::nullopt means the option was not given.
TEST(StartupArguments, OptionsAndFile) {
  struct Case {
    std::vector<std::string> args;
    std::optional<std::string> appDir;
    std::optional<std::string> screenshot;
    std::string file;
  };
  const Case cases[] = {
      {{"korvane"}, std::nullopt, std::nullopt, ""},
      {{"korvane", "/d/a.KVRA"}, std::nullopt, std::nullopt, "/d/a.KVRA"},
      {{"korvane", "--app-dir", "/opt/k", "a.KVRA"}, "/opt/k", std::nullopt, "a.KVRA"},
      {{"korvane", "--screenshot", "out.png", "a.KVRA"}, std::nullopt, "out.png", "a.KVRA"},
      {{"korvane", "a.KVRA", "--app-dir=/x", "--screenshot", "o.png"}, "/x", "o.png", "a.KVRA"},
      {{"korvane", "--", "--screenshot"}, std::nullopt, std::nullopt, "--screenshot"},
  };
  for (const auto& c : cases) {
    auto options = ParseStartupArguments(c.args);
    // The argument count is streamed into the message to help tell which case failed. Two cases
    // have four arguments, though, so it does not always pick out a single case.
    ASSERT_TRUE(options.ok()) << c.args.size();
    EXPECT_EQ(options->appDir, c.appDir);
    EXPECT_EQ(options->screenshot, c.screenshot);
    // commandLine holds the file to open, and stays "" when none is named.
    EXPECT_EQ(options->commandLine, c.file);
  }
  // An option that needs a value but ends the list is an error; it is not treated as absent.
  EXPECT_FALSE(ParseStartupArguments({"korvane", "--screenshot"}).ok());
  EXPECT_FALSE(ParseStartupArguments({"korvane", "--app-dir"}).ok());
}

// The options that set up a screenshot scene: --select takes one member index, --tick takes a
// comma list of indices, --batch is a plain flag, and --dialog names a dialog. --dialog stays
// unset unless given.
TEST(StartupArguments, ScreenshotScene) {
  auto options = ParseStartupArguments(
      {"korvane", "--screenshot", "o.png", "--select", "2", "--tick", "0,2,5", "--batch", "a.KVRA"});
  ASSERT_TRUE(options.ok()) << options.error();
  EXPECT_EQ(options->select, 2);
  EXPECT_EQ(options->tick, (std::vector<int>{0, 2, 5}));
  EXPECT_TRUE(options->batch);
  EXPECT_EQ(options->commandLine, "a.KVRA");
  EXPECT_FALSE(options->dialog.has_value());
  auto dialog = ParseStartupArguments({"korvane", "--screenshot", "o.png", "--dialog", "dlg150"});
  ASSERT_TRUE(dialog.ok());
  EXPECT_EQ(dialog->dialog, "dlg150");
  EXPECT_FALSE(ParseStartupArguments({"korvane", "--dialog"}).ok());
  // Rejected here: --select with a list or a word, and --tick with an empty item ("1,,2"), a
  // negative index, or no value at all.
  for (std::vector<std::string> bad : {std::vector<std::string>{"korvane", "--select", "1,2"},
                                       {"korvane", "--select", "x"},
                                       {"korvane", "--tick", "1,,2"},
                                       {"korvane", "--tick", "-1"},
                                       {"korvane", "--tick"}}) {
    // bad[1] is the option and bad.back() its value, so a failure names the case.
    EXPECT_FALSE(ParseStartupArguments(bad).ok()) << bad[1] << " " << bad.back();
  }
}

// Covers a settings file that cannot be read and a recent list written in the MruFile.ini layout.
// Neither recent path exists on disk, yet both are expected in the menu.
TEST(Startup, DamagedSettingsAreRewrittenAndRecentListIsLoaded) {
  TempDir dir;
  std::string data = dir.path().string() + "/";
  // Fifty zero bytes are not usable settings. After start-up the file must hold 108 bytes and the
  // settings must read as defaults.
  WriteBytes(data + "tarn.ini", std::vector<char>(50, 0));
  std::string recent = dir.file("r.KVRA");
  {
    std::ofstream ini(data + "MruFile.ini");
    // FileNum=2 counts the two filled slots. Slots 3 and 4 are empty and must not become menu
    // items.
    ini << "[Mru File]\nFileNum=2\n1=" << recent << "\n2=/elsewhere/b.KVRA\n3=\n4=\n";
  }
  OpenProject app;
  test::RecordingUi ui;
  app.SetDialogPort(&ui);
  // The order matters: the application state is loaded from the build's folder and the temporary
  // data folder first, the frame is built over it, and only then does FinishStartup run, here with
  // no file to open.
  LoadStartupState(app, AppPaths{std::string(KORVANE_BIN_DIR) + "/", data});
  MainWindow frame(app);
  FinishStartup(app, frame, "");

  // Checks that the damaged file was rewritten in full.
  EXPECT_EQ(ReadBytes(data + "tarn.ini").size(), 108u);
  EXPECT_EQ(app.settings().highlightDiscarded, 1);
  EXPECT_FALSE(app.teachingMode());
  // No file was named, so this is the new document, which starts with one member.
  EXPECT_EQ(app.document().members().GetSize(), 1);
  EXPECT_EQ(app.calc().appDir, std::string(KORVANE_BIN_DIR) + "/");
  QStringList texts;
  for (QAction* a : frame.recentMenu()->actions()) texts << a->text();
  // The entries appear in their slot order, followed by the command that clears the list.
  EXPECT_EQ(texts, QStringList({QString::fromStdString(recent), "/elsewhere/b.KVRA", "清除最近文件"}));
  // The recent popup is the tenth item of the 文件 menu (after 新建 … 打印设置 and a separator).
  auto* file = frame.findChild<QMenu*>("menuFile");
  ASSERT_NE(file, nullptr);
  // Index 9 is the tenth action, counting from zero.
  EXPECT_EQ(file->actions().at(9)->menu(), frame.recentMenu());
}

// Runs the application binary; it must end by itself.
struct ProcessRun {
  // Stays -1, and errors stays empty, when the program did not finish in time.
  int exitCode = -1;
  QString errors;
};
ProcessRun RunKorvane(const QStringList& args) {
  QProcess process;
  QProcessEnvironment env = QProcessEnvironment::systemEnvironment();
  // With these three variables removed the child has no display to connect to, so it must render
  // its pictures without one.
  env.remove("DISPLAY");
  env.remove("WAYLAND_DISPLAY");
  env.remove("QT_QPA_PLATFORM");
  process.setProcessEnvironment(env);
  process.start(QStringLiteral(KORVANE_BIN_DIR "/korvane"), args);
  ProcessRun run;
  // 120000 ms is the 120 s limit. On timeout the child is killed and waited for before returning,
  // so no process is left behind.
  if (!process.waitForFinished(120000)) {
    process.kill();
    process.waitForFinished();
    return run;
  }
  run.exitCode = process.exitCode();
  run.errors = QString::fromUtf8(process.readAllStandardError());
  return run;
}

// Runs twice against the same data folder: once with a valid two-member file, and once with a file
// of zeros.
TEST(Screenshot, RendersTheWindowWithoutADisplay) {
  TempDir dir;
  std::string file = dir.file("demo.KVRA");
  WriteDataFile(file, {"一层柱KZ1", "一层梁KL2"});
  std::string png = dir.file("shot.png");
  std::string data = dir.file("data");
  std::filesystem::create_directories(data);
  // A fresh application folder with a copy of the rule files: the settings files written at
  // start-up land there, not in the build.
  std::filesystem::copy(std::string(KORVANE_BIN_DIR) + "/Info", data + "/Info",
                        std::filesystem::copy_options::recursive);
  ProcessRun run = RunKorvane({"--app-dir", QString::fromStdString(data), "--screenshot",
                        QString::fromStdString(png), QString::fromStdString(file)});
  ASSERT_EQ(run.exitCode, 0) << run.errors.toStdString();
  QImage image(QString::fromStdString(png));
  ASSERT_FALSE(image.isNull());
  // The size of a first start on a 1600×1000 screen.
  EXPECT_EQ(image.width(), 1440);
  EXPECT_EQ(image.height(), 900);
  // The settings file lands in the --app-dir folder, not in the build.
  EXPECT_TRUE(std::filesystem::exists(data + "/tarn.ini"));

  // A file that cannot be loaded does not stop the picture: the message goes to stderr.
  std::string bad = dir.file("bad.KVRA");
  // Ten zero bytes cannot be read as a data file.
  WriteBytes(bad, std::vector<char>(10, 0));
  std::string png2 = dir.file("shot2.png");
  run = RunKorvane({"--app-dir", QString::fromStdString(data), "--screenshot",
                    QString::fromStdString(png2), QString::fromStdString(bad)});
  // A load error still exits with 0, and the picture is still written.
  ASSERT_EQ(run.exitCode, 0);
  EXPECT_TRUE(run.errors.contains(QStringLiteral("读取文件错误。"))) << run.errors.toStdString();
  EXPECT_FALSE(QImage(QString::fromStdString(png2)).isNull());
}

// The picture is what its name says, and a name that is not a regular file is never opened
// for writing (a FIFO would hold the program until someone read it).
TEST(Screenshot, WritesTheFormatItsNameSaysAndRefusesAFifo) {
  TempDir dir;
  std::string file = dir.file("demo.KVRA");
  WriteDataFile(file, {"一层柱KZ1"});
  std::string data = dir.file("data");
  std::filesystem::create_directories(data);
  std::filesystem::copy(std::string(KORVANE_BIN_DIR) + "/Info", data + "/Info",
                        std::filesystem::copy_options::recursive);
  // Builds each run as the app folder, the screenshot target, any extra options, and then the data
  // file last.
  auto shoot = [&](const std::string& target, const QStringList& more = {}) {
    return RunKorvane(QStringList{"--app-dir", QString::fromStdString(data), "--screenshot",
                                  QString::fromStdString(target)} +
                      more + QStringList{QString::fromStdString(file)});
  };
  // The upper-case extension must still produce a JPEG, so the extension is matched regardless of
  // case.
  const std::string jpg = dir.file("shot.JPG");
  ASSERT_EQ(shoot(jpg).exitCode, 0);
  std::vector<char> bytes = ReadBytes(jpg);
  ASSERT_GE(bytes.size(), 3u);
  EXPECT_EQ(std::string(bytes.data(), 3), "\xff\xd8\xff");  // a JPEG, not PNG bytes
  ASSERT_EQ(shoot(dir.file("chart.jpeg"), {"--chart", "member"}).exitCode, 0);
  // The ".jpeg" spelling is accepted too, here for a chart picture.
  EXPECT_EQ(ReadBytes(dir.file("chart.jpeg")).at(0), '\xff');

  ProcessRun other = shoot(dir.file("shot.bmp"));
  // A .bmp name is refused with exit 1 before anything is written, so no file appears.
  EXPECT_EQ(other.exitCode, 1);
  EXPECT_TRUE(other.errors.contains(QStringLiteral(".png 或 .jpg"))) << other.errors.toStdString();
  EXPECT_FALSE(std::filesystem::exists(dir.file("shot.bmp")));

  const std::string fifo = dir.file("fifo.png");
  // mkfifo returns 0 on success. The FIFO takes a name ending in .png, so only its file type can
  // make the program refuse it.
  ASSERT_EQ(::mkfifo(fifo.c_str(), 0644), 0);
  // The window, chart and dialog paths each have to check the target's type before opening it.
  for (const QStringList& more : {QStringList{}, QStringList{"--chart", "member"}, QStringList{"--dialog", "dlg105"}}) {
    ProcessRun run = shoot(fifo, more);
    EXPECT_EQ(run.exitCode, 1) << more.join(' ').toStdString();  // -1: still waiting after 120 s
    EXPECT_TRUE(run.errors.contains(QStringLiteral("不是普通文件"))) << run.errors.toStdString();
  }
}

TEST(Screenshot, RendersEveryDialogByName) {
  TempDir dir;
  std::string file = dir.file("demo.KVRA");
  WriteDataFile(file, {"一层柱KZ1", "一层梁KL2"});
  std::string data = dir.file("data");
  std::filesystem::create_directories(data);
  std::filesystem::copy(std::string(KORVANE_BIN_DIR) + "/Info", data + "/Info",
                        std::filesystem::copy_options::recursive);
  // Each name must render a dialog-sized picture. The loop stops at the first name that fails to
  // exit cleanly.
  for (const char* name : {"dlg105", "dlg106", "dlg132", "dlg140", "dlg141", "dlg142", "dlg143",
                           "dlg150", "dlg151", "dlg152", "dlg154", "dlg155"}) {
    std::string png = dir.file(std::string(name) + ".png");
    QStringList args = {"--app-dir", QString::fromStdString(data), "--screenshot",
                        QString::fromStdString(png), "--dialog", QString::fromLatin1(name)};
    if (std::string_view(name) == "dlg151") args << "--batch";
    args << QString::fromStdString(file);
    ProcessRun run = RunKorvane(args);
    ASSERT_EQ(run.exitCode, 0) << name << run.errors.toStdString();
    QImage image(QString::fromStdString(png));
    ASSERT_FALSE(image.isNull()) << name;
    // A dialog, not the main window.
    EXPECT_LT(image.width(), 1366) << name;
  }
  // An unknown dialog name gives exit 1, and the error text repeats the name.
  ProcessRun unknown = RunKorvane({"--app-dir", QString::fromStdString(data), "--screenshot",
                                   QString::fromStdString(dir.file("x.png")), "--dialog", "dlg999"});
  EXPECT_EQ(unknown.exitCode, 1);
  EXPECT_TRUE(unknown.errors.contains(QStringLiteral("dlg999"))) << unknown.errors.toStdString();
}

}  // namespace
}  // namespace korvane
