#pragma once
// A screenshot written to the file the user named: PNG or JPEG as the name ends (.png, .jpg,
// .jpeg, any case), any other ending refused, so a .jpg never holds PNG bytes. The file is
// replaced in one step, and a name that exists as something other than a regular file (a
// FIFO, a device, a folder) is refused before anything is written.
#include <QPixmap>

#include <string>

#include "records/result.h"

namespace korvane {

Status SaveScreenshot(const QPixmap& picture, const std::string& path);

}  // namespace korvane
