#include "report/docx_fill.h"

#include <pugixml.hpp>

#include <algorithm>
#include <cstring>
#include <memory>
#include <set>
#include <sstream>
#include <vector>

#include "records/file_io.h"
#include "report/package_relations.h"
#include "report/xml_text.h"
#include "report/xml_sink_writer.h"
#include "report/zip_stream.h"

namespace korvane {
namespace {

constexpr unsigned kParseFlags =
    pugi::parse_default | pugi::parse_declaration | pugi::parse_ws_pcdata_single;

bool Is(const pugi::xml_node& n, const char* name) { return std::strcmp(n.name(), name) == 0; }

std::string Trim(const std::string& s) {
  auto b = s.find_first_not_of(" \t");
  if (b == std::string::npos) return {};
  auto e = s.find_last_not_of(" \t");
  return s.substr(b, e - b + 1);
}

// The text nodes of a paragraph in reading order.
void CollectTexts(pugi::xml_node node, std::vector<pugi::xml_node>& out) {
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
  std::string s;
  for (pugi::xml_node c = node.first_child(); c; c = c.next_sibling()) {
    if (Is(c, "w:t")) s += TextOf(c);
    else s += AllText(c);
  }
  return s;
}

struct Marker {
  bool open = false;
  std::string name;
  bool pageBreak = false;
};

// "{{#name}}", "{{#name page}}" or "{{/name}}" standing alone.
bool ParseMarker(const std::string& text, Marker& m) {
  std::string t = Trim(text);
  if (t.size() < 6 || t.compare(0, 2, "{{") != 0 || t.compare(t.size() - 2, 2, "}}") != 0) return false;
  std::string inner = Trim(t.substr(2, t.size() - 4));
  if (inner.empty() || (inner[0] != '#' && inner[0] != '/')) return false;
  if (inner.find("{{") != std::string::npos || inner.find("}}") != std::string::npos) return false;
  m.open = inner[0] == '#';
  std::istringstream words(inner.substr(1));
  words >> m.name;
  std::string option;
  while (words >> option) {
    if (option == "page") m.pageBreak = true;
  }
  return !m.name.empty();
}

// "{{#name}}" somewhere in a text: the name of a repeated row.
std::string RowMarker(const std::string& text) {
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
  for (const auto& [name, uri] : kNamespaces) {
    if (!root.attribute(name)) root.append_attribute(name) = uri;
  }
}

// The field names of item added to shape, lists merged into one item: what the template
// must carry for the items seen so far.
void MergeShape(FillData& shape, const FillData& item) {
  for (const auto& f : item.fields) shape.fields.emplace(f.first, std::string());
  for (const auto& [name, items] : item.lists) {
    auto& dst = shape.lists[name];
    if (dst.empty()) dst.emplace_back();
    for (const auto& i : items) MergeShape(dst.front(), i);
  }
}

// Whether the text holds the picture field ("{{qr}}", spaces allowed inside the braces).
bool HoldsPictureField(const std::string& text) {
  for (std::size_t s = text.find("{{"); s != std::string::npos; s = text.find("{{", s + 2)) {
    std::size_t e = text.find("}}", s + 2);
    if (e == std::string::npos) return false;
    if (Trim(text.substr(s + 2, e - s - 2)) == kQrField) return true;
  }
  return false;
}

// The items of one list in a template, a piece at a time: a list given whole is one piece.
class ListCursor {
 public:
  ListCursor(const std::vector<FillData>* items, const std::function<ListReader()>* stream)
      : items_(items), reader_(stream ? (*stream)() : ListReader()) {}
  // The next piece, or nullptr at the end; error() tells a failed read.
  const std::vector<FillData>* Next() {
    if (items_) {
      const std::vector<FillData>* all = items_;
      items_ = nullptr;
      return all;
    }
    if (!reader_) return nullptr;
    auto more = reader_(piece_);
    if (!more) {
      error_ = more.error();
      return nullptr;
    }
    if (!*more) return nullptr;
    return &piece_;
  }
  const std::string& error() const { return error_; }

 private:
  const std::vector<FillData>* items_;
  ListReader reader_;
  std::vector<FillData> piece_;
  std::string error_;
};

// A repeated part of the template at the top of a part: left out of the tree, which holds a
// comment in its place, and written item by item from a copy of its nodes.
struct Hole {
  bool row = false;        // a repeated table row; otherwise a block of paragraphs and tables
  bool pageBreak = false;  // a page break between the copies of a block
  std::string list;
  std::string prefix;
  const std::vector<FillData>* items = nullptr;
  const std::function<ListReader()>* stream = nullptr;
  std::unique_ptr<pugi::xml_document> body = std::make_unique<pugi::xml_document>();
  std::string token;  // the comment's text
  // The part filled once with stand-ins for the values, cut where the values and the nested
  // lists go: an item is then written by joining its pieces with its values.
  struct Op {
    enum Kind { Text, Field, List, End } kind = Text;
    std::string text;  // the bytes of Text, the name of Field and List
    bool row = false, pageBreak = false;
    std::size_t end = 0;  // of a List: the index of its End
  };
  int compiled = 0;  // 0 not tried, 1 program ready, -1 the tree is used
  std::vector<Op> program;
};

// Stand-ins for values and the ends of nested lists in a compiled part: characters of the
// private use area, which no template holds (one that does is filled through the tree).
constexpr std::string_view kMarkOpen = "\xEE\x80\x80";
constexpr std::string_view kMarkClose = "\xEE\x80\x81";

// The paragraph that puts a page break between copies of a block, as the tree writes it.
void AddPageBreak(pugi::xml_node before) {
  pugi::xml_node br = before.parent().insert_child_before("w:p", before).append_child("w:r").append_child("w:br");
  br.append_attribute("w:type") = "page";
}
const std::string& PageBreakXml() {
  static const std::string xml = [] {
    pugi::xml_document doc;
    pugi::xml_node box = doc.append_child("w:body");
    AddPageBreak(box.append_child("x"));
    std::string out;
    StringSink sink(out);
    XmlSinkWriter writer(sink);
    box.first_child().print(writer, "", pugi::format_raw);
    return out;
  }();
  return xml;
}

// Whether an item (or an item of its lists) needs what the compiled part does not do: merged
// cells, pictures, lists made while writing.
bool NeedsTree(const FillData& item) {
  if (!item.merges.empty() || !item.pictures.empty() || !item.streams.empty()) return true;
  for (const auto& [name, items] : item.lists) {
    for (const FillData& i : items) {
      if (NeedsTree(i)) return true;
    }
  }
  return false;
}

// A value as the text of an element: without the characters XML cannot hold, escaped.
void AppendEscaped(std::string& out, const std::string& value) {
  for (char c : value) {
    unsigned char u = static_cast<unsigned char>(c);
    if (u < 0x20 && c != '\t' && c != '\n' && c != '\r') continue;
    switch (c) {
      case '&': out += "&amp;"; break;
      case '<': out += "&lt;"; break;
      case '>': out += "&gt;"; break;
      default: out += c;
    }
  }
}

class Filler {
 public:
  Filler(const FillData& root, ZipPackage& package) : package_(package) { scopes_.push_back({&root, ""}); }

  // Top-level lists become holes instead of being expanded in the tree; marks them with
  // comments whose text begins with tokenBase.
  void LeaveHoles(std::string tokenBase) {
    holesWanted_ = true;
    tokenBase_ = std::move(tokenBase);
  }
  std::vector<Hole>& holes() { return holes_; }

  // Whether a copy of the hole will place the picture: its namespaces (and the picture's
  // content type) must then be in place before the part's beginning is written.
  bool HolePlacesPicture(const Hole& hole) {
    return FindPicture(std::string(kQrField)) && HoldsPictureField(AllText(hole.body->document_element()));
  }
  void DeclarePictureNamespacesNow() { DeclarePictureNamespaces(root_); }

  // Writes every item of the hole, filled, into sink.
  void WriteHole(Hole& hole, ByteSink& sink) {
    ListCursor cursor(hole.items, hole.stream);
    FillData& shape = shapes_[hole.list];
    std::size_t index = 0;
    XmlSinkWriter writer(sink);
    while (!failed()) {
      const std::vector<FillData>* piece = cursor.Next();
      if (!piece) {
        if (!cursor.error().empty()) {
          Fail(cursor.error());
          listFailed_ = true;
        }
        break;
      }
      for (const FillData& item : *piece) {
        if (failed()) break;
        if (hole.compiled == 0) Compile(hole);
        if (hole.compiled > 0 && !NeedsTree(item)) {
          scopes_.push_back({&item, hole.prefix});
          out_.clear();
          if (!hole.row && index > 0 && hole.pageBreak) out_ += PageBreakXml();
          Emit(hole.program, 0, hole.program.size());
          scopes_.pop_back();
          MergeShape(shape, item);
          sink.Write(out_);
          ++index;
          continue;
        }
        pugi::xml_document scratch;
        pugi::xml_node box = scratch.append_child(hole.row ? "w:tbl" : "w:body");
        if (!hole.row && index > 0 && hole.pageBreak) {
          pugi::xml_node br = box.append_child("w:p").append_child("w:r").append_child("w:br");
          br.append_attribute("w:type") = "page";
        }
        pugi::xml_node first = pugi::xml_node();
        for (pugi::xml_node b = hole.body->document_element().first_child(); b; b = b.next_sibling()) {
          pugi::xml_node copy = box.append_copy(b);
          if (!first) first = copy;
        }
        scopes_.push_back({&item, hole.prefix});
        for (pugi::xml_node c = first; c && !failed(); c = c.next_sibling()) {
          if (hole.row) FillRow(c, item);
          else ExpandNode(c);
        }
        scopes_.pop_back();
        MergeShape(shape, item);
        for (pugi::xml_node c = box.first_child(); c && !failed(); c = c.next_sibling()) {
          c.print(writer, "", pugi::format_raw);
        }
        ++index;
      }
    }
  }

  void SetPart(const std::string& part, pugi::xml_node root) {
    part_ = part;
    root_ = root;
  }

  void FillPart(pugi::xml_node root) { ExpandContainer(root); }

  const std::string& error() const { return error_; }
  bool failed() const { return !error_.empty(); }
  // The failure is the values' own (a cancelled report), not the template's.
  bool listFailed() const { return listFailed_; }

  // Fills the hole once with stand-ins and cuts the result into its program; a part the
  // program cannot write (a picture in it, a template holding the marks) stays with the tree.
  void Compile(Hole& hole) {
    hole.compiled = -1;
    if (HolePlacesPicture(hole)) return;
    std::string bodyText;
    StringSink bodySink(bodyText);
    XmlSinkWriter bodyWriter(bodySink);
    hole.body->print(bodyWriter, "", pugi::format_raw);
    if (bodyText.find(kMarkOpen) != std::string::npos || bodyText.find(kMarkClose) != std::string::npos) return;
    const std::string savedError = error_;
    const bool savedListFailed = listFailed_;
    std::string filled;
    {
      static const FillData kStandIn;
      standIns_ = true;
      pugi::xml_document scratch;
      pugi::xml_node box = scratch.append_child(hole.row ? "w:tbl" : "w:body");
      pugi::xml_node first;
      for (pugi::xml_node b = hole.body->document_element().first_child(); b; b = b.next_sibling()) {
        pugi::xml_node copy = box.append_copy(b);
        if (!first) first = copy;
      }
      scopes_.push_back({&kStandIn, hole.prefix});
      for (pugi::xml_node c = first; c && !failed(); c = c.next_sibling()) {
        if (hole.row) FillRow(c, kStandIn);
        else ExpandNode(c);
      }
      scopes_.pop_back();
      standIns_ = false;
      StringSink sink(filled);
      XmlSinkWriter writer(sink);
      for (pugi::xml_node c = box.first_child(); c && !failed(); c = c.next_sibling()) c.print(writer, "", pugi::format_raw);
    }
    if (failed()) {
      // The tree reports the template's fault, at the first item.
      error_ = savedError;
      listFailed_ = savedListFailed;
      return;
    }
    std::vector<Hole::Op> ops;
    std::vector<std::size_t> open;
    std::size_t pos = 0;
    while (pos < filled.size()) {
      std::size_t at = filled.find(kMarkOpen, pos);
      std::size_t close = at == std::string::npos ? at : filled.find(kMarkClose, at);
      if (at == std::string::npos || close == std::string::npos) {
        ops.push_back({Hole::Op::Text, filled.substr(pos)});
        break;
      }
      std::string mark = filled.substr(at + kMarkOpen.size(), close - at - kMarkOpen.size());
      std::size_t after = close + kMarkClose.size();
      if (mark.empty()) return;
      if (mark[0] != 'F') {
        // A list's mark is a comment of its own: "<!--" before it, "-->" after it.
        if (at < pos + 4 || filled.compare(at - 4, 4, "<!--") != 0 || filled.compare(after, 3, "-->") != 0) return;
        ops.push_back({Hole::Op::Text, filled.substr(pos, at - 4 - pos)});
        after += 3;
      } else {
        ops.push_back({Hole::Op::Text, filled.substr(pos, at - pos)});
      }
      Hole::Op op;
      op.text = mark.substr(1);
      switch (mark[0]) {
        case 'F': op.kind = Hole::Op::Field; break;
        case 'R': op.kind = Hole::Op::List; op.row = true; break;
        case 'B': op.kind = Hole::Op::List; break;
        case 'P': op.kind = Hole::Op::List; op.pageBreak = true; break;
        case 'E': op.kind = Hole::Op::End; break;
        default: return;
      }
      if (op.kind == Hole::Op::End) {
        if (open.empty()) return;
        ops[open.back()].end = ops.size();
        open.pop_back();
      }
      if (op.kind == Hole::Op::List) open.push_back(ops.size());
      ops.push_back(std::move(op));
      pos = after;
    }
    if (!open.empty()) return;
    hole.program = std::move(ops);
    hole.compiled = 1;
  }

  // Writes ops [begin, end) for the scopes as they stand into out_.
  void Emit(const std::vector<Hole::Op>& ops, std::size_t begin, std::size_t end) {
    for (std::size_t i = begin; i < end && !failed(); ++i) {
      const Hole::Op& op = ops[i];
      switch (op.kind) {
        case Hole::Op::Text: out_ += op.text; break;
        case Hole::Op::Field: {
          const std::string* v = FindField(op.text);
          if (!v) {
            Fail("模版中的字段 {{" + op.text + "}} 不属于本格式");
            return;
          }
          AppendEscaped(out_, *v);
          break;
        }
        case Hole::Op::List: {
          FoundList found = FindList(op.text);
          if (failed()) return;
          if (!found) {
            Fail(op.row ? "模版中的重复行 {{#" + op.text + "}} 不属于本格式"
                        : "模版中的重复部分 {{#" + op.text + "}} 不属于本格式");
            return;
          }
          for (std::size_t idx = 0; idx < found.items->size() && !failed(); ++idx) {
            if (idx > 0 && op.pageBreak) out_ += PageBreakXml();
            scopes_.push_back({&(*found.items)[idx], found.prefix});
            Emit(ops, i + 1, op.end);
            scopes_.pop_back();
          }
          i = op.end;
          break;
        }
        case Hole::Op::End: break;
      }
    }
  }

  // Values of the format that no template field took, lists written through holes checked
  // on the items they wrote.
  void CheckAllUsedAtTop(const FillData& data) {
    for (const auto& [name, value] : data.fields) {
      if (failed()) return;
      if (!used_.count(name)) Fail("模版中缺少字段 {{" + name + "}}");
    }
    std::set<std::string> names;
    for (const auto& l : data.lists) names.insert(l.first);
    for (const auto& l : data.streams) names.insert(l.first);
    for (const std::string& name : names) {
      if (failed()) return;
      if (!used_.count("#" + name)) {
        Fail("模版中缺少重复部分 {{#" + name + "}}");
        return;
      }
      if (auto shape = shapes_.find(name); shape != shapes_.end()) {
        FillData one;
        one.lists[name].push_back(shape->second);
        one.fields.clear();
        CheckListItems(one, "");
        continue;
      }
      FillData one;
      auto items = data.lists.find(name);
      auto made = materialized_.find(name);
      if (items != data.lists.end()) one.lists[name] = items->second;
      else if (made != materialized_.end()) one.lists[name] = made->second;
      else one.lists[name];
      CheckListItems(one, "");
    }
  }

  // Values of the format that no template field took.
  void CheckAllUsed(const FillData& data, const std::string& prefix) {
    for (const auto& [name, value] : data.fields) {
      if (failed()) return;
      if (!used_.count(prefix + name)) Fail("模版中缺少字段 {{" + name + "}}");
    }
    CheckListItems(data, prefix);
  }

  void CheckListItems(const FillData& data, const std::string& prefix) {
    for (const auto& [name, items] : data.lists) {
      if (failed()) return;
      if (!used_.count(prefix + "#" + name)) {
        Fail("模版中缺少重复部分 {{#" + name + "}}");
        return;
      }
      // The fields of every item are checked together: items of one list share a template.
      FillData merged;
      for (const auto& item : items) MergeShape(merged, item);
      CheckAllUsed(merged, prefix + name + ".");
    }
  }

 private:
  struct Scope {
    const FillData* data;
    std::string prefix;  // "" at the top, "list." inside a list, for the used-field record
  };

  void Fail(const std::string& message) {
    if (error_.empty()) error_ = message;
  }

  const std::string* FindField(const std::string& name) {
    if (standIns_) {
      standIn_ = std::string(kMarkOpen) + "F" + name + std::string(kMarkClose);
      return &standIn_;
    }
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
    std::string xml = "<x xmlns:w=\"w\" xmlns:wp=\"wp\" xmlns:a=\"a\" xmlns:pic=\"pic\" xmlns:r=\"r\">" +
                      PictureRunXml(*id, 7000 + pictureCount_++, static_cast<long long>(kReportQrMm) * 36000) + "</x>";
    fragment.load_string(xml.c_str());
    DeclarePictureNamespaces(root_);
    pugi::xml_node parent = run.parent();
    parent.insert_copy_after(fragment.first_child().first_child(), run);
  }

  struct FoundList {
    const std::vector<FillData>* items = nullptr;
    const std::function<ListReader()>* stream = nullptr;
    std::string prefix;
    bool hole = false;  // to be written through a hole
    explicit operator bool() const { return items || stream; }
  };

  FoundList FindList(const std::string& name) {
    FoundList found;
    if (standIns_) {
      // One item of stand-ins, its copies marked for the program.
      static const std::vector<FillData> kOneItem(1);
      found.items = &kOneItem;
      return found;
    }
    for (auto it = scopes_.rbegin(); it != scopes_.rend() && !found; ++it) {
      auto l = it->data->lists.find(name);
      auto st = it->data->streams.find(name);
      if (l != it->data->lists.end()) found.items = &l->second;
      else if (st != it->data->streams.end()) found.stream = &st->second;
      else continue;
      used_.insert(it->prefix + "#" + name);
      found.prefix = it->prefix + name + ".";
    }
    if (!found) return found;
    found.hole = holesWanted_ && scopes_.size() == 1;
    if (found.stream && !found.hole) {
      // A long list inside a repeated part: read whole, once.
      auto made = materialized_.find(name);
      if (made == materialized_.end()) {
        made = materialized_.emplace(name, std::vector<FillData>()).first;
        ListCursor cursor(nullptr, found.stream);
        while (const std::vector<FillData>* piece = cursor.Next()) {
          made->second.insert(made->second.end(), piece->begin(), piece->end());
        }
        if (!cursor.error().empty()) {
          Fail(cursor.error());
          listFailed_ = true;
        }
      }
      found.items = &made->second;
      found.stream = nullptr;
    }
    return found;
  }

  // A new hole for the list, with a comment marking its place in the tree.
  Hole& AddHole(const std::string& name, const FoundList& found, bool row) {
    Hole& hole = holes_.emplace_back();
    hole.row = row;
    hole.list = name;
    hole.prefix = found.prefix;
    hole.items = found.items;
    hole.stream = found.stream;
    hole.token = tokenBase_ + std::to_string(holes_.size());
    hole.body->append_child("body");
    return hole;
  }

  // Replaces every {{field}} of a paragraph; markers are dropped when allowed (row markers).
  void FillParagraph(pugi::xml_node p, bool dropMarkers) {
    std::vector<pugi::xml_node> texts;
    CollectTexts(p, texts);
    if (texts.empty()) return;
    std::vector<std::string> parts;
    for (auto& t : texts) parts.push_back(TextOf(t));
    std::size_t pos = 0;
    bool changed = false;
    std::vector<std::pair<std::size_t, const std::string*>> pictures;  // text index, PNG
    while (!failed()) {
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
      pos = s + value.size();
      changed = true;
    }
    if (changed) {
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
    if (Is(n, "w:p")) FillParagraph(n, false);
    else if (Is(n, "w:tbl")) ExpandTable(n);
    else ExpandContainer(n);
  }

  void ExpandContainer(pugi::xml_node container) {
    pugi::xml_node child = container.first_child();
    while (child && !failed()) {
      Marker m;
      if (Is(child, "w:p") && ParseMarker(ParagraphText(child), m)) {
        if (!m.open) {
          Fail("模版中的 {{/" + m.name + "}} 前面没有 {{#" + m.name + "}}");
          return;
        }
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
    for (pugi::xml_node c = start.next_sibling(); c; c = c.next_sibling()) {
      Marker e;
      if (Is(c, "w:p") && ParseMarker(ParagraphText(c), e) && !e.open && e.name == m.name) {
        end = c;
        break;
      }
      body.push_back(c);
    }
    if (!end) {
      Fail("模版中的 {{#" + m.name + "}} 没有对应的 {{/" + m.name + "}}");
      return {};
    }
    FoundList found = FindList(m.name);
    if (failed()) return {};
    if (!found) {
      Fail("模版中的重复部分 {{#" + m.name + "}} 不属于本格式");
      return {};
    }
    if (found.hole) {
      Hole& hole = AddHole(m.name, found, false);
      hole.pageBreak = m.pageBreak;
      for (auto& b : body) hole.body->document_element().append_copy(b);
      container.insert_child_before(pugi::node_comment, start).set_value(hole.token.c_str());
      pugi::xml_node after = end.next_sibling();
      for (auto& b : body) container.remove_child(b);
      container.remove_child(start);
      container.remove_child(end);
      return after;
    }
    const std::string& prefix = found.prefix;
    const std::vector<FillData>* items = found.items;
    if (standIns_) {
      container.insert_child_before(pugi::node_comment, start)
          .set_value((std::string(kMarkOpen) + (m.pageBreak ? "P" : "B") + m.name + std::string(kMarkClose)).c_str());
    }
    for (std::size_t idx = 0; idx < items->size() && !failed(); ++idx) {
      if (idx > 0 && m.pageBreak) {
        pugi::xml_node br = container.insert_child_before("w:p", start).append_child("w:r").append_child("w:br");
        br.append_attribute("w:type") = "page";
      }
      std::vector<pugi::xml_node> copies;
      for (auto& b : body) copies.push_back(container.insert_copy_before(b, start));
      scopes_.push_back({&(*items)[idx], prefix});
      for (auto& c : copies) {
        if (failed()) break;
        ExpandNode(c);
      }
      scopes_.pop_back();
    }
    if (standIns_) {
      container.insert_child_before(pugi::node_comment, start)
          .set_value((std::string(kMarkOpen) + "E" + std::string(kMarkClose)).c_str());
    }
    pugi::xml_node after = end.next_sibling();
    for (auto& b : body) container.remove_child(b);
    container.remove_child(start);
    container.remove_child(end);
    return after;
  }

  void ExpandTable(pugi::xml_node tbl) {
    pugi::xml_node row = tbl.first_child();
    while (row && !failed()) {
      pugi::xml_node next = row.next_sibling();
      if (!Is(row, "w:tr")) {
        row = next;
        continue;
      }
      std::string listName = RowMarker(AllText(row));
      if (listName.empty()) {
        for (pugi::xml_node cell = row.first_child(); cell; cell = cell.next_sibling()) {
          if (Is(cell, "w:tc")) ExpandContainer(cell);
        }
        row = next;
        continue;
      }
      FoundList found = FindList(listName);
      if (failed()) return;
      if (!found) {
        Fail("模版中的重复行 {{#" + listName + "}} 不属于本格式");
        return;
      }
      if (found.hole) {
        Hole& hole = AddHole(listName, found, true);
        hole.body->document_element().append_copy(row);
        tbl.insert_child_before(pugi::node_comment, row).set_value(hole.token.c_str());
        tbl.remove_child(row);
        row = next;
        continue;
      }
      const std::string& prefix = found.prefix;
      const std::vector<FillData>* items = found.items;
      if (standIns_) {
        tbl.insert_child_before(pugi::node_comment, row)
            .set_value((std::string(kMarkOpen) + "R" + listName + std::string(kMarkClose)).c_str());
      }
      for (const auto& item : *items) {
        if (failed()) break;
        pugi::xml_node copy = tbl.insert_copy_before(row, row);
        scopes_.push_back({&item, prefix});
        FillRow(copy, item);
        scopes_.pop_back();
      }
      if (standIns_) {
        tbl.insert_child_before(pugi::node_comment, row)
            .set_value((std::string(kMarkOpen) + "E" + std::string(kMarkClose)).c_str());
      }
      tbl.remove_child(row);
      row = next;
    }
  }

  void FillRow(pugi::xml_node row, const FillData& item) {
    for (pugi::xml_node cell = row.first_child(); cell && !failed(); cell = cell.next_sibling()) {
      if (!Is(cell, "w:tc")) continue;
      CellMerge merge = CellMerge::None;
      if (!item.merges.empty()) {
        std::string text = AllText(cell);
        for (const auto& [field, how] : item.merges) {
          if (how != CellMerge::None && text.find("{{" + field + "}}") != std::string::npos) merge = how;
        }
      }
      for (pugi::xml_node c = cell.first_child(); c && !failed(); c = c.next_sibling()) {
        if (Is(c, "w:p")) FillParagraph(c, true);
        else if (Is(c, "w:tbl")) ExpandTable(c);
      }
      if (merge != CellMerge::None) SetVerticalMerge(cell, merge);
    }
  }

  static void SetVerticalMerge(pugi::xml_node cell, CellMerge merge) {
    pugi::xml_node pr = cell.child("w:tcPr");
    if (!pr) pr = cell.prepend_child("w:tcPr");
    pr.remove_child("w:vMerge");
    pugi::xml_node after = pr.child("w:gridSpan") ? pr.child("w:gridSpan") : pr.child("w:tcW");
    pugi::xml_node vm = after ? pr.insert_child_after("w:vMerge", after) : pr.prepend_child("w:vMerge");
    if (merge == CellMerge::Start) vm.append_attribute("w:val") = "restart";
  }

  std::vector<Scope> scopes_;
  std::set<std::string> used_;
  bool holesWanted_ = false;
  bool listFailed_ = false;
  std::string out_;  // an item's bytes from a compiled part
  bool standIns_ = false;  // values and lists become marks (compiling a hole)
  std::string standIn_;
  std::string tokenBase_;
  std::vector<Hole> holes_;
  std::map<std::string, FillData> shapes_;                    // of the lists written through holes
  std::map<std::string, std::vector<FillData>> materialized_;  // long lists read whole
  std::string error_;
  ZipPackage& package_;
  std::string part_;
  pugi::xml_node root_;
  int pictureCount_ = 0;
};

// The parts of a template that carry fields, in name order.
std::vector<std::string> FilledParts(const ZipPackage& package) {
  std::vector<std::string> names;
  for (const auto& entry : package.parts()) {
    const std::string& name = entry.first;
    bool headerFooter = name.starts_with("word/header") || name.starts_with("word/footer");
    if (name == "word/document.xml" || (headerFooter && name.ends_with(".xml"))) names.push_back(name);
  }
  return names;
}

// A template part parsed and filled outside its top-level repeated parts, which wait in holes.
struct PreparedPart {
  std::string name;
  pugi::xml_document doc;
  std::vector<Hole> holes;
};

// Fills a document part by part: each part's tree once, and its long lists written item by
// item through the holes, so that the whole document never exists at once.
class DocxWriter {
 public:
  DocxWriter(ZipPackage& package, const FillData& data) : package_(package), data_(data), filler_(data, package) {}

  // Parses and fills every part's tree; declares beforehand what pictures in repeated parts
  // will need, since the beginnings of the parts are written before their copies.
  Status Prepare() {
    if (!package_.Has("word/document.xml")) return Error{"模版不是 Word 文档（缺少 word/document.xml）"};
    for (const std::string& name : FilledParts(package_)) {
      const std::string& bytes = *package_.Find(name);
      auto& part = parts_.emplace_back(std::make_unique<PreparedPart>());
      part->name = name;
      if (Status parsed = ParseTemplatePart(part->doc, bytes, name, kParseFlags); !parsed) return parsed;
      // The comment marking a hole must not be text the template already holds.
      std::string tokenBase = "korvane-repeat-";
      while (bytes.find(tokenBase) != std::string::npos) tokenBase += "x";
      filler_.LeaveHoles(tokenBase);
      filler_.SetPart(name, part->doc.document_element());
      filler_.FillPart(part->doc);
      if (filler_.failed()) return Error{filler_.error()};
      part->holes = std::move(filler_.holes());
      filler_.holes().clear();
      for (const Hole& hole : part->holes) {
        if (!filler_.HolePlacesPicture(hole)) continue;
        filler_.DeclarePictureNamespacesNow();
        if (Status s = DeclareExtension(package_, "png", "image/png"); !s) return s;
      }
    }
    return Status::Ok();
  }

  const std::vector<std::unique_ptr<PreparedPart>>& parts() const { return parts_; }

  // Writes the filled part into sink.
  Status Write(PreparedPart& part, ByteSink& sink) {
    filler_.SetPart(part.name, part.doc.document_element());
    std::string skeleton = XmlText(part.doc);
    std::string_view text(skeleton);
    std::size_t pos = 0;
    for (Hole& hole : part.holes) {
      const std::string mark = "<!--" + hole.token + "-->";
      std::size_t at = text.find(mark, pos);
      if (at == std::string::npos) return Error{part.name + ": 重复部分 {{#" + hole.list + "}} 的位置丢失"};
      sink.Write(text.substr(pos, at - pos));
      filler_.WriteHole(hole, sink);
      if (filler_.failed()) return Error{filler_.error()};
      pos = at + mark.size();
    }
    sink.Write(text.substr(pos));
    return Status::Ok();
  }

  bool listFailed() const { return filler_.listFailed(); }

  // After every part: the values no template field took.
  Status Check() {
    filler_.CheckAllUsedAtTop(data_);
    if (filler_.failed()) return Error{filler_.error()};
    return Status::Ok();
  }

 private:
  ZipPackage& package_;
  const FillData& data_;
  Filler filler_;
  std::vector<std::unique_ptr<PreparedPart>> parts_;
};

}  // namespace

Status FillDocx(ZipPackage& package, const FillData& data) {
  DocxWriter writer(package, data);
  if (Status s = writer.Prepare(); !s) return s;
  for (const auto& part : writer.parts()) {
    std::string bytes;
    StringSink sink(bytes);
    if (Status s = writer.Write(*part, sink); !s) return s;
    package.Put(part->name, std::move(bytes));
  }
  return writer.Check();
}

Status WriteFilledDocx(ZipPackage& package, const FillData& data, const std::string& path,
                       const std::string& templateName) {
  DocxWriter writer(package, data);
  auto templateFault = [&](const Status& s) -> Status {
    if (writer.listFailed()) return s;
    return Error{"模版 " + templateName + "：" + s.error()};
  };
  if (Status s = writer.Prepare(); !s) return templateFault(s);
  return ReplaceFileWith(path, [&](int fd) -> Status {
    ZipStreamWriter zip(fd);
    // [Content_Types].xml first, as readers expect; the parts the filling changes (the
    // relationships, pictures) after the filled ones.
    if (const std::string* types = package.Find("[Content_Types].xml")) {
      if (Status s = zip.Add("[Content_Types].xml", *types); !s) return s;
    }
    std::set<std::string> done{"[Content_Types].xml"};
    for (const auto& part : writer.parts()) {
      if (Status s = zip.Begin(part->name); !s) return s;
      if (Status s = writer.Write(*part, zip); !s) return templateFault(s);
      if (Status s = zip.End(); !s) return s;
      done.insert(part->name);
    }
    if (Status s = writer.Check(); !s) return templateFault(s);
    for (const auto& [name, bytes] : package.parts()) {
      if (done.count(name)) continue;
      if (Status s = zip.Add(name, bytes); !s) return s;
    }
    return zip.Finish();
  });
}

}  // namespace korvane
