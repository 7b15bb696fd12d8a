/*
 * Opens the first worksheet of an .xlsx template held in a ZipPackage as a pugixml tree, with a
 * map from row numbers to row nodes kept in step with the XML order. Cells are written as inline
 * strings or as numbers, and a number's decimal places get their own style, added to styles.xml
 * only when first needed. CopyRows duplicates a block of rows together with its merged ranges and
 * the used range. Page breaks, the print area, pictures and removal of the calculation chain are
 * applied when Save writes the parts back. WriteBlocks writes the same result by streaming: it
 * serialises the sheet without rows around comment markers, then writes each filled block into the
 * zip as it is made.
 */
#include "report/xlsx_sheet.h"

#include <pugixml.hpp>

#include <algorithm>
#include <cctype>
#include <climits>
#include <set>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <iterator>
#include <map>
#include <vector>

#include "report/package_relations.h"
#include "records/file_io.h"
#include "report/xml_text.h"
#include "report/xml_sink_writer.h"
#include "report/zip_stream.h"

namespace korvane {
namespace {

// Declarations are kept, and so is text made only of white space, which keeps a cell whose text is
// a single space.
constexpr unsigned kParseFlags =
    pugi::parse_default | pugi::parse_declaration | pugi::parse_ws_pcdata_single;

// A 0 column or row means the address named no cell.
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
  // Letters are made upper case by clearing bit 0x20: "ab12" gives column 1 × 26 + 2 = 28 and row
  // 12. "XFD" is 16384, while "XFE" is 16385 and reads as 0.
  CellRef r;
  std::size_t i = 0;
  // ASCII letters only, without the locale: every cell of a long sheet is looked up here.
  auto letter = [](char c) { return (c >= 'A' && c <= 'Z') || (c >= 'a' && c <= 'z'); };
  while (i < a.size() && letter(a[i])) {
    // The check comes before the multiplication, so the value stops growing once past the limit
    // and cannot overflow an int.
    if (r.column <= kMaxColumn) r.column = r.column * 26 + ((a[i] & ~0x20) - 'A' + 1);
    ++i;
  }
  while (i < a.size() && a[i] >= '0' && a[i] <= '9') {
    if (r.row <= kMaxRow) r.row = r.row * 10 + (a[i] - '0');
    ++i;
  }
  if (r.column > kMaxColumn) r.column = 0;
  if (r.row > kMaxRow) r.row = 0;
  return r;
}

// Column numbers without a zero digit: 28 gives d = 27 % 26 = 1, which is 'B', then 27 / 26 = 1
// gives 'A', so the result is "AB". Zero or less gives an empty string.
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

// Row r of a sheet's rows (data, indexed by number in rows), made in its place when asked.
pugi::xml_node RowIn(pugi::xml_node data, std::map<int, pugi::xml_node>& rows, int r, bool create) {
  // A new row goes before the next higher-numbered row, or at the end, so the XML order stays in
  // number order. With rows 3 and 7 present, row 5 is inserted before row 7.
  auto it = rows.lower_bound(r);
  if (it != rows.end() && it->first == r) return it->second;
  if (!create) return {};
  pugi::xml_node row = it != rows.end() ? data.insert_child_before("row", it->second) : data.append_child("row");
  row.append_attribute("r") = r;
  rows[r] = row;
  return row;
}

pugi::xml_node CellIn(pugi::xml_node data, std::map<int, pugi::xml_node>& rows, const std::string& address,
                      bool create) {
  // The address is rebuilt from its parsed parts, so "c5" is stored as "C5". The cell is placed
  // before the first cell with a higher column.
  CellRef ref = ParseAddress(address);
  pugi::xml_node row = RowIn(data, rows, ref.row, create);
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

// The style attribute s stays, so a filled cell keeps the template's look.
void ClearCellValue(pugi::xml_node c) {
  while (c.first_child()) c.remove_child(c.first_child());
  c.remove_attribute("t");
}

// Inline strings leave the shared string table untouched. xml:space="preserve" keeps a leading or
// trailing space when the file is read.
void SetCellText(pugi::xml_node c, const std::string& text) {
  ClearCellValue(c);
  c.append_attribute("t") = "inlineStr";
  pugi::xml_node t = c.append_child("is").append_child("t");
  t.text().set(XmlSafe(text).c_str());
  if (!text.empty() && (text.front() == ' ' || text.back() == ' ')) t.append_attribute("xml:space") = "preserve";
}

// A copied row moved offset rows down: its number and its cells' addresses; formulas keep
// their text and lose their cached value.
void MoveCopiedRow(pugi::xml_node placed, int r, int offset) {
  placed.attribute("r") = r;
  for (pugi::xml_node c = placed.child("c"); c; c = c.next_sibling("c")) {
    CellRef ref = ParseAddress(c.attribute("r").value());
    c.attribute("r") = CellAddress(ref.column, ref.row + offset).c_str();
    // Removing the cached value of a formula keeps a copy from showing the source row's result.
    if (c.child("f")) c.remove_child("v");
  }
}

}  // namespace

// CellAddress(28, 12) is "AB12".
std::string CellAddress(int column, int row) { return ColumnLetters(column) + std::to_string(row); }
// Letters alone are parsed by adding row 1; invalid or overlong letters give 0.
int ColumnNumber(const std::string& letters) { return ParseAddress(letters + "1").column; }

// The state behind XlsxSheet. The package keeps every part except the sheet in its template form
// until WriteBack or WriteBlocks. The sheet tree, the rows map and the styles tree are edited in
// place.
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
      // A row without an r attribute indexes as 0.
      rows[row.attribute("r").as_int()] = row;
    }
  }

  pugi::xml_node Row(int r, bool create) { return RowIn(SheetData(), rows, r, create); }

  // Puts a copy of source in row r's place (replacing a row that is there).
  pugi::xml_node PlaceRow(int r, pugi::xml_node source) {
    pugi::xml_node data = SheetData();
    // Asking for row r with create makes sure a node exists in number order. The copy goes before
    // it, and the old node is then removed.
    pugi::xml_node old = Row(r, true);
    pugi::xml_node placed = data.insert_copy_before(source, old);
    data.remove_child(old);
    placed.attribute("r") = r;
    rows[r] = placed;
    return placed;
  }

  pugi::xml_node Cell(const std::string& address, bool create) { return CellIn(SheetData(), rows, address, create); }

  // The value of a cell as text; shared strings are looked up.
  std::string ValueOf(pugi::xml_node c) const {
    // Inline strings join every t, including rich-text runs. An "s" cell looks up its index, and
    // an index out of range reads as empty. Any other cell returns its v text unchanged.
    std::string type = c.attribute("t").value();
    if (type == "inlineStr") {
      std::string text;
      for (pugi::xpath_node t : c.select_nodes(".//t")) text += t.node().text().get();
      return text;
    }
    std::string v = c.child("v").text().get();
    if (type == "s") {
      std::size_t i = static_cast<std::size_t>(std::atoi(v.c_str()));
      return i < sharedStrings.size() ? sharedStrings[i] : std::string();
    }
    return v;
  }

  void SetNumber(pugi::xml_node c, double value, int decimals) {
    ClearCellValue(c);
    char buf[40];
    // "%.9g" keeps up to nine significant digits: 35.25 is written as "35.25".
    std::snprintf(buf, sizeof buf, "%.9g", value);
    c.append_child("v").text().set(buf);
    // A negative decimals leaves the cell's style alone. Otherwise a new style index is set only
    // when NumberStyle returns one different from the current style.
    if (decimals < 0) return;
    const int base = c.attribute("s").as_int(0);
    const int style = NumberStyle(base, decimals);
    if (style == base) return;
    if (pugi::xml_attribute s = c.attribute("s")) s = style;
    else c.append_attribute("s") = style;
  }

  // The workbook's styles, read when a number first needs its format.
  std::string stylesPart = "xl/styles.xml";
  pugi::xml_document styles;
  int stylesState = 0;  // 0 unread, 1 read, -1 missing or unreadable
  bool stylesChanged = false;
  std::map<std::pair<int, int>, int> numberStyles;  // (base style, format id) -> style

  // The number format id that shows decimals places: built in for none and two, added once
  // to the workbook otherwise.
  int NumberFormatId(int decimals) {
    // The built-in formats 1 and 2 show "0" and "0.00". Other place counts search numFmts for a
    // matching code such as "0.0" before adding one.
    if (decimals == 0) return 1;
    if (decimals == 2) return 2;
    std::string code = "0." + std::string(static_cast<std::size_t>(decimals), '0');
    pugi::xml_node sheet = styles.child("styleSheet");
    pugi::xml_node fmts = sheet.child("numFmts");
    int highest = 163;  // ids of a workbook's own formats start at 164
    for (pugi::xml_node f = fmts.child("numFmt"); f; f = f.next_sibling("numFmt")) {
      if (code == f.attribute("formatCode").value()) return f.attribute("numFmtId").as_int();
      highest = std::max(highest, f.attribute("numFmtId").as_int());
    }
    if (!fmts) {
      // numFmts is the first child of a styleSheet, so it is prepended.
      fmts = sheet.prepend_child("numFmts");
      fmts.append_attribute("count") = 0;
    }
    pugi::xml_node f = fmts.append_child("numFmt");
    // The new id is one above the highest seen and never below 164.
    f.append_attribute("numFmtId") = highest + 1;
    f.append_attribute("formatCode") = code.c_str();
    int count = 0;
    for (pugi::xml_node n = fmts.child("numFmt"); n; n = n.next_sibling("numFmt")) ++count;
    // The count attribute is updated only when the element has one.
    if (pugi::xml_attribute c = fmts.attribute("count")) c = count;
    stylesChanged = true;
    return highest + 1;
  }

  // The style of base with the number format that shows decimals places; base itself when
  // it has that format already or the workbook's styles cannot be read.
  int NumberStyle(int base, int decimals) {
    // styles.xml is parsed on the first call only. Once marked -1, every later call returns base
    // unchanged.
    if (stylesState == 0) {
      const std::string* bytes = package.Find(stylesPart);
      stylesState = bytes && ParseTemplatePart(styles, *bytes, stylesPart, kParseFlags) &&
                            styles.child("styleSheet").child("cellXfs")
                        ? 1
                        : -1;
    }
    if (stylesState < 0) return base;
    const int fmt = NumberFormatId(decimals);
    // The pair is entered with base first, so the early returns below are remembered too. Each
    // pair of base style and format adds at most one xf.
    auto [it, isNew] = numberStyles.try_emplace({base, fmt}, base);
    if (!isNew) return it->second;
    pugi::xml_node xfs = styles.child("styleSheet").child("cellXfs");
    pugi::xml_node xf = xfs.child("xf");
    // The style index counts xf elements in cellXfs, so the base-th one is found by walking.
    for (int i = 0; i < base && xf; ++i) xf = xf.next_sibling("xf");
    if (!xf) return base;
    if (xf.attribute("numFmtId").as_int() == fmt) return base;
    pugi::xml_node copy = xfs.append_copy(xf);
    if (pugi::xml_attribute a = copy.attribute("numFmtId")) a = fmt;
    else copy.prepend_attribute("numFmtId") = fmt;
    if (pugi::xml_attribute a = copy.attribute("applyNumberFormat")) a = 1;
    else copy.append_attribute("applyNumberFormat") = 1;
    int count = 0;
    for (pugi::xml_node n = xfs.child("xf"); n; n = n.next_sibling("xf")) ++count;
    if (pugi::xml_attribute c = xfs.attribute("count")) c = count;
    stylesChanged = true;
    // The copy was appended, so its index is the new count less one.
    it->second = count - 1;
    return it->second;
  }

  // The parts besides the sheet: the print area moved, the calculation chain removed.
  void WriteOtherParts();
  pugi::xml_node RowBreaks();

  // The sheet written into the package, calculation chain removed.
  void WriteBack();

  // The merged ranges inside a copied block of rows, found once per block: every member of a
  // report copies the same block, and rescanning the growing list each time was quadratic.
  struct MergeRange {
    CellRef from, to;
  };
  // Keyed by (first, last) row of a copied block.
  std::map<std::pair<int, int>, std::vector<MergeRange>> blockMerges;
  // Stays -1 until the first copy counts the merged ranges; after that it is updated by the number
  // of ranges added.
  long mergeCount = -1;  // mergeCell elements, counted once

};

XlsxSheet::XlsxSheet(std::unique_ptr<Impl> impl) : impl_(std::move(impl)) {}
XlsxSheet::XlsxSheet(XlsxSheet&&) noexcept = default;
XlsxSheet& XlsxSheet::operator=(XlsxSheet&&) noexcept = default;
XlsxSheet::~XlsxSheet() = default;

Result<XlsxSheet> XlsxSheet::Open(ZipPackage package) {
  auto impl = std::make_unique<Impl>();
  // Only the first sheet listed in the workbook is used. Its relationship id leads through the
  // workbook relationships to the part's path under xl/.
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
    // The number is read as long long so that an oversized value is compared without being cut off
    // first.
    const long long r = row.attribute("r").as_llong();
    // Rows without r pass; a number outside 1 to 1048576 is refused.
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
  // Shared strings that fail to parse leave the list empty, so "s" cells then read as empty text.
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
  // The package is moved in only after every check has passed.
  impl->package = std::move(package);
  return XlsxSheet(std::move(impl));
}

void XlsxSheet::SetText(const std::string& address, const std::string& text) {
  SetCellText(impl_->Cell(address, true), text);
}

void XlsxSheet::SetNumber(const std::string& address, double value, int decimals) {
  impl_->SetNumber(impl_->Cell(address, true), value, decimals);
}

std::string XlsxSheet::Value(const std::string& address) const {
  // Reading does not create the cell; a missing cell gives empty text.
  pugi::xml_node c = impl_->Cell(address, false);
  return c ? impl_->ValueOf(c) : std::string();
}

std::vector<std::string> XlsxSheet::Texts() const {
  std::vector<std::string> texts;
  // Rows are visited in number order and cells in document order. Empty values are skipped.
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
      // A cell is returned only when its value equals text exactly.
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
  // The drawing counts columns and rows from zero, so column 3 and row 5 are written as 2 and 4.
  // The picture is a square of sizeEmu on each side with its aspect locked.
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
  // An address that does not parse to a real cell is refused before the package is changed.
  CellRef at = ParseAddress(address);
  if (at.column == 0 || at.row == 0) return Error{"无效的单元格 " + address};
  ZipPackage& package = impl_->package;
  pugi::xml_node ws = impl_->sheet.child("worksheet");

  // The sheet's drawing, or a new one.
  std::string drawingPart;
  if (pugi::xml_node existing = ws.child("drawing")) {
    // An existing drawing is found through the sheet's relationship.
    drawingPart = RelationshipTarget(package, impl_->sheetPart, existing.attribute("r:id").value());
  }
  pugi::xml_document drawing;
  if (!drawingPart.empty() && package.Has(drawingPart)) {
    if (Status s = ParseTemplatePart(drawing, *package.Find(drawingPart), drawingPart, kParseFlags); !s) return s;
  } else {
    // A new drawing part gets a free name, a content type and a relationship from the sheet. Its
    // drawing element goes before the elements the schema puts after it.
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
    // The r: prefix of the drawing's r:id needs this namespace on the worksheet.
    if (!ws.attribute("xmlns:r")) ws.append_attribute("xmlns:r") = kRelNs;
    // drawing comes before these, in the schema's order.
    static const char* const kLater[] = {"legacyDrawing", "legacyDrawingHF", "drawingHF", "picture", "oleObjects",
                                         "controls", "webPublishItems", "tableParts", "extLst"};
    pugi::xml_node before = FirstChildNamed(ws, kLater);
    pugi::xml_node d = before ? ws.insert_child_before("drawing", before) : ws.append_child("drawing");
    d.append_attribute("r:id") = id->c_str();
  }

  // The PNG gets a free media name, and the drawing gets an image relationship to it.
  std::string media = FreePartName(package, "xl/media/korvane-qr", ".png");
  package.Put(media, png);
  if (Status s = DeclareExtension(package, "png", "image/png"); !s) return s;
  auto picId = AddRelationship(package, drawingPart, kImageRelationship,
                               "../media/" + media.substr(std::string("xl/media/").size()));
  if (!picId) return Error{picId.error()};

  pugi::xml_node root = drawing.document_element();
  if (!root.attribute("xmlns:a")) root.append_attribute("xmlns:a") = kMainNs;
  if (!root.attribute("xmlns:r")) root.append_attribute("xmlns:r") = kRelNs;
  // Picture ids start at 1000 plus the number of anchors already in the drawing, so each new
  // picture gets a higher id.
  int anchors = 0;
  for (pugi::xml_node n = root.first_child(); n; n = n.next_sibling()) ++anchors;
  pugi::xml_document fragment;
  // A wrapper element declares the three prefixes so that the anchor text parses. Its first child
  // is the anchor that gets appended.
  std::string xml = std::string("<x xmlns:xdr=\"") + kDrawingNs + "\" xmlns:a=\"" + kMainNs + "\" xmlns:r=\"" + kRelNs +
                    "\">" + PictureAnchorXml(at.column, at.row, sizeEmu, 1000 + anchors, *picId) + "</x>";
  if (!fragment.load_string(xml.c_str())) return Error{"无法生成二维码图片的位置"};
  root.append_copy(fragment.first_child().first_child());
  package.Put(drawingPart, XmlText(drawing));
  return Status::Ok();
}

void XlsxSheet::CopyRows(int first, int last, int dest) {
  // Rows first to last are copied offset rows down. Rows already at the destination are replaced.
  int offset = dest - first;
  if (offset == 0) return;
  // Copy into detached nodes first, so overlapping ranges read the original rows.
  pugi::xml_document staging;
  for (auto it = impl_->rows.lower_bound(first); it != impl_->rows.end() && it->first <= last; ++it) {
    staging.append_copy(it->second);
  }
  for (pugi::xml_node copy = staging.first_child(); copy; copy = copy.next_sibling()) {
    int r = copy.attribute("r").as_int() + offset;
    MoveCopiedRow(impl_->PlaceRow(r, copy), r, offset);
  }
  pugi::xml_node merges = impl_->sheet.child("worksheet").child("mergeCells");
  if (merges) {
    auto [block, isNew] = impl_->blockMerges.try_emplace({first, last});
    // Merged ranges are scanned when this block is new or no count exists yet. A block already
    // cached is only counted then, not collected again.
    if (isNew || impl_->mergeCount < 0) {
      impl_->mergeCount = 0;
      for (pugi::xml_node m = merges.child("mergeCell"); m; m = m.next_sibling("mergeCell")) {
        ++impl_->mergeCount;
        if (!isNew) continue;
        std::string ref = m.attribute("ref").value();
        auto colon = ref.find(':');
        if (colon == std::string::npos) continue;
        CellRef a = ParseAddress(ref.substr(0, colon)), b = ParseAddress(ref.substr(colon + 1));
        // A range belongs to the block when its top row is at or below first and its bottom row at
        // or above last. With block 1 to 25 and an offset of 29, A3:D4 is added as A32:D33.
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
    // A cached block that overlaps the destination rows may have changed, so it is dropped.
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
      // Only the bottom row grows; the columns of the used range stay as they are.
      if (last + offset > b.row) dim.attribute("ref") = (CellAddress(a.column, a.row) + ":" + CellAddress(b.column, last + offset)).c_str();
    }
  }
}

// Creates rowBreaks with zero counts when the sheet has none.
pugi::xml_node XlsxSheet::Impl::RowBreaks() {
  pugi::xml_node ws = sheet.child("worksheet");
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
  return breaks;
}

void XlsxSheet::AddRowBreak(int row) {
  pugi::xml_node breaks = impl_->RowBreaks();
  pugi::xml_node brk = breaks.append_child("brk");
  brk.append_attribute("id") = row;
  brk.append_attribute("max") = 16383;
  brk.append_attribute("man") = 1;
  // Both counts become the previous count plus one, as every break added here is manual.
  const unsigned count = breaks.attribute("count").as_uint() + 1;
  breaks.attribute("count") = count;
  breaks.attribute("manualBreakCount") = count;
}

// Extensions accumulate until the next write applies them.
void XlsxSheet::ExtendPrintArea(int rows) { impl_->printAreaRows += rows; }

namespace {

// "报告!$A$1:$Z$25" with its last row moved rows further down.
std::string MovedAreaEnd(const std::string& area, int rows) {
  // The last number after the last '$' is moved: "报告!$A$1:$Z$25" with 29 rows becomes
  // "报告!$A$1:$Z$54". Text without '$', or whose number is not positive, comes back unchanged.
  const auto dollar = area.rfind('$');
  if (dollar == std::string::npos || dollar + 1 >= area.size()) return area;
  const int last = std::atoi(area.c_str() + dollar + 1);
  if (last <= 0) return area;
  return area.substr(0, dollar + 1) + std::to_string(last + rows);
}

}  // namespace

void XlsxSheet::Impl::WriteBack() {
  package.Put(sheetPart, XmlText(sheet));
  WriteOtherParts();
  if (stylesChanged) package.Put(stylesPart, XmlText(styles));
}

void XlsxSheet::Impl::WriteOtherParts() {
  if (printAreaRows > 0) {
    if (const std::string* bytes = package.Find(workbookPart)) {
      pugi::xml_document wb;
      if (wb.load_buffer(bytes->data(), bytes->size(), kParseFlags)) {
        // Every definedName called _xlnm.Print_Area is moved, whichever sheet it belongs to.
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
  // The content types and the workbook relationships lose every entry that mentions calcChain, so
  // nothing points to the removed part.
  for (const char* part : {"[Content_Types].xml", "xl/_rels/workbook.xml.rels"}) {
    const std::string* bytes = package.Find(part);
    if (!bytes) continue;
    pugi::xml_document doc;
    if (!ParseTemplatePart(doc, *bytes, part, kParseFlags)) continue;
    pugi::xml_node root = doc.document_element();
    for (pugi::xml_node n = root.first_child(); n;) {
      // The next node is taken before n may be removed.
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

namespace {

// The cells of one block of rows while it is filled.
class BlockCells : public SheetCells {
 public:
  using NumberSetter = std::function<void(pugi::xml_node, double, int)>;
  BlockCells(pugi::xml_node data, std::map<int, pugi::xml_node>& rows, NumberSetter setNumber)
      : data_(data), rows_(rows), setNumber_(std::move(setNumber)) {}
  void SetText(const std::string& address, const std::string& text) override {
    SetCellText(CellIn(data_, rows_, address, true), text);
  }
  void SetNumber(const std::string& address, double value, int decimals) override {
    setNumber_(CellIn(data_, rows_, address, true), value, decimals);
  }

 private:
  pugi::xml_node data_;
  std::map<int, pugi::xml_node>& rows_;
  NumberSetter setNumber_;
};

}  // namespace

Status XlsxSheet::WriteBlocks(const std::string& path, int blockRows, int templateRows, int count,
                              const std::function<Status(int k, SheetCells& cells)>& fill,
                              const std::string& clearText) {
  Impl& im = *impl_;
  // At least one block is required, and the template rows must fit between 1 and blockRows.
  if (count < 1 || blockRows < templateRows || templateRows < 1) return Error{"无效的行块"};
  pugi::xml_node ws = im.sheet.child("worksheet");
  pugi::xml_node data = im.SheetData();
  const std::string* original = im.package.Find(im.sheetPart);
  std::string tokenBase = "korvane-";
  while (original && original->find(tokenBase) != std::string::npos) tokenBase += "x";

  // What the further blocks add besides their rows, set before the sheet's beginning is
  // written: the counts of merged ranges and page breaks, the used range, the print area.
  std::vector<Impl::MergeRange> blockMerges;
  pugi::xml_node merges = ws.child("mergeCells");
  // Only merged ranges lying wholly in rows 1 to templateRows are repeated. The count is set in
  // advance for all count - 1 further blocks, and a comment marks where they will be streamed.
  if (merges && count > 1) {
    long existing = 0;
    for (pugi::xml_node m = merges.child("mergeCell"); m; m = m.next_sibling("mergeCell")) {
      ++existing;
      std::string ref = m.attribute("ref").value();
      auto colon = ref.find(':');
      if (colon == std::string::npos) continue;
      CellRef a = ParseAddress(ref.substr(0, colon)), b = ParseAddress(ref.substr(colon + 1));
      if (a.row >= 1 && b.row <= templateRows) blockMerges.push_back({a, b});
    }
    merges.attribute("count") = static_cast<unsigned>(existing + static_cast<long>(blockMerges.size()) * (count - 1));
    merges.append_child(pugi::node_comment).set_value((tokenBase + "merges").c_str());
  }
  if (pugi::xml_node dim = ws.child("dimension"); dim && count > 1) {
    std::string ref = dim.attribute("ref").value();
    auto colon = ref.find(':');
    // For example, three blocks of 29 rows with a 25-row template end at row 2 × 29 + 25 = 83.
    const int last = (count - 1) * blockRows + templateRows;
    if (colon != std::string::npos) {
      CellRef a = ParseAddress(ref.substr(0, colon)), b = ParseAddress(ref.substr(colon + 1));
      if (last > b.row) dim.attribute("ref") = (CellAddress(a.column, a.row) + ":" + CellAddress(b.column, last)).c_str();
    }
  }
  if (count > 1) {
    pugi::xml_node breaks = im.RowBreaks();
    const unsigned total = breaks.attribute("count").as_uint() + static_cast<unsigned>(count - 1);
    breaks.attribute("count") = total;
    breaks.attribute("manualBreakCount") = total;
    breaks.append_child(pugi::node_comment).set_value((tokenBase + "breaks").c_str());
    // The breaks' counts and the print area are updated now; WriteOtherParts applies the print
    // area below.
    im.printAreaRows += (count - 1) * blockRows;
  }

  // The template's rows wait outside the tree; each block is made from them.
  pugi::xml_document templateRowsDoc;
  pugi::xml_node held = templateRowsDoc.append_child("rows");
  std::vector<std::pair<int, pugi::xml_node>> rowsByNumber;
  for (pugi::xml_node row = data.child("row"); row; row = row.next_sibling("row")) {
    // The rows are kept in document order.
    rowsByNumber.push_back({row.attribute("r").as_int(), held.append_copy(row)});
  }
  std::vector<std::pair<int, int>> clearCells;  // row, column of the template's cells holding clearText
  if (!clearText.empty()) {
    for (const auto& [r, row] : rowsByNumber) {
      for (pugi::xml_node c = row.child("c"); c; c = c.next_sibling("c")) {
        // The cells holding clearText are found in the template before any filling takes place.
        if (im.ValueOf(c) == clearText) clearCells.push_back({r, ParseAddress(c.attribute("r").value()).column});
      }
    }
  }
  while (data.first_child()) data.remove_child(data.first_child());
  data.append_child(pugi::node_comment).set_value((tokenBase + "rows").c_str());
  // The rows map is cleared with sheetData, so lookups by Value or FindCells see no rows
  // afterwards.
  im.rows.clear();
  // The workbook and calculation-chain parts are updated in the package before it is copied out.
  im.WriteOtherParts();
  const std::string skeleton = XmlText(im.sheet);

  // The places of the three streamed runs in the sheet's text, in their order.
  std::vector<std::pair<std::size_t, std::string>> marks;
  for (const char* what : {"rows", "merges", "breaks"}) {
    const std::string mark = "<!--" + tokenBase + what + "-->";
    std::size_t at = skeleton.find(mark);
    if (at != std::string::npos) marks.push_back({at, what});
  }
  // Sorted by position, so each run is written where its marker stood. A missing mergeCells or
  // rowBreaks means there is no marker for it.
  std::sort(marks.begin(), marks.end());

  auto writeRows = [&](ByteSink& sink) -> Status {
    XmlSinkWriter writer(sink);
    for (int k = 0; k < count; ++k) {
      // Block k covers rows k × blockRows + 1 to (k + 1) × blockRows; for 29 rows, k = 1 covers 30
      // to 58. The first block also takes every row below that range and the last block every row
      // above it, so each template row outside the blocks appears once.
      const long long lo = k == 0 ? LLONG_MIN : static_cast<long long>(k) * blockRows + 1;
      const long long hi = k == count - 1 ? LLONG_MAX : static_cast<long long>(k + 1) * blockRows;
      const int offset = k * blockRows;
      // The rows of the block: the copies of the template's first rows and the template's
      // own rows that fall here and are not copied over, in number order.
      std::map<int, pugi::xml_node> copies;  // number -> template row
      // Copies of template rows 1 to templateRows take their places in blocks after the first. A
      // template row with the same number in this range is left out.
      if (k > 0) {
        for (const auto& [r, row] : rowsByNumber) {
          if (r >= 1 && r <= templateRows) copies[r + offset] = row;
        }
      }
      std::vector<std::pair<int, std::pair<pugi::xml_node, bool>>> order;  // number, (row, copied)
      for (const auto& [r, row] : rowsByNumber) {
        if (r >= lo && r <= hi && !copies.count(r)) order.push_back({r, {row, false}});
      }
      for (const auto& [r, row] : copies) order.push_back({r, {row, true}});
      // The sort is stable, so rows are written in number order.
      std::stable_sort(order.begin(), order.end(), [](const auto& a, const auto& b) { return a.first < b.first; });
      pugi::xml_document scratch;
      pugi::xml_node box = scratch.append_child("sheetData");
      std::map<int, pugi::xml_node> rows;
      for (const auto& [r, source] : order) {
        pugi::xml_node placed = box.append_copy(source.first);
        if (source.second) MoveCopiedRow(placed, r, offset);
        rows[r] = placed;
      }
      BlockCells cells(box, rows, [&im](pugi::xml_node c, double v, int d) { im.SetNumber(c, v, d); });
      if (Status s = fill(k, cells); !s) return s;
      // Only the template's cells can hold clearText; those the fill left so are emptied.
      for (const auto& [r, column] : clearCells) {
        int at = r;
        // In later blocks a template cell is checked at its copy's row. Other cells are checked
        // only in the block whose range holds them.
        if (k > 0 && r >= 1 && r <= templateRows) at = r + offset;
        else if (r < lo || r > hi) continue;
        pugi::xml_node c = CellIn(box, rows, CellAddress(column, at), false);
        if (c && im.ValueOf(c) == clearText) SetCellText(c, "");
      }
      for (pugi::xml_node row = box.first_child(); row; row = row.next_sibling()) row.print(writer, "", pugi::format_raw);
    }
    return Status::Ok();
  };
  auto writeMerges = [&](ByteSink& sink) {
    XmlSinkWriter writer(sink);
    pugi::xml_document scratch;
    // One element is reused, with its ref reassigned for each range.
    pugi::xml_node m = scratch.append_child("mergeCell");
    pugi::xml_attribute ref = m.append_attribute("ref");
    for (int k = 1; k < count; ++k) {
      const int offset = k * blockRows;
      for (const Impl::MergeRange& r : blockMerges) {
        ref = (CellAddress(r.from.column, r.from.row + offset) + ":" + CellAddress(r.to.column, r.to.row + offset)).c_str();
        m.print(writer, "", pugi::format_raw);
      }
    }
  };
  auto writeBreaks = [&](ByteSink& sink) {
    XmlSinkWriter writer(sink);
    pugi::xml_document scratch;
    pugi::xml_node brk = scratch.append_child("brk");
    pugi::xml_attribute id = brk.append_attribute("id");
    brk.append_attribute("max") = 16383;
    brk.append_attribute("man") = 1;
    for (int k = 1; k < count; ++k) {
      // Breaks fall at each block's last row, for example rows 29 and 58.
      id = k * blockRows;
      brk.print(writer, "", pugi::format_raw);
    }
  };

  return ReplaceFileWith(path, [&](int fd) -> Status {
    ZipStreamWriter zip(fd);
    // The content types are written first, then the sheet streamed piece by piece around its
    // markers, then every other part.
    if (const std::string* types = im.package.Find("[Content_Types].xml")) {
      if (Status s = zip.Add("[Content_Types].xml", *types); !s) return s;
    }
    if (Status s = zip.Begin(im.sheetPart); !s) return s;
    std::size_t pos = 0;
    for (const auto& [at, what] : marks) {
      zip.Write(std::string_view(skeleton).substr(pos, at - pos));
      if (what == "rows") {
        if (Status s = writeRows(zip); !s) return s;
      } else if (what == "merges") {
        writeMerges(zip);
      } else {
        writeBreaks(zip);
      }
      // "<!--" and "-->" add 7 characters, so pos moves past the whole marker.
      pos = at + 7 + tokenBase.size() + what.size();
    }
    zip.Write(std::string_view(skeleton).substr(pos));
    if (Status s = zip.End(); !s) return s;
    // Styles can change while blocks are filled, so they are put back only after the sheet has
    // been streamed and before the other parts are copied.
    if (im.stylesChanged) im.package.Put(im.stylesPart, XmlText(im.styles));
    for (const auto& [name, bytes] : im.package.parts()) {
      if (name == "[Content_Types].xml" || name == im.sheetPart) continue;
      if (Status s = zip.Add(name, bytes); !s) return s;
    }
    return zip.Finish();
  });
}

}  // namespace korvane
