// Korvane: the main window of the rebound-hammer inspection program.
//   korvane [--app-dir DIR] [FILE.KVRA]
//   korvane --screenshot OUT.png [FILE.KVRA]   renders the window after start-up and exits

#include <QApplication>
#include <QMessageBox>
#include <QPixmap>
#include <cstdio>

#include "app/application.h"
#include "app/main_frame.h"
#include "app/startup.h"

namespace {

constexpr int kScreenshotWidth = 1366;
constexpr int kScreenshotHeight = 860;

int Fail(const std::string& message) {
  std::fprintf(stderr, "korvane: %s\n", message.c_str());
  QMessageBox::critical(nullptr, QStringLiteral("Korvane"), QString::fromStdString(message));
  return 1;
}

}  // namespace

int main(int argc, char** argv) {
  QApplication qapp(argc, argv);
  std::vector<std::string> args;
  for (int i = 0; i < argc; ++i) args.emplace_back(argv[i]);
  auto options = korvane::ParseStartupArguments(args);
  if (!options) return Fail(options.error());

  auto exeDir = korvane::ExecutableDirectory();
  auto paths = korvane::ResolveAppPaths(exeDir ? *exeDir : std::string("./"), options->appDir,
                                        korvane::ReadPathEnvironment());
  if (!paths) return Fail(paths.error());

  korvane::Application app;
  korvane::LoadStartupState(app, *paths);
  korvane::CMainFrame frame(app);
  korvane::FinishStartup(app, frame, options->commandLine);

  if (options->screenshot) {
    frame.resize(kScreenshotWidth, kScreenshotHeight);
    frame.show();
    QApplication::processEvents();
    if (!frame.grab().save(QString::fromStdString(*options->screenshot), "PNG")) {
      std::fprintf(stderr, "korvane: cannot write %s\n", options->screenshot->c_str());
      return 1;
    }
    return 0;
  }
  frame.showMaximized();
  return QApplication::exec();
}
