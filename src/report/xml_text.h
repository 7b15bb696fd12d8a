#pragma once
// The bytes of a parsed XML part, written back without formatting; texts made fit for XML.

#include <string>

namespace pugi {
class xml_document;
}

namespace korvane {

// Appends straight into one string: a long report's document part runs to tens of
// megabytes, and a string stream would hold it twice and copy it once more on the way out.
std::string XmlText(const pugi::xml_document& doc);

// The text without the control characters XML cannot hold (all below 0x20 except tab and the
// line breaks); they would make the document unreadable.
std::string XmlSafe(const std::string& text);

}  // namespace korvane
