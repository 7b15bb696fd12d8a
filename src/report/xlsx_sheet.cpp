#include "report/xlsx_sheet.h"

#include <pugixml.hpp>

#include <cctype>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <iterator>
#include <map>
#include <vector>

#include "report/package_relations.h"
#include "report/xml_text.h"

namespace korvane {
namespace {

constexpr unsigned kParseFlags =
    pugi::parse_default | pugi::parse_declaration | pugi::parse_ws_pcdata_single;

struct CellRef {
  int column = 0;
  int row = 0;
};

// The largest column (XFD) and row a workbook can have.
constexpr int kMaxColumn = 16384;
constexpr int kMaxRow = 1048576;

// Column and row of "C62"; a part beyond the workbook's limits reads as 0 (no cell), so a
// long reference never wraps round onto a real cell.
CellRef ParseAddress(const std::string& a) {
  CellRef r;
  std::size_t i = 0;
  while (i < a.size() && std::isalpha(static_cast<unsigned char>(a[i]))) {
    if (r.column <= kMaxColumn) {
      r.column = r.column * 26 + (std::toupper(static_cast<unsigned char>(a[i])) - 'A' + 1);
    }
    ++i;
  }
  while (i < a.size() && std::isdigit(static_cast<unsigned char>(a[i]))) {
    if (r.row <= kMaxRow) r.row = r.row * 10 + (a[i] - '0');
    ++i;
  }
  if (r.column > kMaxColumn) r.column = 0;
  if (r.row > kMaxRow) r.row = 0;
  return r;
}

std::string ColumnLetters(int column) {
  std::string s;
  while (column > 0) {
    int d = (column - 1) % 26;
    s.insert(s.begin(), static_cast<char>('A' + d));
    column = (column - 1) / 26;
  }
  return s;
}


// The first child of parent named one of names: where an element goes in the schema's order.
template <std::size_t N>
pugi::xml_node FirstChildNamed(pugi::xml_node parent, const char* const (&names)[N]) {
  for (pugi::xml_node n = parent.first_child(); n; n = n.next_sibling()) {
    for (const char* name : names) {
      if (std::strcmp(n.name(), name) == 0) return n;
    }
  }
  return {};
}

}  // namespace

std::string CellAddress(int column, int row) { return ColumnLetters(column) + std::to_string(row); }
int ColumnNumber(const std::string& letters) { return ParseAddress(letters + "1").column; }

struct XlsxSheet::Impl {
  ZipPackage package;
  std::string sheetPart;
  std::string workbookPart = "xl/workbook.xml";
  int printAreaRows = 0;  // rows the print area is extended by when written back
  pugi::xml_document sheet;
  std::vector<std::string> sharedStrings;

  pugi::xml_node SheetData() { return sheet.child("worksheet").child("sheetData"); }

  // Rows by number: a sheet of many member blocks has thousands of rows.
  std::map<int, pugi::xml_node> rows;

  void IndexRows() {
    rows.clear();
    for (pugi::xml_node row = SheetData().child("row"); row; row = row.next_sibling("row")) {
      rows[row.attribute("r").as_int()] = row;
    }
  }

  pugi::xml_node Row(int r, bool create) {
    auto it = rows.lower_bound(r);
    if (it != rows.end() && it->first == r) return it->second;
    if (!create) return {};
    pugi::xml_node data = SheetData();
    pugi::xml_node row = it != rows.end() ? data.insert_child_before("row", it->second) : data.append_child("row");
    row.append_attribute("r") = r;
    rows[r] = row;
    return row;
  }

  // Puts a copy of source in row r's place (replacing a row that is there).
  pugi::xml_node PlaceRow(int r, pugi::xml_node source) {
    pugi::xml_node data = SheetData();
    pugi::xml_node old = Row(r, true);
    pugi::xml_node placed = data.insert_copy_before(source, old);
    data.remove_child(old);
    placed.attribute("r") = r;
    rows[r] = placed;
    return placed;
  }

  pugi::xml_node Cell(const std::string& address, bool create) {
    CellRef ref = ParseAddress(address);
    pugi::xml_node row = Row(ref.row, create);
    if (!row) return {};
    std::string a = CellAddress(ref.column, ref.row);
    pugi::xml_node before;
    for (pugi::xml_node c = row.child("c"); c; c = c.next_sibling("c")) {
      int col = ParseAddress(c.attribute("r").value()).column;
      if (col == ref.column) return c;
      if (col > ref.column) {
        before = c;
        break;
      }
    }
    if (!create) return {};
    row.remove_attribute("spans");  // the span hint would no longer hold
    pugi::xml_node c = before ? row.insert_child_before("c", before) : row.append_child("c");
    c.append_attribute("r") = a.c_str();
    return c;
  }

  // The sheet written into the package, calculation chain removed.
  void WriteBack();

  // The merged ranges inside a copied block of rows, found once per block: every member of a
  // report copies the same block, and rescanning the growing list each time was quadratic.
  struct MergeRange {
    CellRef from, to;
  };
  std::map<std::pair<int, int>, std::vector<MergeRange>> blockMerges;
  long mergeCount = -1;  // mergeCell elements, counted once

  static void ClearValue(pugi::xml_node c) {
    while (c.first_child()) c.remove_child(c.first_child());
    c.remove_attribute("t");
  }
};

XlsxSheet::XlsxSheet(std::unique_ptr<Impl> impl) : impl_(std::move(impl)) {}
XlsxSheet::XlsxSheet(XlsxSheet&&) noexcept = default;
XlsxSheet& XlsxSheet::operator=(XlsxSheet&&) noexcept = default;
XlsxSheet::~XlsxSheet() = default;

Result<XlsxSheet> XlsxSheet::Open(ZipPackage package) {
  auto impl = std::make_unique<Impl>();
  const std::string* wb = package.Find("xl/workbook.xml");
  const std::string* rels = package.Find("xl/_rels/workbook.xml.rels");
  if (!wb || !rels) return Error{"模版不是 Excel 工作簿（缺少 xl/workbook.xml）"};
  pugi::xml_document wbDoc, relDoc;
  if (!wbDoc.load_buffer(wb->data(), wb->size()) || !relDoc.load_buffer(rels->data(), rels->size())) {
    return Error{"模版的 xl/workbook.xml 不是有效的 XML"};
  }
  pugi::xml_node first = wbDoc.child("workbook").child("sheets").child("sheet");
  std::string rid = first.attribute("r:id").value();
  for (pugi::xml_node r = relDoc.child("Relationships").child("Relationship"); r;
       r = r.next_sibling("Relationship")) {
    if (rid == r.attribute("Id").value()) impl->sheetPart = ResolvePart("xl/", r.attribute("Target").value());
  }
  const std::string* sheetBytes = impl->sheetPart.empty() ? nullptr : package.Find(impl->sheetPart);
  if (!sheetBytes) return Error{"模版中没有工作表"};
  if (Status parsed = ParseTemplatePart(impl->sheet, *sheetBytes, impl->sheetPart, kParseFlags); !parsed) {
    return Error{parsed.error()};
  }
  if (!impl->SheetData()) return Error{"模版的工作表不是有效的 XML"};
  // Rows and cells are found and moved by their numbers: one beyond the workbook's limits
  // would be put in the wrong place.
  for (pugi::xml_node row = impl->SheetData().child("row"); row; row = row.next_sibling("row")) {
    const long long r = row.attribute("r").as_llong();
    if (row.attribute("r") && (r < 1 || r > kMaxRow)) {
      return Error{"模版的工作表中有无效的行号 " + std::string(row.attribute("r").value())};
    }
    for (pugi::xml_node c = row.child("c"); c; c = c.next_sibling("c")) {
      pugi::xml_attribute ref = c.attribute("r");
      if (!ref) continue;
      CellRef cell = ParseAddress(ref.value());
      if (cell.column == 0 || cell.row == 0) {
        return Error{"模版的工作表中有无效的单元格引用 " + std::string(ref.value())};
      }
    }
  }
  impl->IndexRows();
  if (const std::string* ss = package.Find("xl/sharedStrings.xml")) {
    pugi::xml_document doc;
    if (doc.load_buffer(ss->data(), ss->size(), kParseFlags)) {
      for (pugi::xml_node si = doc.child("sst").child("si"); si; si = si.next_sibling("si")) {
        std::string text;
        for (pugi::xpath_node t : si.select_nodes(".//t")) text += t.node().text().get();
        impl->sharedStrings.push_back(text);
      }
    }
  }
  impl->package = std::move(package);
  return XlsxSheet(std::move(impl));
}

void XlsxSheet::SetText(const std::string& address, const std::string& text) {
  pugi::xml_node c = impl_->Cell(address, true);
  Impl::ClearValue(c);
  c.append_attribute("t") = "inlineStr";
  pugi::xml_node t = c.append_child("is").append_child("t");
  t.text().set(XmlSafe(text).c_str());
  if (!text.empty() && (text.front() == ' ' || text.back() == ' ')) t.append_attribute("xml:space") = "preserve";
}

void XlsxSheet::SetNumber(const std::string& address, double value) {
  pugi::xml_node c = impl_->Cell(address, true);
  Impl::ClearValue(c);
  char buf[40];
  std::snprintf(buf, sizeof buf, "%.9g", value);
  c.append_child("v").text().set(buf);
}

std::string XlsxSheet::Value(const std::string& address) const {
  pugi::xml_node c = impl_->Cell(address, false);
  if (!c) return {};
  std::string type = c.attribute("t").value();
  if (type == "inlineStr") {
    std::string text;
    for (pugi::xpath_node t : c.select_nodes(".//t")) text += t.node().text().get();
    return text;
  }
  std::string v = c.child("v").text().get();
  if (type == "s") {
    std::size_t i = static_cast<std::size_t>(std::atoi(v.c_str()));
    return i < impl_->sharedStrings.size() ? impl_->sharedStrings[i] : std::string();
  }
  return v;
}

std::vector<std::string> XlsxSheet::Texts() const {
  std::vector<std::string> texts;
  for (const auto& [number, row] : impl_->rows) {
    for (pugi::xml_node c = row.child("c"); c; c = c.next_sibling("c")) {
      std::string text = Value(c.attribute("r").value());
      if (!text.empty()) texts.push_back(std::move(text));
    }
  }
  return texts;
}

std::vector<std::string> XlsxSheet::FindCells(const std::string& text) const {
  std::vector<std::string> found;
  for (const auto& [r, row] : impl_->rows) {
    for (pugi::xml_node c = row.child("c"); c; c = c.next_sibling("c")) {
      std::string address = c.attribute("r").value();
      if (!address.empty() && Value(address) == text) found.push_back(address);
    }
  }
  return found;
}

namespace {

constexpr const char* kDrawingNs = "http://schemas.openxmlformats.org/drawingml/2006/spreadsheetDrawing";
constexpr const char* kMainNs = "http://schemas.openxmlformats.org/drawingml/2006/main";
constexpr const char* kRelNs = "http://schemas.openxmlformats.org/officeDocument/2006/relationships";

// The anchor of one picture; ids of a drawing are unique within it.
std::string PictureAnchorXml(int column, int row, long long sizeEmu, int id, const std::string& relId) {
  std::string size = std::to_string(sizeEmu);
  return "<xdr:oneCellAnchor><xdr:from><xdr:col>" + std::to_string(column - 1) + "</xdr:col><xdr:colOff>0</xdr:colOff>"
         "<xdr:row>" + std::to_string(row - 1) + "</xdr:row><xdr:rowOff>0</xdr:rowOff></xdr:from>"
         "<xdr:ext cx=\"" + size + "\" cy=\"" + size + "\"/>"
         "<xdr:pic><xdr:nvPicPr><xdr:cNvPr id=\"" + std::to_string(id) + "\" name=\"QR " + std::to_string(id) + "\"/>"
         "<xdr:cNvPicPr><a:picLocks noChangeAspect=\"1\"/></xdr:cNvPicPr></xdr:nvPicPr>"
         "<xdr:blipFill><a:blip r:embed=\"" + relId + "\"/><a:stretch><a:fillRect/></a:stretch></xdr:blipFill>"
         "<xdr:spPr><a:xfrm><a:off x=\"0\" y=\"0\"/><a:ext cx=\"" + size + "\" cy=\"" + size + "\"/></a:xfrm>"
         "<a:prstGeom prst=\"rect\"><a:avLst/></a:prstGeom></xdr:spPr></xdr:pic><xdr:clientData/></xdr:oneCellAnchor>";
}

}  // namespace

Status XlsxSheet::AddPicture(const std::string& address, const std::string& png, long long sizeEmu) {
  CellRef at = ParseAddress(address);
  if (at.column == 0 || at.row == 0) return Error{"无效的单元格 " + address};
  ZipPackage& package = impl_->package;
  pugi::xml_node ws = impl_->sheet.child("worksheet");

  // The sheet's drawing, or a new one.
  std::string drawingPart;
  if (pugi::xml_node existing = ws.child("drawing")) {
    drawingPart = RelationshipTarget(package, impl_->sheetPart, existing.attribute("r:id").value());
  }
  pugi::xml_document drawing;
  if (!drawingPart.empty() && package.Has(drawingPart)) {
    if (Status s = ParseTemplatePart(drawing, *package.Find(drawingPart), drawingPart, kParseFlags); !s) return s;
  } else {
    drawingPart = FreePartName(package, "xl/drawings/korvane-drawing", ".xml");
    pugi::xml_node decl = drawing.append_child(pugi::node_declaration);
    decl.append_attribute("version") = "1.0";
    decl.append_attribute("encoding") = "UTF-8";
    decl.append_attribute("standalone") = "yes";
    pugi::xml_node root = drawing.append_child("xdr:wsDr");
    root.append_attribute("xmlns:xdr") = kDrawingNs;
    root.append_attribute("xmlns:a") = kMainNs;
    if (Status s = DeclarePart(package, "/" + drawingPart, "application/vnd.openxmlformats-officedocument.drawing+xml"); !s) {
      return s;
    }
    auto id = AddRelationship(package, impl_->sheetPart, kDrawingRelationship,
                              "../drawings/" + drawingPart.substr(std::string("xl/drawings/").size()));
    if (!id) return Error{id.error()};
    if (!ws.attribute("xmlns:r")) ws.append_attribute("xmlns:r") = kRelNs;
    // drawing comes before these, in the schema's order.
    static const char* const kLater[] = {"legacyDrawing", "legacyDrawingHF", "drawingHF", "picture", "oleObjects",
                                         "controls", "webPublishItems", "tableParts", "extLst"};
    pugi::xml_node before = FirstChildNamed(ws, kLater);
    pugi::xml_node d = before ? ws.insert_child_before("drawing", before) : ws.append_child("drawing");
    d.append_attribute("r:id") = id->c_str();
  }

  std::string media = FreePartName(package, "xl/media/korvane-qr", ".png");
  package.Put(media, png);
  if (Status s = DeclareExtension(package, "png", "image/png"); !s) return s;
  auto picId = AddRelationship(package, drawingPart, kImageRelationship,
                               "../media/" + media.substr(std::string("xl/media/").size()));
  if (!picId) return Error{picId.error()};

  pugi::xml_node root = drawing.document_element();
  if (!root.attribute("xmlns:a")) root.append_attribute("xmlns:a") = kMainNs;
  if (!root.attribute("xmlns:r")) root.append_attribute("xmlns:r") = kRelNs;
  int anchors = 0;
  for (pugi::xml_node n = root.first_child(); n; n = n.next_sibling()) ++anchors;
  pugi::xml_document fragment;
  std::string xml = std::string("<x xmlns:xdr=\"") + kDrawingNs + "\" xmlns:a=\"" + kMainNs + "\" xmlns:r=\"" + kRelNs +
                    "\">" + PictureAnchorXml(at.column, at.row, sizeEmu, 1000 + anchors, *picId) + "</x>";
  if (!fragment.load_string(xml.c_str())) return Error{"无法生成二维码图片的位置"};
  root.append_copy(fragment.first_child().first_child());
  package.Put(drawingPart, XmlText(drawing));
  return Status::Ok();
}

void XlsxSheet::CopyRows(int first, int last, int dest) {
  int offset = dest - first;
  if (offset == 0) return;
  // Copy into detached nodes first, so overlapping ranges read the original rows.
  pugi::xml_document staging;
  for (auto it = impl_->rows.lower_bound(first); it != impl_->rows.end() && it->first <= last; ++it) {
    staging.append_copy(it->second);
  }
  for (pugi::xml_node copy = staging.first_child(); copy; copy = copy.next_sibling()) {
    int r = copy.attribute("r").as_int() + offset;
    pugi::xml_node placed = impl_->PlaceRow(r, copy);
    for (pugi::xml_node c = placed.child("c"); c; c = c.next_sibling("c")) {
      CellRef ref = ParseAddress(c.attribute("r").value());
      c.attribute("r") = CellAddress(ref.column, ref.row + offset).c_str();
      // Formulas are not moved: keep the text, drop the cached value.
      if (c.child("f")) c.remove_child("v");
    }
  }
  pugi::xml_node merges = impl_->sheet.child("worksheet").child("mergeCells");
  if (merges) {
    auto [block, isNew] = impl_->blockMerges.try_emplace({first, last});
    if (isNew || impl_->mergeCount < 0) {
      impl_->mergeCount = 0;
      for (pugi::xml_node m = merges.child("mergeCell"); m; m = m.next_sibling("mergeCell")) {
        ++impl_->mergeCount;
        if (!isNew) continue;
        std::string ref = m.attribute("ref").value();
        auto colon = ref.find(':');
        if (colon == std::string::npos) continue;
        CellRef a = ParseAddress(ref.substr(0, colon)), b = ParseAddress(ref.substr(colon + 1));
        if (a.row >= first && b.row <= last) block->second.push_back({a, b});
      }
    }
    for (const Impl::MergeRange& m : block->second) {
      std::string ref = CellAddress(m.from.column, m.from.row + offset) + ":" + CellAddress(m.to.column, m.to.row + offset);
      merges.append_child("mergeCell").append_attribute("ref") = ref.c_str();
    }
    impl_->mergeCount += static_cast<long>(block->second.size());
    merges.attribute("count") = static_cast<unsigned>(impl_->mergeCount);
    // The copy may have landed on a block read before: that block is read again when next used.
    const int destLast = last + offset;
    for (auto it = impl_->blockMerges.begin(); it != impl_->blockMerges.end();) {
      bool overlaps = it->first.first <= destLast && dest <= it->first.second;
      it = overlaps ? impl_->blockMerges.erase(it) : std::next(it);
    }
  }
  // The used range grows with the copies.
  if (pugi::xml_node dim = impl_->sheet.child("worksheet").child("dimension")) {
    std::string ref = dim.attribute("ref").value();
    auto colon = ref.find(':');
    if (colon != std::string::npos) {
      CellRef a = ParseAddress(ref.substr(0, colon)), b = ParseAddress(ref.substr(colon + 1));
      if (last + offset > b.row) dim.attribute("ref") = (CellAddress(a.column, a.row) + ":" + CellAddress(b.column, last + offset)).c_str();
    }
  }
}

void XlsxSheet::AddRowBreak(int row) {
  pugi::xml_node ws = impl_->sheet.child("worksheet");
  pugi::xml_node breaks = ws.child("rowBreaks");
  if (!breaks) {
    // rowBreaks follows the page setup and comes before these, in the schema's order.
    static const char* const kLater[] = {"colBreaks", "customProperties", "cellWatches", "ignoredErrors",
                                         "smartTags", "drawing", "legacyDrawing", "legacyDrawingHF",
                                         "picture", "oleObjects", "controls", "webPublishItems",
                                         "tableParts", "extLst"};
    pugi::xml_node before = FirstChildNamed(ws, kLater);
    breaks = before ? ws.insert_child_before("rowBreaks", before) : ws.append_child("rowBreaks");
    breaks.append_attribute("count") = 0;
    breaks.append_attribute("manualBreakCount") = 0;
  }
  pugi::xml_node brk = breaks.append_child("brk");
  brk.append_attribute("id") = row;
  brk.append_attribute("max") = 16383;
  brk.append_attribute("man") = 1;
  const unsigned count = breaks.attribute("count").as_uint() + 1;
  breaks.attribute("count") = count;
  breaks.attribute("manualBreakCount") = count;
}

void XlsxSheet::ExtendPrintArea(int rows) { impl_->printAreaRows += rows; }

namespace {

// "报告!$A$1:$Z$25" with its last row moved rows further down.
std::string MovedAreaEnd(const std::string& area, int rows) {
  const auto dollar = area.rfind('$');
  if (dollar == std::string::npos || dollar + 1 >= area.size()) return area;
  const int last = std::atoi(area.c_str() + dollar + 1);
  if (last <= 0) return area;
  return area.substr(0, dollar + 1) + std::to_string(last + rows);
}

}  // namespace

void XlsxSheet::Impl::WriteBack() {
  package.Put(sheetPart, XmlText(sheet));
  if (printAreaRows > 0) {
    if (const std::string* bytes = package.Find(workbookPart)) {
      pugi::xml_document wb;
      if (wb.load_buffer(bytes->data(), bytes->size(), kParseFlags)) {
        for (pugi::xml_node n = wb.child("workbook").child("definedNames").child("definedName"); n;
             n = n.next_sibling("definedName")) {
          if (std::string(n.attribute("name").value()) != "_xlnm.Print_Area") continue;
          n.text().set(MovedAreaEnd(n.text().get(), printAreaRows).c_str());
        }
        package.Put(workbookPart, XmlText(wb));
      }
    }
    printAreaRows = 0;  // written: a second save does not move it again
  }
  // Readers would otherwise show cached results of formulas computed before the fill.
  if (!package.Has("xl/calcChain.xml")) return;
  package.Remove("xl/calcChain.xml");
  for (const char* part : {"[Content_Types].xml", "xl/_rels/workbook.xml.rels"}) {
    const std::string* bytes = package.Find(part);
    if (!bytes) continue;
    pugi::xml_document doc;
    if (!ParseTemplatePart(doc, *bytes, part, kParseFlags)) continue;
    pugi::xml_node root = doc.document_element();
    for (pugi::xml_node n = root.first_child(); n;) {
      pugi::xml_node next = n.next_sibling();
      std::string target = n.attribute("Target").value();
      std::string partName = n.attribute("PartName").value();
      if (target.find("calcChain") != std::string::npos || partName.find("calcChain") != std::string::npos) {
        root.remove_child(n);
      }
      n = next;
    }
    package.Put(part, XmlText(doc));
  }
}

Status XlsxSheet::Save(const std::string& path) {
  // The held package takes the sheet in place of its template copy: a workbook of many
  // member blocks is not copied whole once more on the way out.
  impl_->WriteBack();
  return impl_->package.Save(path);
}

}  // namespace korvane
