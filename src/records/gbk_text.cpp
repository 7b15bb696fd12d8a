#include "records/gbk_text.h"

#include <algorithm>

#include <iconv.h>

#include <cerrno>
#include <vector>

namespace korvane {
namespace {

class Converter {
 public:
  Converter(const char* to, const char* from) : cd_(iconv_open(to, from)) {}
  ~Converter() {
    if (valid()) iconv_close(cd_);
  }
  Converter(const Converter&) = delete;
  Converter& operator=(const Converter&) = delete;
  bool valid() const { return cd_ != reinterpret_cast<iconv_t>(-1); }

  // Converts the whole input; on an invalid or incomplete sequence returns the offset of the
  // offending input byte in *badOffset and false.
  bool Convert(std::string_view in, std::string& out, std::size_t* badOffset) {
    out.clear();
    if (in.empty()) return true;
    std::vector<char> buffer(in.size() * 4 + 16);
    char* inPtr = const_cast<char*>(in.data());
    std::size_t inLeft = in.size();
    char* outPtr = buffer.data();
    std::size_t outLeft = buffer.size();
    std::size_t rc = iconv(cd_, &inPtr, &inLeft, &outPtr, &outLeft);
    out.assign(buffer.data(), outPtr - buffer.data());
    iconv(cd_, nullptr, nullptr, nullptr, nullptr);
    if (rc == static_cast<std::size_t>(-1)) {
      if (badOffset) *badOffset = in.size() - inLeft;
      return false;
    }
    return true;
  }

 private:
  iconv_t cd_;
};

bool IsGbkLead(unsigned char c) { return c >= 0x81 && c <= 0xFE; }

}  // namespace

Result<std::string> Utf8ToGbk(std::string_view utf8) {
  Converter conv("GBK", "UTF-8");
  if (!conv.valid()) return Error{"系统不支持 GBK 编码转换"};
  std::string out;
  std::size_t bad = 0;
  if (!conv.Convert(utf8, out, &bad)) {
    // Name the character that GBK cannot hold, so the user knows what to change.
    std::size_t len = 1;
    unsigned char c = static_cast<unsigned char>(utf8[bad]);
    if (c >= 0xF0) len = 4; else if (c >= 0xE0) len = 3; else if (c >= 0xC0) len = 2;
    std::string ch(utf8.substr(bad, len));
    return Error{"文字“" + ch + "”无法以 GBK 编码保存"};
  }
  return out;
}

Result<std::string> GbkToUtf8(std::string_view gbk) {
  Converter conv("UTF-8", "GBK");
  if (!conv.valid()) return Error{"系统不支持 GBK 编码转换"};
  std::string out;
  std::size_t bad = 0;
  if (!conv.Convert(gbk, out, &bad)) {
    return Error{"第 " + std::to_string(bad + 1) + " 字节不是有效的 GBK 文字"};
  }
  return out;
}

std::string GbkToUtf8Lossy(std::string_view gbk) {
  // ASCII is the same in both: no converter to open (the catalogue converts millions of
  // grades and numbers).
  if (std::all_of(gbk.begin(), gbk.end(), [](char c) { return static_cast<unsigned char>(c) < 0x80; })) {
    return std::string(gbk);
  }
  // Opening a converter costs more than converting a field: listings convert thousands of
  // names, so each thread keeps one (every conversion leaves it in its initial state).
  thread_local Converter conv("UTF-8", "GBK");
  std::string result;
  std::size_t pos = 0;
  while (pos < gbk.size()) {
    std::string part;
    std::size_t bad = 0;
    if (conv.valid() && conv.Convert(gbk.substr(pos), part, &bad)) {
      result += part;
      break;
    }
    if (!conv.valid()) bad = 0;
    result += part;
    result += "\xEF\xBF\xBD";  // U+FFFD
    pos += bad + 1;
  }
  return result;
}

std::string_view TruncateGbk(std::string_view gbk, std::size_t maxBytes) {
  std::size_t pos = 0;
  while (pos < gbk.size()) {
    std::size_t len = IsGbkLead(static_cast<unsigned char>(gbk[pos])) ? 2 : 1;
    if (pos + len > maxBytes || pos + len > gbk.size()) break;
    pos += len;
  }
  return gbk.substr(0, pos);
}

Result<std::size_t> GbkByteLength(std::string_view utf8) {
  auto gbk = Utf8ToGbk(utf8);
  if (!gbk) return Error{gbk.error()};
  return gbk->size();
}

void SetFieldGbkRaw(char* field, std::size_t width, std::string_view gbk) {
  std::string_view text = TruncateGbk(gbk.substr(0, gbk.find('\0')), width - 1);
  std::memset(field, 0, width);
  std::memcpy(field, text.data(), text.size());
}

}  // namespace korvane
