// The filling of word-processor templates as it was before the writer streamed: the whole
// document as one tree, every repeated part copied into it. The tests hold the streaming
// writer to it, part for part.
#include "tree_docx_fill.h"

#include "report/docx_fill.h"

#include <pugixml.hpp>

#include <algorithm>
#include <cstring>
#include <set>
#include <sstream>
#include <vector>

#include "report/package_relations.h"
#include "report/xml_text.h"

namespace korvane::tree {
namespace {

// Keeps the XML declaration so it is written back with the part. Also keeps a whitespace-only text
// node when it is its element's only child, so a run holding a single space survives parsing.
constexpr unsigned kParseFlags =
    pugi::parse_default | pugi::parse_declaration | pugi::parse_ws_pcdata_single;

// Compares the qualified name as written. A part that binds the WordprocessingML namespace to a
// prefix other than "w" therefore matches nothing here.
bool Is(const pugi::xml_node& n, const char* name) { return std::strcmp(n.name(), name) == 0; }

// Strips only spaces and tabs from both ends: "  {{#a}}\t" becomes "{{#a}}", and a string of
// blanks becomes empty.
std::string Trim(const std::string& s) {
  auto b = s.find_first_not_of(" \t");
  if (b == std::string::npos) return {};
  auto e = s.find_last_not_of(" \t");
  return s.substr(b, e - b + 1);
}

// The text nodes of a paragraph in reading order.
void CollectTexts(pugi::xml_node node, std::vector<pugi::xml_node>& out) {
  // Stops at nested paragraphs and tables, such as a text box's content, so their text is never
  // joined with this paragraph's.
  for (pugi::xml_node c = node.first_child(); c; c = c.next_sibling()) {
    if (Is(c, "w:t")) {
      out.push_back(c);
    } else if (!Is(c, "w:p") && !Is(c, "w:tbl")) {
      CollectTexts(c, out);
    }
  }
}

std::string TextOf(const pugi::xml_node& t) { return t.text().get(); }

// A run's text, spaces kept; a record text carrying a control character stays readable.
void SetText(pugi::xml_node t, const std::string& text) {
  t.text().set(XmlSafe(text).c_str());
  // The attribute keeps leading and trailing spaces of a filled value from being dropped when the
  // document is read.
  if (!t.attribute("xml:space")) t.append_attribute("xml:space") = "preserve";
}

std::string ParagraphText(pugi::xml_node p) {
  std::vector<pugi::xml_node> texts;
  CollectTexts(p, texts);
  std::string joined;
  for (auto& t : texts) joined += TextOf(t);
  return joined;
}

// Every text in node's paragraphs joined (a table row or cell).
std::string AllText(pugi::xml_node node) {
  // Unlike CollectTexts, this descends into everything, nested tables included, so a row marker or
  // merge field anywhere in a row or cell is found.
  std::string s;
  for (pugi::xml_node c = node.first_child(); c; c = c.next_sibling()) {
    if (Is(c, "w:t")) s += TextOf(c);
    else s += AllText(c);
  }
  return s;
}

// open is true for "{{#" and false for "{{/"; pageBreak is set only by the "page" option.
struct Marker {
  bool open = false;
  std::string name;
  bool pageBreak = false;
};

// "{{#name}}", "{{#name page}}" or "{{/name}}" standing alone.
bool ParseMarker(const std::string& text, Marker& m) {
  // Example: "{{#items page}}" gives inner "#items page", so open is true, name is "items" and
  // pageBreak is true. The size check rejects "{{#}}", which has room for no name.
  std::string t = Trim(text);
  if (t.size() < 6 || t.compare(0, 2, "{{") != 0 || t.compare(t.size() - 2, 2, "}}") != 0) return false;
  std::string inner = Trim(t.substr(2, t.size() - 4));
  if (inner.empty() || (inner[0] != '#' && inner[0] != '/')) return false;
  // Rejects a paragraph with two markers. For "{{#a}}x{{/a}}" the inner text "#a}}x{{/a" contains
  // "}}", so it is not taken as a marker.
  if (inner.find("{{") != std::string::npos || inner.find("}}") != std::string::npos) return false;
  m.open = inner[0] == '#';
  std::istringstream words(inner.substr(1));
  words >> m.name;
  std::string option;
  // Any word after the name other than "page" is ignored.
  while (words >> option) {
    if (option == "page") m.pageBreak = true;
  }
  return !m.name.empty();
}

// "{{#name}}" somewhere in a text: the name of a repeated row.
std::string RowMarker(const std::string& text) {
  // Only the first "{{#" in the text counts, and its first word is the name: "x {{#rows}} y" gives
  // "rows". If no "}}" follows, the result is empty.
  auto s = text.find("{{#");
  if (s == std::string::npos) return {};
  auto e = text.find("}}", s);
  if (e == std::string::npos) return {};
  std::istringstream words(text.substr(s + 3, e - s - 3));
  std::string name;
  words >> name;
  return name;
}

// Adds the picture to the package and a relationship of part to it; returns the id.
Result<std::string> EmbedPicture(ZipPackage& package, const std::string& part, const std::string& png) {
  std::string media = FreePartName(package, "word/media/korvane-qr", ".png");
  package.Put(media, png);
  if (Status s = DeclareExtension(package, "png", "image/png"); !s) return Error{s.error()};
  // Template parts lie in word/, as the media folder does.
  return AddRelationship(package, part, kImageRelationship, media.substr(std::string("word/").size()));
}

// The run that shows an embedded picture inline, size in EMU (1 mm = 36000).
std::string PictureRunXml(const std::string& relId, int docPrId, long long sizeEmu) {
  // cx and cy both take sizeEmu, so the picture is square; a 25 mm side gives 25 * 36000 = 900000
  // EMU. The same id fills both wp:docPr and pic:cNvPr.
  std::string size = std::to_string(sizeEmu);
  std::string id = std::to_string(docPrId);
  return "<w:r><w:drawing><wp:inline distT=\"0\" distB=\"0\" distL=\"0\" distR=\"0\">"
         "<wp:extent cx=\"" + size + "\" cy=\"" + size + "\"/><wp:docPr id=\"" + id + "\" name=\"QR " + id + "\"/>"
         "<wp:cNvGraphicFramePr><a:graphicFrameLocks noChangeAspect=\"1\"/></wp:cNvGraphicFramePr>"
         "<a:graphic><a:graphicData uri=\"http://schemas.openxmlformats.org/drawingml/2006/picture\">"
         "<pic:pic><pic:nvPicPr><pic:cNvPr id=\"" + id + "\" name=\"qr.png\"/><pic:cNvPicPr/></pic:nvPicPr>"
         "<pic:blipFill><a:blip r:embed=\"" + relId + "\"/><a:stretch><a:fillRect/></a:stretch></pic:blipFill>"
         "<pic:spPr><a:xfrm><a:off x=\"0\" y=\"0\"/><a:ext cx=\"" + size + "\" cy=\"" + size + "\"/></a:xfrm>"
         "<a:prstGeom prst=\"rect\"><a:avLst/></a:prstGeom></pic:spPr></pic:pic>"
         "</a:graphicData></a:graphic></wp:inline></w:drawing></w:r>";
}

// The prefixes the picture run uses, declared on the part's root when it lacks them.
void DeclarePictureNamespaces(pugi::xml_node root) {
  static const std::pair<const char*, const char*> kNamespaces[] = {
      {"xmlns:wp", "http://schemas.openxmlformats.org/drawingml/2006/wordprocessingDrawing"},
      {"xmlns:a", "http://schemas.openxmlformats.org/drawingml/2006/main"},
      {"xmlns:pic", "http://schemas.openxmlformats.org/drawingml/2006/picture"},
      {"xmlns:r", "http://schemas.openxmlformats.org/officeDocument/2006/relationships"},
  };
  // Only prefixes the root lacks are added; an existing declaration of the same prefix is left as
  // it is.
  for (const auto& [name, uri] : kNamespaces) {
    if (!root.attribute(name)) root.append_attribute(name) = uri;
  }
}

// One Filler serves every part of a document. Its scope stack, used-field record, first error and
// picture counter carry over from part to part. SetPart must precede FillPart so that a picture's
// relationship goes to the part being filled.
class Filler {
 public:
  // The outermost scope is the whole data with an empty prefix. Each list item is pushed above it
  // only while its own copies are filled.
  Filler(const FillData& root, ZipPackage& package) : package_(package) { scopes_.push_back({&root, ""}); }

  void SetPart(const std::string& part, pugi::xml_node root) {
    part_ = part;
    root_ = root;
  }

  void FillPart(pugi::xml_node root) { ExpandContainer(root); }

  const std::string& error() const { return error_; }
  bool failed() const { return !error_.empty(); }

  // Values of the format that no template field took.
  void CheckAllUsed(const FillData& data, const std::string& prefix) {
    // Called after all parts are filled. It stops at the first format field or list that the used
    // record lacks.
    for (const auto& [name, value] : data.fields) {
      if (failed()) return;
      if (!used_.count(prefix + name)) Fail("模版中缺少字段 {{" + name + "}}");
    }
    for (const auto& [name, items] : data.lists) {
      if (failed()) return;
      if (!used_.count(prefix + "#" + name)) {
        Fail("模版中缺少重复部分 {{#" + name + "}}");
        return;
      }
      // The fields of every item are checked together: items of one list share a template.
      FillData merged;
      for (const auto& item : items) {
        for (const auto& f : item.fields) merged.fields.emplace(f.first, std::string());
        for (const auto& l : item.lists) {
          auto& dst = merged.lists[l.first];
          dst.insert(dst.end(), l.second.begin(), l.second.end());
        }
      }
      // Example: list "rows" with items {a} and {a, b} merges to fields a and b, checked as
      // "rows.a" and "rows.b". An empty list merges to nothing, so no item field of it is checked.
      CheckAllUsed(merged, prefix + name + ".");
    }
  }

 private:
  struct Scope {
    const FillData* data;
    std::string prefix;  // "" at the top, "list." inside a list, for the used-field record
  };

  void Fail(const std::string& message) {
    // Only the first message is kept. Callers test failed() to stop walking, so later faults go
    // unrecorded.
    if (error_.empty()) error_ = message;
  }

  const std::string* FindField(const std::string& name) {
    // Innermost scope first, so an item's field hides a top-level field of the same name. The hit
    // is recorded under the prefix of the scope that held it, e.g. "rows.a" rather than "a".
    for (auto it = scopes_.rbegin(); it != scopes_.rend(); ++it) {
      auto f = it->data->fields.find(name);
      if (f != it->data->fields.end()) {
        used_.insert(it->prefix + name);
        return &f->second;
      }
    }
    return nullptr;
  }

  const std::string* FindPicture(const std::string& name) {
    // Searched innermost first like fields, but a found picture is not added to the used record.
    for (auto it = scopes_.rbegin(); it != scopes_.rend(); ++it) {
      auto f = it->data->pictures.find(name);
      if (f != it->data->pictures.end()) return &f->second;
    }
    return nullptr;
  }

  void PlacePicture(pugi::xml_node run, const std::string& png) {
    auto id = EmbedPicture(package_, part_, png);
    if (!id) {
      Fail(id.error());
      return;
    }
    pugi::xml_document fragment;
    // The wrapper element gives the run a single parent to parse under. Only the w:r inside it is
    // copied into the part, whose root gets the real namespace URIs on the next line.
    std::string xml = "<x xmlns:w=\"w\" xmlns:wp=\"wp\" xmlns:a=\"a\" xmlns:pic=\"pic\" xmlns:r=\"r\">" +
                      PictureRunXml(*id, 7000 + pictureCount_++, static_cast<long long>(kReportQrMm) * 36000) + "</x>";
    fragment.load_string(xml.c_str());
    DeclarePictureNamespaces(root_);
    pugi::xml_node parent = run.parent();
    // The field's run stays in place and the picture run follows it.
    parent.insert_copy_after(fragment.first_child().first_child(), run);
  }

  const std::vector<FillData>* FindList(const std::string& name, std::string& prefix) {
    // Sets prefix to the path item fields are recorded under: top-level "rows" gives "rows.", and
    // a list "cells" found in a "rows" item's scope gives "rows.cells.".
    for (auto it = scopes_.rbegin(); it != scopes_.rend(); ++it) {
      auto l = it->data->lists.find(name);
      if (l != it->data->lists.end()) {
        used_.insert(it->prefix + "#" + name);
        prefix = it->prefix + name + ".";
        return &l->second;
      }
    }
    return nullptr;
  }

  // Replaces every {{field}} of a paragraph; markers are dropped when allowed (row markers).
  void FillParagraph(pugi::xml_node p, bool dropMarkers) {
    // A field is often split over several runs, so the run texts are joined. Each field's span is
    // then mapped back onto the runs it covers.
    std::vector<pugi::xml_node> texts;
    CollectTexts(p, texts);
    if (texts.empty()) return;
    std::vector<std::string> parts;
    for (auto& t : texts) parts.push_back(TextOf(t));
    std::size_t pos = 0;
    bool changed = false;
    std::vector<std::pair<std::size_t, const std::string*>> pictures;  // text index, PNG
    while (!failed()) {
      // joined and starts are rebuilt on every pass from the parts edited by earlier passes.
      std::string joined;
      std::vector<std::size_t> starts;
      for (auto& s : parts) {
        starts.push_back(joined.size());
        joined += s;
      }
      std::size_t s = joined.find("{{", pos);
      if (s == std::string::npos) break;
      std::size_t e = joined.find("}}", s + 2);
      if (e == std::string::npos) {
        // Left as it is, the field would reach the report as literal text.
        std::size_t cut = std::min(joined.size(), s + 40);
        while (cut < joined.size() && (static_cast<unsigned char>(joined[cut]) & 0xC0) == 0x80) --cut;
        Fail("模版中的 " + joined.substr(s, cut - s) + " 没有结尾的 }}");
        return;
      }
      std::string token = Trim(joined.substr(s + 2, e - s - 2));
      std::string value;
      const std::string* picture = nullptr;
      // When markers may be dropped, value stays empty, so the marker text is simply removed.
      if (!token.empty() && (token[0] == '#' || token[0] == '/')) {
        if (!dropMarkers) {
          Fail("模版中的 {{" + token + "}} 须单独占一个段落，或放在要重复的表格行中");
          return;
        }
      } else if (token == kQrField) {
        // Filled below, once the text of the run is final.
        picture = FindPicture(token);
      } else {
        const std::string* v = FindField(token);
        if (!v) {
          Fail("模版中的字段 {{" + token + "}} 不属于本格式");
          return;
        }
        value = *v;
      }
      std::size_t end = e + 2;  // one past the field
      std::size_t i = 0, j = 0;
      // Example: parts "Na{{na" and "me}} x" join to "Na{{name}} x", with s = 2 and end = 10. Part
      // 0 covers 0..5, so i = 0; part 1 covers 6..11, so j = 1. The tail is " x", part 0 becomes
      // "Na" plus the value, and part 1 becomes " x".
      for (std::size_t k = 0; k < parts.size(); ++k) {
        if (starts[k] <= s && s < starts[k] + parts[k].size()) i = k;
        if (starts[k] < end && end <= starts[k] + parts[k].size()) j = k;
      }
      if (picture) pictures.push_back({i, picture});
      std::string tail = parts[j].substr(end - starts[j]);
      parts[i] = parts[i].substr(0, s - starts[i]) + value + (i == j ? tail : std::string());
      if (i != j) {
        for (std::size_t k = i + 1; k < j; ++k) parts[k].clear();
        parts[j] = tail;
      }
      // Searching resumes after the inserted value, so a value that itself contains "{{" is never
      // read as a field.
      pos = s + value.size();
      changed = true;
    }
    if (changed) {
      // Only texts whose content changed are rewritten, so untouched runs get no xml:space
      // attribute.
      for (std::size_t k = 0; k < texts.size(); ++k) {
        if (TextOf(texts[k]) != parts[k]) SetText(texts[k], parts[k]);
      }
    }
    // The picture goes after the run that held the field's first character.
    for (const auto& [k, png] : pictures) {
      if (failed()) return;
      PlacePicture(texts[k].parent(), *png);
    }
  }

  void ExpandNode(pugi::xml_node n) {
    // Used for the copies of a block body. Each copy is filled as a paragraph, a table or a
    // container.
    if (Is(n, "w:p")) FillParagraph(n, false);
    else if (Is(n, "w:tbl")) ExpandTable(n);
    else ExpandContainer(n);
  }

  void ExpandContainer(pugi::xml_node container) {
    pugi::xml_node child = container.first_child();
    while (child && !failed()) {
      Marker m;
      // Only a paragraph whose whole text is one marker starts or ends a block. A marker mixed
      // with other text reaches FillParagraph and fails there.
      if (Is(child, "w:p") && ParseMarker(ParagraphText(child), m)) {
        if (!m.open) {
          Fail("模版中的 {{/" + m.name + "}} 前面没有 {{#" + m.name + "}}");
          return;
        }
        // Resumes at the node after the block. The copies ExpandBlock inserted and filled lie
        // before that node, so they are not visited again.
        child = ExpandBlock(container, child, m);
        continue;
      }
      if (Is(child, "w:p")) FillParagraph(child, false);
      else if (Is(child, "w:tbl")) ExpandTable(child);
      else if (!Is(child, "w:sectPr") && !Is(child, "w:tblPr") && !Is(child, "w:tcPr")) ExpandContainer(child);
      child = child.next_sibling();
    }
  }

  // Repeats the nodes between a start and an end marker; returns the node after the block.
  pugi::xml_node ExpandBlock(pugi::xml_node container, pugi::xml_node start, const Marker& m) {
    std::vector<pugi::xml_node> body;
    pugi::xml_node end;
    // The first closing marker with the same name ends the body.
    for (pugi::xml_node c = start.next_sibling(); c; c = c.next_sibling()) {
      Marker e;
      if (Is(c, "w:p") && ParseMarker(ParagraphText(c), e) && !e.open && e.name == m.name) {
        end = c;
        break;
      }
      body.push_back(c);
    }
    // The null node returned on failure ends the caller's loop.
    if (!end) {
      Fail("模版中的 {{#" + m.name + "}} 没有对应的 {{/" + m.name + "}}");
      return {};
    }
    std::string prefix;
    const std::vector<FillData>* items = FindList(m.name, prefix);
    if (!items) {
      Fail("模版中的重复部分 {{#" + m.name + "}} 不属于本格式");
      return {};
    }
    for (std::size_t idx = 0; idx < items->size() && !failed(); ++idx) {
      // Three items get two page-break paragraphs, one before the second item's copies and one
      // before the third's.
      if (idx > 0 && m.pageBreak) {
        pugi::xml_node br = container.insert_child_before("w:p", start).append_child("w:r").append_child("w:br");
        br.append_attribute("w:type") = "page";
      }
      std::vector<pugi::xml_node> copies;
      // Copies go before the start marker, so the items come out in order. The template body stays
      // untouched for the next item.
      for (auto& b : body) copies.push_back(container.insert_copy_before(b, start));
      scopes_.push_back({&(*items)[idx], prefix});
      for (auto& c : copies) {
        if (failed()) break;
        ExpandNode(c);
      }
      scopes_.pop_back();
    }
    // Taken before the removals. The template body and both markers go only after all items, so an
    // empty list leaves nothing of the block.
    pugi::xml_node after = end.next_sibling();
    for (auto& b : body) container.remove_child(b);
    container.remove_child(start);
    container.remove_child(end);
    return after;
  }

  void ExpandTable(pugi::xml_node tbl) {
    pugi::xml_node row = tbl.first_child();
    while (row && !failed()) {
      // Taken before the row can be removed, so the walk continues past the new copies to the next
      // template row.
      pugi::xml_node next = row.next_sibling();
      if (!Is(row, "w:tr")) {
        row = next;
        continue;
      }
      // A row with "{{#name}}" in any cell is repeated once per list item. Rows without one are
      // filled in the current scope.
      std::string listName = RowMarker(AllText(row));
      if (listName.empty()) {
        for (pugi::xml_node cell = row.first_child(); cell; cell = cell.next_sibling()) {
          if (Is(cell, "w:tc")) ExpandContainer(cell);
        }
        row = next;
        continue;
      }
      std::string prefix;
      const std::vector<FillData>* items = FindList(listName, prefix);
      if (!items) {
        Fail("模版中的重复行 {{#" + listName + "}} 不属于本格式");
        return;
      }
      for (const auto& item : *items) {
        if (failed()) break;
        // Each copy goes before the template row, keeping item order. The template row itself is
        // removed once all items are done.
        pugi::xml_node copy = tbl.insert_copy_before(row, row);
        scopes_.push_back({&item, prefix});
        FillRow(copy, item);
        scopes_.pop_back();
      }
      tbl.remove_child(row);
      row = next;
    }
  }

  void FillRow(pugi::xml_node row, const FillData& item) {
    for (pugi::xml_node cell = row.first_child(); cell && !failed(); cell = cell.next_sibling()) {
      if (!Is(cell, "w:tc")) continue;
      CellMerge merge = CellMerge::None;
      // The merge is chosen from the cell's template text before filling, since filling replaces
      // "{{field}}". When several merge fields appear in the cell, the last match in item.merges
      // wins.
      if (!item.merges.empty()) {
        std::string text = AllText(cell);
        for (const auto& [field, how] : item.merges) {
          if (how != CellMerge::None && text.find("{{" + field + "}}") != std::string::npos) merge = how;
        }
      }
      for (pugi::xml_node c = cell.first_child(); c && !failed(); c = c.next_sibling()) {
        // Dropping markers removes the row's "{{#name}}" text from the copied paragraphs.
        if (Is(c, "w:p")) FillParagraph(c, true);
        else if (Is(c, "w:tbl")) ExpandTable(c);
      }
      if (merge != CellMerge::None) SetVerticalMerge(cell, merge);
    }
  }

  static void SetVerticalMerge(pugi::xml_node cell, CellMerge merge) {
    pugi::xml_node pr = cell.child("w:tcPr");
    if (!pr) pr = cell.prepend_child("w:tcPr");
    // Removes any vMerge copied from the template row, so the cell ends up with exactly one.
    pr.remove_child("w:vMerge");
    // Placed after gridSpan, else after tcW, else first, following the schema order of tcPr's
    // children.
    pugi::xml_node after = pr.child("w:gridSpan") ? pr.child("w:gridSpan") : pr.child("w:tcW");
    pugi::xml_node vm = after ? pr.insert_child_after("w:vMerge", after) : pr.prepend_child("w:vMerge");
    // For any other merge kind, w:val is left out, which the format reads as continuing the merge
    // from the cell above.
    if (merge == CellMerge::Start) vm.append_attribute("w:val") = "restart";
  }

  std::vector<Scope> scopes_;
  std::set<std::string> used_;
  std::string error_;
  ZipPackage& package_;
  std::string part_;
  pugi::xml_node root_;
  int pictureCount_ = 0;
};

Status FillPartXml(ZipPackage& package, const std::string& part, Filler& filler) {
  const std::string* bytes = package.Find(part);
  // An absent part is not an error.
  if (!bytes) return Status::Ok();
  pugi::xml_document doc;
  if (Status parsed = ParseTemplatePart(doc, *bytes, part, kParseFlags); !parsed) return parsed;
  // The root element receives the picture namespace declarations, while FillPart walks from the
  // document node.
  filler.SetPart(part, doc.document_element());
  filler.FillPart(doc);
  // On failure the package keeps the part's original bytes.
  if (filler.failed()) return Error{filler.error()};
  package.Put(part, XmlText(doc));
  return Status::Ok();
}

}  // namespace

Status TreeFillDocx(ZipPackage& package, const FillData& data) {
  if (!package.Has("word/document.xml")) return Error{"模版不是 Word 文档（缺少 word/document.xml）"};
  Filler filler(data, package);
  // The names first: filling replaces the parts' bytes while they are walked.
  std::vector<std::string> names;
  // Takes the document body plus every part named "word/header…" or "word/footer…" that ends in
  // ".xml", in the package's part order.
  for (const auto& entry : package.parts()) {
    const std::string& name = entry.first;
    bool headerFooter = name.starts_with("word/header") || name.starts_with("word/footer");
    if (name == "word/document.xml" || (headerFooter && name.ends_with(".xml"))) names.push_back(name);
  }
  for (const std::string& name : names) {
    if (Status s = FillPartXml(package, name, filler); !s) return s;
  }
  // Runs after every part is filled, so a field used only in a header or footer still counts as
  // used.
  filler.CheckAllUsed(data, "");
  if (filler.failed()) return Error{filler.error()};
  return Status::Ok();
}

}  // namespace korvane::tree
