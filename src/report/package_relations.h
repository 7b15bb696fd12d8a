#pragma once
// Relationships and content types of an Office Open XML package, for parts the writer adds
// (pictures, drawings) beside those of the template.
#include <string>

#include "records/result.h"
#include "report/zip_package.h"

namespace korvane {

inline constexpr const char* kImageRelationship =
    "http://schemas.openxmlformats.org/officeDocument/2006/relationships/image";
inline constexpr const char* kDrawingRelationship =
    "http://schemas.openxmlformats.org/officeDocument/2006/relationships/drawing";

// "xl/worksheets/_rels/sheet1.xml.rels" for "xl/worksheets/sheet1.xml".
std::string RelationshipsPartOf(const std::string& part);

// Adds a relationship of source (created when missing) and returns its new id.
Result<std::string> AddRelationship(ZipPackage& package, const std::string& source, const std::string& type,
                                    const std::string& target);

// A relationship target ("../x.xml", "/xl/x.xml") resolved against the folder base ("xl/worksheets/").
std::string ResolvePart(const std::string& base, const std::string& target);

// The target part of the relationship id of source, resolved to a part name ("" when none).
std::string RelationshipTarget(const ZipPackage& package, const std::string& source, const std::string& id);

// A default content type by extension, and one for a single part ("/xl/drawings/d1.xml").
Status DeclareExtension(ZipPackage& package, const std::string& extension, const std::string& contentType);
Status DeclarePart(ZipPackage& package, const std::string& partName, const std::string& contentType);

// "name1.png", "name2.png", … : the first of folder + prefix + N + suffix not in the package.
std::string FreePartName(const ZipPackage& package, const std::string& prefix, const std::string& suffix);

}  // namespace korvane
