/*
 * Turns parsed XML back into bytes and prepares text for XML. XmlText saves a document in
 * pugixml's raw format through a writer that appends to one string. XmlSafe drops control bytes.
 * ParseTemplatePart loads a part and refuses one that is malformed or nested past
 * kMaxTemplateDepth; it then matches the part's declared encoding to the UTF-8 that pugixml now
 * holds.
 */
#include "report/xml_text.h"

#include <pugixml.hpp>

#include <cctype>
#include <string_view>

namespace korvane {
namespace {

class StringWriter final : public pugi::xml_writer {
 public:
  explicit StringWriter(std::string& out) : out_(out) {}
  void write(const void* data, size_t size) override { out_.append(static_cast<const char*>(data), size); }

 private:
  std::string& out_;
};

}  // namespace

std::string XmlText(const pugi::xml_document& doc) {
  std::string out;
  StringWriter writer(out);
  // With no indent and format_raw, pugixml adds no whitespace of its own to the saved bytes.
  doc.save(writer, "", pugi::format_raw);
  return out;
}

std::string XmlSafe(const std::string& text) {
  std::string out;
  out.reserve(text.size());
  for (char c : text) {
    unsigned char u = static_cast<unsigned char>(c);
    // Bytes from 0x80 up pass through, so multi-byte UTF-8 sequences stay whole; "a\x01b" becomes
    // "ab".
    if (u >= 0x20 || c == '\t' || c == '\n' || c == '\r') out += c;
  }
  return out;
}

namespace {

// Walks the tree without recursion: the depth is what is being checked.
bool NestedDeeperThan(const pugi::xml_node& root, int limit) {
  int depth = 0;
  pugi::xml_node n = root.first_child();
  while (n) {
    if (n.first_child()) {
      // depth counts levels below the root's children: a top-level element holding one child
      // element reaches depth 1, so limit 256 allows 256 such steps.
      if (++depth > limit) return true;
      n = n.first_child();
      continue;
    }
    // Climbs until an ancestor with a following sibling turns up; reaching root means every node
    // has been visited.
    while (n && !n.next_sibling()) {
      n = n.parent();
      --depth;
      if (n == root) return false;
    }
    if (n) n = n.next_sibling();
  }
  return false;
}

bool IsUtf8Name(std::string_view name) {
  std::string lower;
  for (char c : name) lower += static_cast<char>(std::tolower(static_cast<unsigned char>(c)));
  // Case is ignored, so "UTF-8", "Utf8" and "utf-8" all count as UTF-8.
  return lower == "utf-8" || lower == "utf8";
}

}  // namespace

Status ParseTemplatePart(pugi::xml_document& doc, const std::string& bytes, const std::string& part,
                         unsigned parseFlags) {
  pugi::xml_parse_result r = doc.load_buffer(bytes.data(), bytes.size(), parseFlags);
  if (!r) return Error{"模版的 " + part + " 不是有效的 XML：" + r.description()};
  if (NestedDeeperThan(doc, kMaxTemplateDepth)) {
    return Error{"模版的 " + part + " 嵌套过深（超过 " + std::to_string(kMaxTemplateDepth) +
                 " 层），无法使用"};
  }
  pugi::xml_node declaration = doc.first_child();
  if (declaration.type() != pugi::node_declaration) return Status::Ok();
  pugi::xml_attribute encoding = declaration.attribute("encoding");
  if (!encoding || IsUtf8Name(encoding.value())) return Status::Ok();
  // r.encoding is what pugixml detected. Here the bytes were taken as UTF-8 whatever the
  // declaration said, so a declaration such as ISO-8859-1 does not describe them and the part is
  // refused.
  if (r.encoding == pugi::encoding_utf8) {
    return Error{"模版的 " + part + " 声明的编码 " + encoding.value() + " 不受支持（须为 UTF-8）"};
  }
  // Read in another encoding and held as UTF-8 now: written back as UTF-8, declared so.
  encoding.set_value("UTF-8");
  return Status::Ok();
}

}  // namespace korvane
