#pragma once
// The toolbar's icons and the application icon, drawn in code so they stay crisp at 16×16
// and 32×32 (high-DPI) and consistent in style: dark outline, one accent colour each.

#include <QIcon>

namespace korvane {

// Icon of a toolbar command; a null icon for an unknown command.
QIcon CommandIcon(int id);
QIcon ApplicationIcon();

}  // namespace korvane
