// Korvane: the main window of the rebound-hammer inspection program.
//   korvane [--app-dir DIR] [FILE.KVRA]
//   korvane --screenshot OUT.png [--select N] [--tick LIST] [--batch] [--dialog NAME] [FILE.KVRA]
//       renders the window after start-up and exits; --select shows member N, --tick ticks
//       members in the list, --batch runs 计算批构件 on them (刷新 in the batch-add dialog);
//       --dialog renders the dialog whose objectName is NAME (dlg150 …) instead
//   korvane --screenshot OUT.png --chart member|batch [--select N] [--tick LIST] FILE.KVRA
//       renders the strength chart of member N, or the histogram of the ticked members
//   korvane --screenshot OUT.png --standards
//       renders the 规程管理 dialog with the national standard's curves instead

#include <QApplication>
#include <QCheckBox>
#include <QComboBox>
#include <QLineEdit>
#include <QMessageBox>
#include <QPixmap>
#include <QRect>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <filesystem>
#include <memory>

#include "app/chart_screenshot.h"
#include "app/dialog_commands.h"
#include "app/main_window.h"
#include "app/qt_translations.h"
#include "app/screenshot_file.h"
#include "app/standards_screenshot.h"
#include "app/startup.h"
#include "app/window_geometry.h"
#include "cli/stderr_ui.h"
#include "model/open_project.h"
#include "ui/dialogs/batch_add_dialog.h"
#include "ui/dialogs/qt_ui.h"
#include "ui/panes/batch_panel.h"

namespace {

// Screenshots show the window at the size of a first start on a 1600×1000 screen.
const QSize kScreenshotSize = korvane::FirstStartSize(QRect(0, 0, 1600, 1000));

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
void ApplyScene(korvane::OpenProject& app, korvane::MainWindow& frame,
                const korvane::StartupOptions& options) {
  int count = app.document().members().GetSize();
  for (int i : options.tick) {
    if (i < count) app.SetTicked(i, true);
  }
  if (options.select && *options.select < count) app.SetCurrentMember(*options.select);
  // The status line names the opened file as the command line gave it, relative to the
  // working folder: a picture for the documentation shows no folder of the machine it was
  // made on.
  const std::string& path = app.document().currentPath();
  if (options.screenshot && !path.empty()) {
    std::error_code error;
    const auto relative = std::filesystem::proximate(path, error);
    if (!error && !relative.empty() && *relative.begin() != "..") app.ShowStatus(relative.string());
  }
  if (options.batch && !options.dialog) {
    if (auto* batch = frame.findChild<korvane::BatchPanel*>(QStringLiteral("dlg134"))) {
      batch->RunBatchCommand();
    }
  }
}

// The batch-add dialog of a screenshot: where no series was generated before, an example one
// (five members KR001 … of ten areas, 36 ± 4, carbonation 1.0 mm in three areas), then 刷新.
void ShowExampleSeries(korvane::BatchAddDialog& dialog, bool fresh) {
  auto set = [&dialog](const char* box, const char* text) {
    auto* edit = dialog.findChild<QLineEdit*>(QString::fromLatin1(box));
    if (edit && (edit->text().isEmpty() || edit->text() == QLatin1String("0") ||
                 edit->text() == QLatin1String("0.0"))) {
      edit->setText(QString::fromUtf8(text));
    }
  };
  set("1357", "5");
  set("1356", "10");
  set("1375", "1");
  set("1363", "36");
  set("1371", "4");
  set("1374", "1.0");
  set("1376", "0.5");
  set("1377", "0.5");
  if (auto* three = dialog.findChild<QCheckBox*>(QStringLiteral("1354"))) three->setChecked(true);
  if (fresh) {
    // An all-zero template: the national standard, C30, tested horizontally.
    const std::pair<const char*, int> choices[] = {{"1369", 5}, {"1370", 3}, {"1365", 4}};
    for (const auto& [box, index] : choices) {
      if (auto* combo = dialog.findChild<QComboBox*>(QString::fromLatin1(box))) combo->setCurrentIndex(index);
    }
  }
  dialog.Generate();
}

}  // namespace

int main(int argc, char** argv) {
  bool screenshot = WantsScreenshot(argc, argv);
  if (screenshot) ChoosePlatformForScreenshot();
  QApplication qapp(argc, argv);
  korvane::InstallQtTranslations(qapp);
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

  // The window's message boxes and file choosers; while rendering a screenshot nobody answers
  // dialogs: messages go to stderr instead. Both outlive the project that talks through them.
  korvane::QtUi dialogs;
  korvane::StderrUi stderrUi;
  korvane::OpenProject app;
  dialogs.SetCurrentPathSource([&app] { return app.document().currentPath(); });
  app.SetDialogPort(options->screenshot ? static_cast<korvane::UiPort*>(&stderrUi) : &dialogs);
  korvane::LoadStartupState(app, *paths);
  korvane::MainWindow frame(app);
  korvane::FinishStartup(app, frame, options->commandLine);
  ApplyScene(app, frame, *options);

  if (options->screenshot && standards) {
    if (korvane::Status s = korvane::RenderStandardsScreenshot(app, *options->screenshot); !s) {
      return Fail(s.error(), false);
    }
    return 0;
  }
  if (options->screenshot && options->chart) {
    if (korvane::Status s = korvane::RenderChartScreenshot(app, *options->chart, *options->screenshot); !s) {
      return Fail(s.error(), false);
    }
    return 0;
  }
  if (options->screenshot && options->dialog) {
    frame.resize(kScreenshotSize);
    frame.show();
    std::unique_ptr<QDialog> dialog(
        korvane::MakeDialogByName(frame, app, QString::fromStdString(*options->dialog)));
    if (!dialog) return Fail("没有可以打开的对话框：" + *options->dialog, false);
    if (auto* batchAdd = qobject_cast<korvane::BatchAddDialog*>(dialog.get()); batchAdd && options->batch) {
      ShowExampleSeries(*batchAdd, app.printConfig().memberTemplate.areaCount == 0);
    }
    dialog->show();
    QApplication::processEvents();
    if (korvane::Status s = korvane::SaveScreenshot(dialog->grab(), *options->screenshot); !s) {
      return Fail(s.error(), false);
    }
    return 0;
  }
  if (options->screenshot) {
    frame.resize(kScreenshotSize);
    frame.show();
    QApplication::processEvents();
    if (korvane::Status s = korvane::SaveScreenshot(frame.grab(), *options->screenshot); !s) {
      return Fail(s.error(), false);
    }
    return 0;
  }
  if (korvane::RestoreWindowGeometry(frame, app.dataDir())) {
    frame.show();
  } else {
    // First start: large and centred, then maximised; leaving maximised keeps a large window.
    korvane::ApplyFirstStartGeometry(frame);
    frame.showMaximized();
  }
  return QApplication::exec();
}
