#include "app/qt_translations.h"

#include <QCoreApplication>
#include <QLibraryInfo>
#include <QLocale>
#include <QTranslator>

namespace korvane {

bool InstallQtTranslations(QCoreApplication& app) {
  // The program speaks Chinese whatever the locale of the session it runs in (C.UTF-8 too):
  // month and day names of the calendars and of the file choosers' dates come from the
  // default locale, the texts of Qt's own dialogs from its translations.
  QLocale chinese(QLocale::Chinese, QLocale::China);
  // Numbers stay as the program writes and reads them: no thousands separators.
  chinese.setNumberOptions(QLocale::OmitGroupSeparator | QLocale::RejectGroupSeparator);
  QLocale::setDefault(chinese);
  auto* translator = new QTranslator(&app);
  const QString folder = QLibraryInfo::path(QLibraryInfo::TranslationsPath);
  if (!translator->load(chinese, QStringLiteral("qtbase"), QStringLiteral("_"), folder)) {
    delete translator;
    return false;
  }
  return QCoreApplication::installTranslator(translator);
}

}  // namespace korvane
