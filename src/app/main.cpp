// Korvane: the main window of the rebound-hammer inspection program.
//   korvane [--app-dir DIR] [FILE.KVRA]
//   korvane --screenshot OUT.png [--select N] [--tick LIST] [--batch] [FILE.KVRA]
//       renders the window after start-up and exits; --select shows member N, --tick ticks
//       members in the list, --batch runs 计算批构件 on them
//   korvane --screenshot OUT.png --standards
//       renders the 规程管理 dialog with the national standard's curves instead

#include <QApplication>
#include <QMessageBox>
#include <QPixmap>
#include <cstdio>
#include <cstdlib>
#include <cstring>

#include "app/application.h"
#include "app/main_window.h"
#include "app/standards_screenshot.h"
#include "app/startup.h"
#include "ui/batch_panel.h"
#include "cli/stderr_ui.h"

namespace {

constexpr int kScreenshotWidth = 1366;
constexpr int kScreenshotHeight = 860;

bool WantsScreenshot(int argc, char** argv) {
  for (int i = 1; i < argc; ++i) {
    if (std::strcmp(argv[i], "--screenshot") == 0) return true;
  }
  return false;
}

// A screenshot needs no display: without one it is drawn off screen.
void ChoosePlatformForScreenshot() {
  bool hasDisplay = std::getenv("DISPLAY") || std::getenv("WAYLAND_DISPLAY");
  if (!hasDisplay && qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM")) {
    qputenv("QT_QPA_PLATFORM", "offscreen");
  }
}

int Fail(const std::string& message, bool interactive) {
  std::fprintf(stderr, "korvane: %s\n", message.c_str());
  if (interactive && QGuiApplication::platformName() != QLatin1String("offscreen")) {
    QMessageBox::critical(nullptr, QStringLiteral("Korvane"), QString::fromStdString(message));
  }
  return 1;
}

// Sets up what a screenshot shows; indexes outside the document are ignored.
void ApplyScene(korvane::Application& app, korvane::MainWindow& frame,
                const korvane::StartupOptions& options) {
  int count = app.document().members().GetSize();
  for (int i : options.tick) {
    if (i < count) app.SetTicked(i, true);
  }
  if (options.select && *options.select < count) app.SetCurrentMember(*options.select);
  if (options.batch) {
    if (auto* batch = frame.findChild<korvane::BatchPanel*>(QStringLiteral("dlg134"))) {
      batch->RunBatchCommand();
    }
  }
}

}  // namespace

int main(int argc, char** argv) {
  bool screenshot = WantsScreenshot(argc, argv);
  if (screenshot) ChoosePlatformForScreenshot();
  QApplication qapp(argc, argv);
  std::vector<std::string> args;
  bool standards = false;
  for (int i = 0; i < argc; ++i) {
    if (i > 0 && std::strcmp(argv[i], "--standards") == 0) {
      standards = true;
      continue;
    }
    args.emplace_back(argv[i]);
  }
  auto options = korvane::ParseStartupArguments(args);
  if (!options) return Fail(options.error(), !screenshot);

  auto exeDir = korvane::ExecutableDirectory();
  auto paths = korvane::ResolveAppPaths(exeDir ? *exeDir : std::string("./"), options->appDir,
                                        korvane::ReadPathEnvironment());
  if (!paths) return Fail(paths.error(), !screenshot);

  korvane::Application app;
  // While rendering a screenshot nobody answers dialogs: messages go to stderr instead.
  korvane::StderrUi stderrUi;
  if (options->screenshot) app.SetDialogPort(&stderrUi);
  korvane::LoadStartupState(app, *paths);
  korvane::MainWindow frame(app);
  korvane::FinishStartup(app, frame, options->commandLine);
  ApplyScene(app, frame, *options);

  if (options->screenshot && standards) {
    if (!korvane::RenderStandardsScreenshot(app, *options->screenshot)) {
      std::fprintf(stderr, "korvane: cannot write %s\n", options->screenshot->c_str());
      return 1;
    }
    return 0;
  }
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
