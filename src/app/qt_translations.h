#pragma once
// Qt's own Chinese translations (standard buttons, file dialogs), from the folder Qt was
// installed with (Debian package qt6-translations-l10n).

class QCoreApplication;

namespace korvane {

// Makes Chinese (China) the default locale and installs qtbase_zh_CN on app; false when the
// translation files are not installed.
bool InstallQtTranslations(QCoreApplication& app);

}  // namespace korvane
