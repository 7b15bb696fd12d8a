/*
 * Turns a UTF-8 status text into one trimmed Qt line, dropping carriage returns and turning
 * newlines into spaces.
 */
#include "model/status_line.h"

namespace korvane {

QString StatusLine(std::string_view text) {
  QString line = QString::fromUtf8(text.data(), static_cast<qsizetype>(text.size()));
  line.remove(QLatin1Char('\r'));
  line.replace(QLatin1Char('\n'), QLatin1Char(' '));
  return line.trimmed();
}

}  // namespace korvane
