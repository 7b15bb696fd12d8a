#include <QApplication>
#include <QHeaderView>
#include <QMainWindow>
#include <QTableWidget>

#include "cli/stderr_ui.h"
#include "document/document.h"
#include "records/gbk_text.h"

// A first window: opens the member data file named on the command line and lists its members.
int main(int argc, char** argv) {
  QApplication app(argc, argv);
  korvane::Document doc;
  korvane::StderrUi ui;
  QStringList args = app.arguments();
  if (args.size() > 1) doc.ReadMemberFile(args[1].toStdString(), false, ui, {});

  QMainWindow window;
  window.setWindowTitle(args.size() > 1 ? "Korvane - " + args[1] : "Korvane");
  auto* table = new QTableWidget(doc.members().GetSize(), 2, &window);
  table->setObjectName("1000");
  table->setHorizontalHeaderLabels({"序号", "构件名称"});
  for (int i = 0; i < doc.members().GetSize(); ++i) {
    const auto& m = doc.members().ElementAt(i);
    table->setItem(i, 0, new QTableWidgetItem(QString::number(i + 1)));
    table->setItem(i, 1, new QTableWidgetItem(QString::fromStdString(korvane::FieldUtf8(m.name))));
  }
  table->horizontalHeader()->setStretchLastSection(true);
  window.setCentralWidget(table);
  window.resize(800, 600);
  window.show();
  return app.exec();
}
