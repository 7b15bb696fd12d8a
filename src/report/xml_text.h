#pragma once
// The bytes of a parsed XML part, written back without formatting; texts made fit for XML.

#include <string>

#include "records/result.h"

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

// Elements may nest this deep in a template part; the walks that fill a part go down one
// level of the machine's stack per level of nesting, and no real document comes near it.
inline constexpr int kMaxTemplateDepth = 256;

// Parses a part of a template so that it can be walked and written back: the part must be
// well-formed XML nested no deeper than kMaxTemplateDepth. A part the parser converted to
// UTF-8 (UTF-16, UTF-32, Latin-1) has its declaration changed to match the bytes written;
// a part read as UTF-8 but declared in another encoding is refused. The error names part.
Status ParseTemplatePart(pugi::xml_document& doc, const std::string& bytes, const std::string& part,
                         unsigned parseFlags);

}  // namespace korvane
