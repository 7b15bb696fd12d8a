// Builds the report templates of the Report folder from their text sources:
//   data/report/NAME.docx.txt  ->  Report/NAME.docx
//   data/report/NAME.xlsx.txt  ->  Report/NAME.xlsx
// The sources are line-based so that a change of a template reads well in a diff.
//
// Word sources:
//   page portrait|landscape      paper orientation (A4)
//   header TEXT / footer TEXT    page header and footer
//   title TEXT                   centred, bold, large
//   h TEXT / p TEXT / center TEXT   bold, plain, centred paragraph
//   table W1 W2 …                a table with relative column widths
//   row A|B|…                    a row; "^N " before a cell spans N columns, "!" makes it bold
//   end                          closes the table
//   pagebreak                    starts a new page
// Spreadsheet sources:
//   width A:Z 4                  column width of a range of columns
//   box A1:Z25                   cells with thin borders (filled cells keep them)
//   cell A1 TEXT                 a label (a leading "!" makes it bold)
//   merge A1:Z1                  merged cells
//   format A11:A20 0.0           number format of cells that get numbers ("0.0", "0.00")
//   left A3:A8                   labels aligned left
//   page portrait [fit-width]    paper orientation (A4); fit-width scales the columns to the page
//   print A1:Z25                 the print area (the writer extends it over copied blocks)
// Usage: korvane_reportgen SOURCE_DIR REPORT_DIR

#include <cstdio>
#include <filesystem>
#include <fstream>
#include <map>
#include <set>
#include <sstream>
#include <string>
#include <vector>

#include "report/xlsx_sheet.h"
#include "report/zip_package.h"

namespace fs = std::filesystem;

namespace {

// Escapes the four characters that would end XML text or a double-quoted attribute value early.
// Every other byte, including UTF-8 sequences, is copied unchanged.
std::string Escape(const std::string& s) {
  std::string out;
  for (char c : s) {
    switch (c) {
      case '&': out += "&amp;"; break;
      case '<': out += "&lt;"; break;
      case '>': out += "&gt;"; break;
      case '"': out += "&quot;"; break;
      default: out += c;
    }
  }
  return out;
}

// Always returns at least one part: an empty string gives one empty part, "a||b" gives three parts
// with an empty middle, and a trailing separator gives a trailing empty part. Row writes one cell
// per part, so these empty parts become empty cells.
std::vector<std::string> Split(const std::string& s, char sep) {
  std::vector<std::string> parts;
  std::string cur;
  for (char c : s) {
    if (c == sep) {
      parts.push_back(cur);
      cur.clear();
    } else {
      cur += c;
    }
  }
  parts.push_back(cur);
  return parts;
}

const char* kXmlHead = "<?xml version=\"1.0\" encoding=\"UTF-8\" standalone=\"yes\"?>\n";
const char* kW = "xmlns:w=\"http://schemas.openxmlformats.org/wordprocessingml/2006/main\" "
                 "xmlns:r=\"http://schemas.openxmlformats.org/officeDocument/2006/relationships\"";

// halfPoints is a font size in half-points, so 32 is 16 pt. Zero writes no size, and the run then
// uses the 21 half-point default from kStyles.
std::string Run(const std::string& text, bool bold, int halfPoints) {
  std::string rpr;
  if (bold) rpr += "<w:b/>";
  if (halfPoints) rpr += "<w:sz w:val=\"" + std::to_string(halfPoints) + "\"/><w:szCs w:val=\"" + std::to_string(halfPoints) + "\"/>";
  return "<w:r>" + (rpr.empty() ? std::string() : "<w:rPr>" + rpr + "</w:rPr>") +
         "<w:t xml:space=\"preserve\">" + Escape(text) + "</w:t></w:r>";
}

// after is the space below the paragraph in twentieths of a point, so 60 is 3 pt. Empty text gives
// a paragraph with no run at all.
std::string Paragraph(const std::string& text, bool bold, bool center, int halfPoints, int after = 60) {
  std::string ppr = "<w:pPr><w:spacing w:before=\"0\" w:after=\"" + std::to_string(after) + "\"/>";
  if (center) ppr += "<w:jc w:val=\"center\"/>";
  ppr += "</w:pPr>";
  return "<w:p>" + ppr + (text.empty() ? std::string() : Run(text, bold, halfPoints)) + "</w:p>";
}

// A table cell's paragraph: centred, no spacing, 8 pt, all from the "TableCell" style, so
// that a long report repeats only the cell's own text and a lab restyles every cell at once.
std::string CellParagraph(const std::string& text, bool bold) {
  std::string p = "<w:p><w:pPr><w:pStyle w:val=\"TableCell\"/></w:pPr>";
  // An empty cell still gets its paragraph, because a WordprocessingML table cell must hold at
  // least one paragraph.
  if (!text.empty()) {
    p += "<w:r>" + std::string(bold ? "<w:rPr><w:b/></w:rPr>" : "") + "<w:t xml:space=\"preserve\">" +
         Escape(text) + "</w:t></w:r>";
  }
  return p + "</w:p>";
}

// Collects the document body as XML while BuildWord reads source lines. widths holds the current
// table's column widths in twips for Row, and inTable tells BuildWord whether "row" and "end" are
// allowed.
struct WordBuild {
  bool landscape = false;
  std::string header, footer, body;
  std::vector<int> widths;
  bool inTable = false;

  // The A4 width in twips for the orientation, less the two 850-twip side margins that Document
  // writes into pgMar; in portrait this is 10206.
  int TextWidth() const { return (landscape ? 16838 : 11906) - 2 * 850; }

  void StartTable(const std::vector<int>& w) {
    widths.clear();
    int total = 0;
    for (int x : w) total += x;
    // Relative widths are scaled to the text width with integer division. In portrait, "table 1 2
    // 1" gives 2551, 5103 and 2551, which sum to one twip less than the text width. A zero total
    // divides by 1 instead, which makes every column 0 wide.
    for (int x : w) widths.push_back(TextWidth() * x / (total ? total : 1));
    body += "<w:tbl><w:tblPr><w:tblW w:w=\"" + std::to_string(TextWidth()) +
            "\" w:type=\"dxa\"/><w:tblBorders>";
    for (const char* side : {"top", "left", "bottom", "right", "insideH", "insideV"}) {
      body += std::string("<w:") + side + " w:val=\"single\" w:sz=\"4\" w:space=\"0\" w:color=\"000000\"/>";
    }
    // The fixed layout makes Word keep the grid widths below instead of fitting the columns to
    // their contents.
    body += "</w:tblBorders><w:tblLayout w:type=\"fixed\"/><w:tblCellMar><w:left w:w=\"28\" w:type=\"dxa\"/>"
            "<w:right w:w=\"28\" w:type=\"dxa\"/></w:tblCellMar></w:tblPr><w:tblGrid>";
    for (int x : widths) body += "<w:gridCol w:w=\"" + std::to_string(x) + "\"/>";
    body += "</w:tblGrid>";
    inTable = true;
  }

  // col counts grid columns, not cells, so a cell after a span starts at the right width. For
  // example, with widths 2551, 5103, 2551, "^2 !Name|x" gives a bold "Name" 7654 wide and then "x"
  // 2551 wide.
  void Row(const std::string& rowText) {
    body += "<w:tr><w:trPr><w:trHeight w:val=\"300\"/></w:trPr>";
    std::size_t col = 0;
    for (std::string cell : Split(rowText, '|')) {
      int span = 1;
      // A span needs more than two characters, so a bare "^3" stays as literal text. The cell text
      // starts after the first space, and it is empty if there is no space.
      if (cell.size() > 2 && cell[0] == '^') {
        span = std::stoi(cell.substr(1));
        cell = cell.substr(cell.find(' ') == std::string::npos ? cell.size() : cell.find(' ') + 1);
      }
      bool bold = !cell.empty() && cell[0] == '!';
      if (bold) cell.erase(0, 1);
      int w = 0;
      // The loop stops at the last grid column, so a span that runs past the table only adds up
      // the widths that exist.
      for (int k = 0; k < span && col + k < widths.size(); ++k) w += widths[col + k];
      col += span;
      body += "<w:tc><w:tcPr><w:tcW w:w=\"" + std::to_string(w) + "\" w:type=\"dxa\"/>";
      // gridSpan is what makes the cell cover several grid columns; tcW alone would only make one
      // column wider.
      if (span > 1) body += "<w:gridSpan w:val=\"" + std::to_string(span) + "\"/>";
      body += "<w:vAlign w:val=\"center\"/></w:tcPr>" + CellParagraph(cell, bold) + "</w:tc>";
    }
    body += "</w:tr>";
  }

  // Header and footer references are written only for non-empty text. These are the same
  // conditions under which WordPackage creates the rIdHeader and rIdFooter parts, so the two must
  // change together.
  std::string Document() const {
    int w = landscape ? 16838 : 11906, h = landscape ? 11906 : 16838;
    std::string sect = "<w:sectPr>";
    if (!header.empty()) sect += "<w:headerReference w:type=\"default\" r:id=\"rIdHeader\"/>";
    if (!footer.empty()) sect += "<w:footerReference w:type=\"default\" r:id=\"rIdFooter\"/>";
    // In landscape, the width and height are swapped and w:orient is also set, so Word shows the
    // page turned.
    sect += "<w:pgSz w:w=\"" + std::to_string(w) + "\" w:h=\"" + std::to_string(h) + "\"" +
            (landscape ? " w:orient=\"landscape\"" : "") +
            "/><w:pgMar w:top=\"850\" w:right=\"850\" w:bottom=\"850\" w:left=\"850\" w:header=\"425\" "
            "w:footer=\"425\" w:gutter=\"0\"/></w:sectPr>";
    return std::string(kXmlHead) + "<w:document " + kW + "><w:body>" + body + sect + "</w:body></w:document>";
  }
};

// Sets the defaults to 10.5 pt (21 half-points) Times New Roman, SimSun for East Asian text and no
// space after paragraphs. TableCell adds centring and 8 pt (16 half-points).
const char* kStyles =
    "<w:styles xmlns:w=\"http://schemas.openxmlformats.org/wordprocessingml/2006/main\">"
    "<w:docDefaults><w:rPrDefault><w:rPr><w:rFonts w:ascii=\"Times New Roman\" w:hAnsi=\"Times New Roman\" "
    "w:eastAsia=\"SimSun\" w:cs=\"Times New Roman\"/><w:sz w:val=\"21\"/><w:szCs w:val=\"21\"/>"
    "<w:lang w:val=\"en-US\" w:eastAsia=\"zh-CN\" w:bidi=\"ar-SA\"/></w:rPr></w:rPrDefault>"
    "<w:pPrDefault><w:pPr><w:spacing w:after=\"0\" w:line=\"240\" w:lineRule=\"auto\"/></w:pPr></w:pPrDefault>"
    "</w:docDefaults><w:style w:type=\"paragraph\" w:default=\"1\" w:styleId=\"Normal\"><w:name w:val=\"Normal\"/>"
    "</w:style><w:style w:type=\"paragraph\" w:customStyle=\"1\" w:styleId=\"TableCell\">"
    "<w:name w:val=\"Table Cell\"/><w:basedOn w:val=\"Normal\"/><w:qFormat/>"
    "<w:pPr><w:spacing w:before=\"0\" w:after=\"0\"/><w:jc w:val=\"center\"/></w:pPr>"
    "<w:rPr><w:sz w:val=\"16\"/><w:szCs w:val=\"16\"/></w:rPr></w:style></w:styles>";

// Content types and document relationships are built as strings that the header and footer parts
// extend. They are closed only after both optional parts have been added, so any new part must be
// added before those closing tags.
korvane::ZipPackage WordPackage(const WordBuild& b) {
  korvane::ZipPackage p;
  std::string types = std::string(kXmlHead) +
      "<Types xmlns=\"http://schemas.openxmlformats.org/package/2006/content-types\">"
      "<Default Extension=\"rels\" ContentType=\"application/vnd.openxmlformats-package.relationships+xml\"/>"
      "<Default Extension=\"xml\" ContentType=\"application/xml\"/>"
      "<Override PartName=\"/word/document.xml\" ContentType=\"application/vnd.openxmlformats-officedocument.wordprocessingml.document.main+xml\"/>"
      "<Override PartName=\"/word/styles.xml\" ContentType=\"application/vnd.openxmlformats-officedocument.wordprocessingml.styles+xml\"/>";
  std::string rels = std::string(kXmlHead) +
      "<Relationships xmlns=\"http://schemas.openxmlformats.org/package/2006/relationships\">"
      "<Relationship Id=\"rIdStyles\" Type=\"http://schemas.openxmlformats.org/officeDocument/2006/relationships/styles\" Target=\"styles.xml\"/>";
  // Each optional part gets a content-type override and a relationship under the id that Document
  // refers to. Its text is written as one centred 9-pt paragraph with no space after it.
  auto part = [&](const std::string& name, const std::string& root, const std::string& text, const std::string& id,
                  const std::string& kind) {
    types += "<Override PartName=\"/word/" + name + "\" ContentType=\"application/vnd.openxmlformats-officedocument.wordprocessingml." + kind + "+xml\"/>";
    rels += "<Relationship Id=\"" + id + "\" Type=\"http://schemas.openxmlformats.org/officeDocument/2006/relationships/" + kind + "\" Target=\"" + name + "\"/>";
    p.Put("word/" + name, std::string(kXmlHead) + "<w:" + root + " " + kW + ">" + Paragraph(text, false, true, 18, 0) + "</w:" + root + ">");
  };
  if (!b.header.empty()) part("header1.xml", "hdr", b.header, "rIdHeader", "header");
  if (!b.footer.empty()) part("footer1.xml", "ftr", b.footer, "rIdFooter", "footer");
  types += "</Types>";
  rels += "</Relationships>";
  p.Put("[Content_Types].xml", types);
  // The package-level relationship points at the main document. The document's own relationships
  // (styles, header, footer) go in word/_rels.
  p.Put("_rels/.rels", std::string(kXmlHead) +
      "<Relationships xmlns=\"http://schemas.openxmlformats.org/package/2006/relationships\">"
      "<Relationship Id=\"rId1\" Type=\"http://schemas.openxmlformats.org/officeDocument/2006/relationships/officeDocument\" Target=\"word/document.xml\"/>"
      "</Relationships>");
  p.Put("word/_rels/document.xml.rels", rels);
  p.Put("word/styles.xml", std::string(kXmlHead) + kStyles);
  p.Put("word/document.xml", b.Document());
  return p;
}

// The first space separates the command from its argument. Reading stops at the first unknown
// command, at a "row" or "end" outside a table, or at a table that is never closed. out is
// assigned only on success.
bool BuildWord(std::istream& in, korvane::ZipPackage& out, std::string& error) {
  WordBuild b;
  std::string line;
  int n = 0;
  while (std::getline(in, line)) {
    ++n;
    // Strips the carriage return from sources saved with CRLF line endings.
    if (!line.empty() && line.back() == '\r') line.pop_back();
    // n also counts the skipped blank and "#" lines, so the line numbers in error messages match
    // the source file.
    if (line.empty() || line[0] == '#') continue;
    auto sp = line.find(' ');
    std::string cmd = line.substr(0, sp);
    std::string arg = sp == std::string::npos ? std::string() : line.substr(sp + 1);
    // Any argument other than "landscape" means portrait. The document has a single section, so
    // the last page, header or footer line wins.
    if (cmd == "page") b.landscape = arg == "landscape";
    else if (cmd == "header") b.header = arg;
    else if (cmd == "footer") b.footer = arg;
    else if (cmd == "title") b.body += Paragraph(arg, true, true, 32, 120);
    else if (cmd == "h") b.body += Paragraph(arg, true, false, 0);
    else if (cmd == "p") b.body += Paragraph(arg, false, false, 0);
    else if (cmd == "center") b.body += Paragraph(arg, false, true, 0);
    else if (cmd == "pagebreak") b.body += "<w:p><w:r><w:br w:type=\"page\"/></w:r></w:p>";
    else if (cmd == "table") {
      std::vector<int> w;
      std::istringstream ws(arg);
      // Reading stops at the first token that is not an integer, so later widths are dropped.
      for (int x; ws >> x;) w.push_back(x);
      b.StartTable(w);
    } else if (cmd == "row" && b.inTable) b.Row(arg);
    else if (cmd == "end" && b.inTable) {
      // The empty paragraph with no spacing separates the table from what follows without adding
      // vertical space.
      b.body += "</w:tbl>" + Paragraph("", false, false, 0, 0);
      b.inTable = false;
    } else {
      error = "line " + std::to_string(n) + ": cannot read \"" + line + "\"";
      return false;
    }
  }
  // This error has no line number, because it is found only at the end of the input.
  if (b.inTable) {
    error = "a table is not closed with \"end\"";
    return false;
  }
  out = WordPackage(b);
  return true;
}

struct CellPos {
  int col, row;
};
// Letters count in base 26 from A = 1, and case does not matter, so "ab12" gives column 28 and row
// 12. A missing part stays 0: "A" has row 0.
CellPos Pos(const std::string& a) {
  CellPos p{0, 0};
  std::size_t i = 0;
  while (i < a.size() && std::isalpha(static_cast<unsigned char>(a[i]))) p.col = p.col * 26 + (std::toupper(a[i++]) - 'A' + 1);
  while (i < a.size() && std::isdigit(static_cast<unsigned char>(a[i]))) p.row = p.row * 10 + (a[i++] - '0');
  return p;
}

// A cell of a spreadsheet source: its label and how it is drawn.
struct SheetCell {
  std::string text;
  // Set by "box", and also by any label that starts with "!".
  bool border = false;
  bool bold = false;
  bool left = false;        // aligned left rather than centred
  std::string numberFormat;  // "0.0", "0.00"; empty for General
};

// The cell formats (xf) the cells use, in order of first use; 0 is the plain default.
struct SheetStyles {
  std::vector<SheetCell> xfs{SheetCell{}};
  std::vector<std::string> formats;  // custom number formats, ids from 164
  // Only the drawing fields are compared, not the text, so all cells that look alike share one xf.
  // A new look is appended, and its number format is registered if it is neither built in nor
  // already known. For example, the first bordered cell gets 1, and a later bordered "0.0" cell
  // gets 2 and adds "0.0" as id 164.
  int Index(const SheetCell& c) {
    for (std::size_t i = 0; i < xfs.size(); ++i) {
      const SheetCell& x = xfs[i];
      if (x.border == c.border && x.bold == c.bold && x.left == c.left && x.numberFormat == c.numberFormat) {
        return static_cast<int>(i);
      }
    }
    xfs.push_back(c);
    if (!c.numberFormat.empty() && FormatId(c.numberFormat) < 0) formats.push_back(c.numberFormat);
    return static_cast<int>(xfs.size() - 1);
  }
  // "0" and "0.00" map to their built-in ids. Any other code gets 164 plus its place in formats,
  // and -1 means it is not registered yet; Index uses that to decide whether to add it.
  int FormatId(const std::string& code) const {
    if (code.empty()) return 0;
    if (code == "0") return 1;
    if (code == "0.00") return 2;
    for (std::size_t i = 0; i < formats.size(); ++i) {
      if (formats[i] == code) return 164 + static_cast<int>(i);
    }
    return -1;
  }
  // Font 1 is the bold copy of font 0, and border 1 has thin lines on all four sides. Each xf
  // picks its font and border from its flags. Call this only after the last Index call, because
  // the xf count and number formats come from what Index collected.
  std::string Xml() const {
    std::string x = "<styleSheet xmlns=\"http://schemas.openxmlformats.org/spreadsheetml/2006/main\">";
    if (!formats.empty()) {
      x += "<numFmts count=\"" + std::to_string(formats.size()) + "\">";
      for (std::size_t i = 0; i < formats.size(); ++i) {
        x += "<numFmt numFmtId=\"" + std::to_string(164 + i) + "\" formatCode=\"" + Escape(formats[i]) + "\"/>";
      }
      x += "</numFmts>";
    }
    x += "<fonts count=\"2\"><font><sz val=\"9\"/><name val=\"宋体\"/><charset val=\"134\"/></font>"
         "<font><b/><sz val=\"9\"/><name val=\"宋体\"/><charset val=\"134\"/></font></fonts>"
         "<fills count=\"2\"><fill><patternFill patternType=\"none\"/></fill><fill><patternFill patternType=\"gray125\"/></fill></fills>"
         "<borders count=\"2\"><border><left/><right/><top/><bottom/><diagonal/></border>"
         "<border><left style=\"thin\"/><right style=\"thin\"/><top style=\"thin\"/><bottom style=\"thin\"/><diagonal/></border></borders>"
         "<cellStyleXfs count=\"1\"><xf numFmtId=\"0\" fontId=\"0\" fillId=\"0\" borderId=\"0\"/></cellStyleXfs>";
    x += "<cellXfs count=\"" + std::to_string(xfs.size()) + "\">";
    for (const SheetCell& c : xfs) {
      const int fmt = FormatId(c.numberFormat);
      x += "<xf numFmtId=\"" + std::to_string(fmt) + "\" fontId=\"" + (c.bold ? "1" : "0") +
           "\" fillId=\"0\" borderId=\"" + (c.border ? "1" : "0") + "\" xfId=\"0\"";
      if (fmt) x += " applyNumberFormat=\"1\"";
      if (c.bold) x += " applyFont=\"1\"";
      if (c.border) x += " applyBorder=\"1\"";
      // Bordered, bold and left cells are centred vertically, and centred horizontally unless they
      // are left cells. Other cells, including cells with only a number format, keep the default
      // alignment.
      if (c.border || c.bold || c.left) {
        x += std::string(" applyAlignment=\"1\"><alignment horizontal=\"") + (c.left ? "left" : "center") +
             "\" vertical=\"center\"/></xf>";
      } else {
        x += "/>";
      }
    }
    x += "</cellXfs><cellStyles count=\"1\"><cellStyle name=\"Normal\" xfId=\"0\" builtinId=\"0\"/></cellStyles></styleSheet>";
    return x;
  }
};

// Visits "A1:C3" row by row and one cell for a single address. A reversed range such as "C3:A1"
// visits nothing.
template <class F>
void ForRange(const std::string& ref, F f) {
  auto r = Split(ref, ':');
  CellPos a = Pos(r[0]), z = Pos(r.size() > 1 ? r[1] : r[0]);
  for (int row = a.row; row <= z.row; ++row)
    for (int c = a.col; c <= z.col; ++c) f(row, c);
}

// All commands are read into maps first, so they may come in any order and a later one adds to or
// overrides an earlier one. std::map keeps rows and cells in ascending order, which is the order
// in which they are written.
bool BuildSheet(std::istream& in, korvane::ZipPackage& out, std::string& error) {
  std::map<int, std::map<int, SheetCell>> cells;  // row -> col -> cell
  std::map<int, double> widths;
  std::vector<std::string> merges;
  bool portrait = false, fitWidth = false;
  std::string printArea;
  std::string line;
  int n = 0;
  while (std::getline(in, line)) {
    ++n;
    if (!line.empty() && line.back() == '\r') line.pop_back();
    if (line.empty() || line[0] == '#') continue;
    std::istringstream ls(line);
    std::string cmd, ref;
    // The command and the reference are split on whitespace. rest is everything after the
    // reference with one leading space removed, so further spaces stay in a label.
    ls >> cmd >> ref;
    std::string rest;
    std::getline(ls, rest);
    if (!rest.empty() && rest[0] == ' ') rest.erase(0, 1);
    if (cmd == "width") {
      auto r = Split(ref, ':');
      int a = korvane::ColumnNumber(r[0]), z = korvane::ColumnNumber(r.size() > 1 ? r[1] : r[0]);
      // "width A:Z 4" gives each of the 26 columns its own width of 4.
      for (int c = a; c <= z; ++c) widths[c] = std::stod(rest);
    } else if (cmd == "box") {
      // This creates entries for cells without text, so those cells are still written and show
      // their borders.
      ForRange(ref, [&](int row, int c) { cells[row][c].border = true; });
    } else if (cmd == "cell") {
      CellPos p = Pos(ref);
      SheetCell& cell = cells[p.row][p.col];
      bool bold = !rest.empty() && rest[0] == '!';
      cell.text = bold ? rest.substr(1) : rest;
      // A leading "!" is stripped, and it makes the label both bold and bordered.
      if (bold) cell.bold = cell.border = true;
    } else if (cmd == "merge") {
      merges.push_back(ref);
    } else if (cmd == "format") {
      ForRange(ref, [&](int row, int c) { cells[row][c].numberFormat = rest; });
    } else if (cmd == "left") {
      ForRange(ref, [&](int row, int c) { cells[row][c].left = true; });
    } else if (cmd == "page") {
      // Any word other than "portrait" means landscape. fit-width is taken only when the rest is
      // exactly that word.
      portrait = ref == "portrait";
      fitWidth = rest == "fit-width";
    } else if (cmd == "print") {
      printArea = ref;
    } else {
      error = "line " + std::to_string(n) + ": cannot read \"" + line + "\"";
      return false;
    }
  }
  SheetStyles styles;
  std::string sheet = std::string(kXmlHead) +
      "<worksheet xmlns=\"http://schemas.openxmlformats.org/spreadsheetml/2006/main\" "
      "xmlns:r=\"http://schemas.openxmlformats.org/officeDocument/2006/relationships\">";
  // fitToPage here turns on fitting. fitToWidth="1" with fitToHeight="0" in pageSetup then means
  // one page wide and any number of pages tall.
  if (fitWidth) sheet += "<sheetPr><pageSetUpPr fitToPage=\"1\"/></sheetPr>";
  sheet += "<sheetFormatPr defaultRowHeight=\"15\"/>";
  if (!widths.empty()) {
    sheet += "<cols>";
    for (auto [c, w] : widths) {
      sheet += "<col min=\"" + std::to_string(c) + "\" max=\"" + std::to_string(c) + "\" width=\"" +
               std::to_string(w) + "\" customWidth=\"1\"/>";
    }
    sheet += "</cols>";
  }
  sheet += "<sheetData>";
  for (const auto& [row, cols] : cells) {
    sheet += "<row r=\"" + std::to_string(row) + "\">";
    for (const auto& [col, cell] : cols) {
      std::string a = korvane::CellAddress(col, row);
      // Index is called in the order cells are written, so xf numbers follow first appearance row
      // by row. That is why styles.Xml() is only called further down.
      const int style = styles.Index(cell);
      // Cells that use the default xf get no s attribute.
      sheet += "<c r=\"" + a + "\"" + (style ? " s=\"" + std::to_string(style) + "\"" : std::string());
      // A cell without text is still written, so its style (borders, number format) applies to the
      // empty cell.
      if (cell.text.empty()) {
        sheet += "/>";
      } else {
        // Inline strings keep the text in the sheet itself, which is why the package has no
        // shared-strings part.
        sheet += " t=\"inlineStr\"><is><t>" + Escape(cell.text) + "</t></is></c>";
      }
    }
    sheet += "</row>";
  }
  sheet += "</sheetData>";
  if (!merges.empty()) {
    sheet += "<mergeCells count=\"" + std::to_string(merges.size()) + "\">";
    for (auto& m : merges) sheet += "<mergeCell ref=\"" + m + "\"/>";
    sheet += "</mergeCells>";
  }
  // paperSize 9 is A4 in SpreadsheetML, and the margins are in inches.
  sheet += "<pageMargins left=\"0.4\" right=\"0.4\" top=\"0.5\" bottom=\"0.5\" header=\"0.3\" footer=\"0.3\"/>"
           "<pageSetup paperSize=\"9\" orientation=\"" + std::string(portrait ? "portrait" : "landscape") + "\"" +
           (fitWidth ? " fitToWidth=\"1\" fitToHeight=\"0\"" : "") + "/></worksheet>";
  std::string definedNames;
  if (!printArea.empty()) {
    auto r = Split(printArea, ':');
    // Makes "B3" into "$B$3". It gets the column letters by asking CellAddress for that column in
    // row 1 and dropping the last character.
    auto absolute = [](const std::string& a) {
      CellPos p = Pos(a);
      std::string letters = korvane::CellAddress(p.col, 1);
      letters.pop_back();
      return "$" + letters + "$" + std::to_string(p.row);
    };
    // The sheet name in this reference must match the name given to the sheet in workbook.xml.
    // localSheetId 0 ties the print area to that first sheet.
    definedNames = "<definedNames><definedName name=\"_xlnm.Print_Area\" localSheetId=\"0\">报告!" +
                   absolute(r[0]) + ":" + absolute(r.size() > 1 ? r[1] : r[0]) + "</definedName></definedNames>";
  }

  korvane::ZipPackage p;
  p.Put("[Content_Types].xml", std::string(kXmlHead) +
      "<Types xmlns=\"http://schemas.openxmlformats.org/package/2006/content-types\">"
      "<Default Extension=\"rels\" ContentType=\"application/vnd.openxmlformats-package.relationships+xml\"/>"
      "<Default Extension=\"xml\" ContentType=\"application/xml\"/>"
      "<Override PartName=\"/xl/workbook.xml\" ContentType=\"application/vnd.openxmlformats-officedocument.spreadsheetml.sheet.main+xml\"/>"
      "<Override PartName=\"/xl/worksheets/sheet1.xml\" ContentType=\"application/vnd.openxmlformats-officedocument.spreadsheetml.worksheet+xml\"/>"
      "<Override PartName=\"/xl/styles.xml\" ContentType=\"application/vnd.openxmlformats-officedocument.spreadsheetml.styles+xml\"/>"
      "</Types>");
  p.Put("_rels/.rels", std::string(kXmlHead) +
      "<Relationships xmlns=\"http://schemas.openxmlformats.org/package/2006/relationships\">"
      "<Relationship Id=\"rId1\" Type=\"http://schemas.openxmlformats.org/officeDocument/2006/relationships/officeDocument\" Target=\"xl/workbook.xml\"/>"
      "</Relationships>");
  p.Put("xl/workbook.xml", std::string(kXmlHead) +
      "<workbook xmlns=\"http://schemas.openxmlformats.org/spreadsheetml/2006/main\" "
      "xmlns:r=\"http://schemas.openxmlformats.org/officeDocument/2006/relationships\">"
      "<sheets><sheet name=\"报告\" sheetId=\"1\" r:id=\"rId1\"/></sheets>" + definedNames + "</workbook>");
  p.Put("xl/_rels/workbook.xml.rels", std::string(kXmlHead) +
      "<Relationships xmlns=\"http://schemas.openxmlformats.org/package/2006/relationships\">"
      "<Relationship Id=\"rId1\" Type=\"http://schemas.openxmlformats.org/officeDocument/2006/relationships/worksheet\" Target=\"worksheets/sheet1.xml\"/>"
      "<Relationship Id=\"rId2\" Type=\"http://schemas.openxmlformats.org/officeDocument/2006/relationships/styles\" Target=\"styles.xml\"/>"
      "</Relationships>");
  p.Put("xl/styles.xml", std::string(kXmlHead) + styles.Xml());
  p.Put("xl/worksheets/sheet1.xml", sheet);
  // Every earlier return leaves out unchanged.
  out = std::move(p);
  return true;
}

}  // namespace

// Exits with 2 on a usage error and 1 on the first source that fails to build or save, and 0
// otherwise. Files in SOURCE_DIR that do not end in ".docx.txt" or ".xlsx.txt" are skipped.
int main(int argc, char** argv) {
  if (argc != 3) {
    std::fprintf(stderr, "usage: korvane_reportgen SOURCE_DIR REPORT_DIR\n");
    return 2;
  }
  fs::path src = argv[1], dst = argv[2];
  std::error_code ec;
  // The error_code overload does not throw. If the folder cannot be created, the failure shows up
  // later when Save reports it.
  fs::create_directories(dst, ec);
  int built = 0;
  // directory_iterator does not go into subfolders, and its order is unspecified, so when several
  // sources are broken, which one is reported can vary.
  for (const auto& entry : fs::directory_iterator(src)) {
    std::string name = entry.path().filename().string();
    if (!name.ends_with(".txt")) continue;
    // Drops ".txt", so "a.docx.txt" is saved as "a.docx".
    std::string target = name.substr(0, name.size() - 4);
    bool word = target.ends_with(".docx"), sheet = target.ends_with(".xlsx");
    if (!word && !sheet) continue;
    std::ifstream in(entry.path());
    korvane::ZipPackage package;
    std::string error;
    if (!(word ? BuildWord(in, package, error) : BuildSheet(in, package, error))) {
      std::fprintf(stderr, "%s: %s\n", name.c_str(), error.c_str());
      return 1;
    }
    if (korvane::Status s = package.Save((dst / target).string()); !s) {
      std::fprintf(stderr, "%s: %s\n", target.c_str(), s.error().c_str());
      return 1;
    }
    ++built;
  }
  // Counts only the templates that were saved. If none match, it prints 0 and still succeeds.
  std::printf("%d report templates in %s\n", built, dst.string().c_str());
  return 0;
}
