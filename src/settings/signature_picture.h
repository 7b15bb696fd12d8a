#pragma once
// Signature pictures: dataDir + "Image/" + the person's name + ".bmp".

#include <string>
#include <string_view>

#include "records/result.h"

namespace korvane {

// The picture file of a person (name as UTF-8). A name that is not a plain file name (empty,
// ".", or holding "..", '/', '\\' or a control character) gives an error instead of a path.
Result<std::string> SignaturePicturePath(std::string_view dataDir, std::string_view name);

}  // namespace korvane
