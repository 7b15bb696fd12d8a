#pragma once
// The real main window started the way the application starts, in a temporary application
// folder, with a scripted UI port for message boxes and file dialogs.

#include <gtest/gtest.h>

#include <QAbstractButton>
#include <QAction>
#include <QApplication>
#include <QKeyEvent>
#include <QLineEdit>
#include <QMenu>
#include <QTableView>
#include <QTest>
#include <QTimer>
#include <filesystem>
#include <functional>
#include <memory>

#include "app/main_window.h"
#include "app/startup.h"
#include "model/open_project.h"
#include "support/test_support.h"
#include "ui/panes/member_list_pane.h"

namespace korvane::test {

class Window {
 public:
  explicit Window(const std::string& commandLine = "") {
    // The rule files are assembled beside the built programs; the settings files go to a
    // fresh data folder.
    dataDir = (dir.path() / "data").string() + "/";
    std::filesystem::create_directories(dataDir);
    app.SetDialogPort(&ui);
    LoadStartupState(app, AppPaths{std::string(KORVANE_BIN_DIR) + "/", dataDir});
    frame = std::make_unique<MainWindow>(app);
    frame->SetProcessEnd([this](int code) { ends.push_back(code); });
    FinishStartup(app, *frame, commandLine);
    frame->resize(1200, 800);
    frame->show();
    QApplication::processEvents();
  }

  // The title as set, without the place "[*]" where the window marks unsaved changes.
  QString Title() const { return frame->windowTitle().remove(QStringLiteral("[*]")); }
  QAction* Cmd(int id) const { return frame->findChild<QAction*>(QStringLiteral("cmd%1").arg(id)); }
  MemberListPane* List() const { return frame->findChild<MemberListPane*>("dlg102"); }
  QTableView* Table() const { return frame->findChild<QTableView*>("1000"); }
  QLineEdit* NameEditor() const { return frame->findChild<QLineEdit*>("1359"); }
  QString Cell(int row, int column) const {
    return Table()->model()->index(row, column).data().toString();
  }
  int Rows() const { return Table()->model()->rowCount(); }
  void FocusList() {
    Table()->setFocus(Qt::OtherFocusReason);
    frame->SetActivePane(MainWindow::kMemberList);
    QApplication::processEvents();
  }
  // Runs a command of context menu 135 as the user would pick it.
  bool ContextCommand(int id) {
    std::unique_ptr<QMenu> menu(List()->BuildContextMenu(nullptr));
    auto* a = menu->findChild<QAction*>(QStringLiteral("cmd%1").arg(id));
    if (!a || !a->isEnabled()) return false;
    a->trigger();
    return true;
  }
  // Texts of the recent-file popup, in order.
  QStringList RecentTexts() const {
    QStringList texts;
    for (QAction* a : frame->recentMenu()->actions()) {
      if (!a->isSeparator()) texts << a->text();
    }
    return texts;
  }
  void ClickRow(int row, Qt::KeyboardModifiers modifiers = Qt::NoModifier) {
    QRect r = Table()->visualRect(Table()->model()->index(row, 2));
    QTest::mouseClick(Table()->viewport(), Qt::LeftButton, modifiers, r.center());
  }
  void ClickCheckBox(int row) {
    QRect r = Table()->visualRect(Table()->model()->index(row, 0));
    QTest::mouseClick(Table()->viewport(), Qt::LeftButton, Qt::NoModifier,
                      QPoint(r.left() + 10, r.center().y()));
  }

  TempDir dir;
  std::string dataDir;
  RecordingUi ui;
  OpenProject app;
  std::unique_ptr<MainWindow> frame;
  std::vector<int> ends;  // exit codes the close prompt ended the process with
};

// Types text key by key as a keyboard with an input method would deliver it (QTest's key
// clicks take Latin letters only).
inline void TypeText(QWidget* widget, const QString& text) {
  for (QChar c : text) {
    QKeyEvent press(QEvent::KeyPress, 0, Qt::NoModifier, QString(c));
    QApplication::sendEvent(widget, &press);
    QKeyEvent release(QEvent::KeyRelease, 0, Qt::NoModifier, QString(c));
    QApplication::sendEvent(widget, &release);
  }
}

// Acts on the next modal dialog once it is shown (the command that opens it blocks).
inline void OnNextModal(std::function<void(QWidget*)> act) {
  auto* timer = new QTimer;
  auto tries = std::make_shared<int>(0);
  QObject::connect(timer, &QTimer::timeout, [timer, act, tries] {
    QWidget* modal = QApplication::activeModalWidget();
    if (modal && modal->isVisible()) {
      timer->stop();
      timer->deleteLater();
      act(modal);
    } else if (++*tries > 500) {
      timer->stop();
      timer->deleteLater();
    }
  });
  timer->start(10);
}

// A control of a dialog by its number; a missing one fails the test.
template <class T = QWidget>
T* Child(QWidget* dialog, const char* name) {
  T* child = dialog->findChild<T*>(QString::fromLatin1(name));
  EXPECT_NE(child, nullptr) << name;
  return child;
}

inline void Click(QWidget* dialog, const char* name) { Child<QAbstractButton>(dialog, name)->click(); }

}  // namespace korvane::test
