#pragma once
// The bytes of a parsed XML part, written back without formatting.

#include <string>

namespace pugi {
class xml_document;
}

namespace korvane {

// Appends straight into one string: a long report's document part runs to tens of
// megabytes, and a string stream would hold it twice and copy it once more on the way out.
std::string XmlText(const pugi::xml_document& doc);

}  // namespace korvane
