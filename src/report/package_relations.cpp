/*
 * Edits the relationship and content-type parts of an Office Open XML package held in a
 * ZipPackage, so that parts the writer adds are linked and typed. Each function parses the part it
 * needs with pugixml, changes it, and stores the serialised XML back through package.Put, keeping
 * no state of its own; successive calls see one another's changes only through the package.
 * ResolvePart and RelationshipsPartOf turn relationship targets and source part names into package
 * paths. AddRelationship and RelationshipTarget write and read ids, while DeclareExtension,
 * DeclarePart and FreePartName handle content types and new part names.
 */
#include "report/package_relations.h"

#include <pugixml.hpp>

#include <cctype>
#include <set>
#include <sstream>
#include <vector>

#include "report/xml_text.h"

namespace korvane {
namespace {

// Keeps the XML declaration so it is written back by XmlText, and keeps whitespace-only text that
// is the only child of an element, so template text such as a lone space survives the round trip.
constexpr unsigned kParseFlags = pugi::parse_default | pugi::parse_declaration | pugi::parse_ws_pcdata_single;
constexpr const char* kRelationshipsNs = "http://schemas.openxmlformats.org/package/2006/relationships";
constexpr const char* kTypesPart = "[Content_Types].xml";

// "xl/worksheets/sheet1.xml" gives "xl/worksheets/"; a part at the package root gives "".
std::string FolderOf(const std::string& part) {
  auto slash = part.rfind('/');
  return slash == std::string::npos ? std::string() : part.substr(0, slash + 1);
}

// Used only for a relationships part created from nothing, so the new part starts with the same
// kind of declaration a parsed one keeps.
void AddDeclaration(pugi::xml_document& doc) {
  pugi::xml_node decl = doc.append_child(pugi::node_declaration);
  decl.append_attribute("version") = "1.0";
  decl.append_attribute("encoding") = "UTF-8";
  decl.append_attribute("standalone") = "yes";
}

// The returned node lives inside types, so the caller must keep types alive while editing through
// it.
Result<pugi::xml_node> ContentTypes(ZipPackage& package, pugi::xml_document& types) {
  const std::string* bytes = package.Find(kTypesPart);
  if (!bytes) return Error{"模版缺少 [Content_Types].xml"};
  if (Status parsed = ParseTemplatePart(types, *bytes, kTypesPart, kParseFlags); !parsed) return Error{parsed.error()};
  return types.document_element();
}

}  // namespace

// A leading '/' makes the target absolute and ignores base. ".." drops the last segment (and is
// dropped itself at the root), while "." and empty segments are skipped. Example: base
// "xl/worksheets/" with "../drawings/d1.xml" gives "xl/drawings/d1.xml".
std::string ResolvePart(const std::string& base, const std::string& target) {
  std::string path = target.starts_with("/") ? target.substr(1) : base + target;
  std::vector<std::string> segs;
  std::stringstream ss(path);
  std::string seg;
  while (std::getline(ss, seg, '/')) {
    if (seg == "..") {
      if (!segs.empty()) segs.pop_back();
    } else if (!seg.empty() && seg != ".") {
      segs.push_back(seg);
    }
  }
  std::string out;
  for (auto& s : segs) out += (out.empty() ? "" : "/") + s;
  return out;
}

// "word/document.xml" gives "word/_rels/document.xml.rels"; a root part "a.xml" gives
// "_rels/a.xml.rels".
std::string RelationshipsPartOf(const std::string& part) {
  std::string folder = FolderOf(part);
  return folder + "_rels/" + part.substr(folder.size()) + ".rels";
}

Result<std::string> AddRelationship(ZipPackage& package, const std::string& source, const std::string& type,
                                    const std::string& target) {
  std::string relsPart = RelationshipsPartOf(source);
  pugi::xml_document rels;
  if (const std::string* bytes = package.Find(relsPart)) {
    if (Status parsed = ParseTemplatePart(rels, *bytes, relsPart, kParseFlags); !parsed) return Error{parsed.error()};
  }
  pugi::xml_node root = rels.document_element();
  // No relationships part yet (or an empty one): a new document gets the declaration and a
  // Relationships root in the package relationships namespace.
  if (!root) {
    AddDeclaration(rels);
    root = rels.append_child("Relationships");
    root.append_attribute("xmlns") = kRelationshipsNs;
  }
  // Ids of every existing child are collected, and the first free "rIdKq" + N is taken: with
  // rIdKq1 and rIdKq2 present, the new id is rIdKq3. Ids of any other form in the template cannot
  // collide.
  std::set<std::string> ids;
  for (pugi::xml_node r = root.first_child(); r; r = r.next_sibling()) ids.insert(r.attribute("Id").value());
  int k = 1;
  while (ids.count("rIdKq" + std::to_string(k))) ++k;
  std::string id = "rIdKq" + std::to_string(k);
  pugi::xml_node rel = root.append_child("Relationship");
  rel.append_attribute("Id") = id.c_str();
  rel.append_attribute("Type") = type.c_str();
  rel.append_attribute("Target") = target.c_str();
  package.Put(relsPart, XmlText(rels));
  return id;
}

std::string RelationshipTarget(const ZipPackage& package, const std::string& source, const std::string& id) {
  std::string relsPart = RelationshipsPartOf(source);
  const std::string* bytes = package.Find(relsPart);
  if (!bytes) return {};
  pugi::xml_document rels;
  // Unlike AddRelationship, a part that fails to parse gives "" rather than an error. A found
  // target is resolved against the source's own folder.
  if (!rels.load_buffer(bytes->data(), bytes->size(), kParseFlags)) return {};
  for (pugi::xml_node r = rels.document_element().first_child(); r; r = r.next_sibling()) {
    if (id == r.attribute("Id").value()) return ResolvePart(FolderOf(source), r.attribute("Target").value());
  }
  return {};
}

Status DeclareExtension(ZipPackage& package, const std::string& extension, const std::string& contentType) {
  pugi::xml_document types;
  auto root = ContentTypes(package, types);
  if (!root) return Error{root.error()};
  for (pugi::xml_node d = root->child("Default"); d; d = d.next_sibling("Default")) {
    std::string ext = d.attribute("Extension").value();
    // Only the existing entry is lower-cased, so a match is found only when extension itself is
    // passed in lower case; otherwise a second Default is added.
    for (char& c : ext) c = static_cast<char>(std::tolower(static_cast<unsigned char>(c)));
    if (ext == extension) return Status::Ok();
  }
  // The new Default is placed as the root's first child.
  pugi::xml_node d = root->prepend_child("Default");
  d.append_attribute("Extension") = extension.c_str();
  d.append_attribute("ContentType") = contentType.c_str();
  package.Put(kTypesPart, XmlText(types));
  return Status::Ok();
}

Status DeclarePart(ZipPackage& package, const std::string& partName, const std::string& contentType) {
  pugi::xml_document types;
  auto root = ContentTypes(package, types);
  if (!root) return Error{root.error()};
  // No existing Override for partName is looked for; each call adds one more.
  pugi::xml_node o = root->append_child("Override");
  o.append_attribute("PartName") = partName.c_str();
  o.append_attribute("ContentType") = contentType.c_str();
  package.Put(kTypesPart, XmlText(types));
  return Status::Ok();
}

std::string FreePartName(const ZipPackage& package, const std::string& prefix, const std::string& suffix) {
  // Counting starts at 1: with prefix "xl/media/image" and suffix ".png", existing image1.png and
  // image2.png give "xl/media/image3.png".
  int n = 1;
  while (package.Has(prefix + std::to_string(n) + suffix)) ++n;
  return prefix + std::to_string(n) + suffix;
}

}  // namespace korvane
