#pragma once
// The stored logical fonts of the print configuration and Qt's fonts of the font dialog.

#include <QFont>

#include "settings/print_config.h"

namespace korvane {

// The font a font dialog starts from: face, point size (from the screen height at 96 dpi),
// weight and effects.
QFont QFontFromLogFont(const LogFont& font);

// The chosen font as a logical font: the height as a character height at 96 dpi, face in
// GBK (cut to the 31 bytes the record holds); the other fields of `base` are kept.
LogFont LogFontFromQFont(const QFont& font, const LogFont& base);

}  // namespace korvane
