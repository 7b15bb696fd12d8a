#include <QApplication>

#include "app/application.h"
#include "app/main_frame.h"

int main(int argc, char** argv) {
  QApplication qapp(argc, argv);
  korvane::Application app;
  korvane::CMainFrame frame(app);
  frame.showMaximized();
  return qapp.exec();
}
