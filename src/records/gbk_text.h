#pragma once
// GBK texts in fixed-size, NUL-terminated record fields. The records hold GBK bytes exactly
// as the file formats say; conversion to and from UTF-8 happens only at the edges.

#include <cstddef>
#include <cstring>
#include <string>
#include <string_view>

#include "records/result.h"

namespace korvane {

Result<std::string> Utf8ToGbk(std::string_view utf8);
Result<std::string> GbkToUtf8(std::string_view gbk);
// For display of bytes read from files: invalid sequences become U+FFFD instead of failing.
std::string GbkToUtf8Lossy(std::string_view gbk);

// Longest prefix of a GBK text that fits in maxBytes without splitting a character.
std::string_view TruncateGbk(std::string_view gbk, std::size_t maxBytes);
// Length in GBK bytes of a UTF-8 text (a Chinese character counts two); error if unconvertible.
Result<std::size_t> GbkByteLength(std::string_view utf8);

// The text stored in a field: the bytes before the first NUL, at most the field width.
template <std::size_t N>
std::string_view FieldText(const char (&field)[N]) {
  return std::string_view(field, strnlen(field, N));
}
template <std::size_t N>
std::string FieldUtf8(const char (&field)[N]) {
  return GbkToUtf8Lossy(FieldText(field));
}

// Stores GBK bytes, cut at the last whole character that fits (N - 1 bytes), NUL-padded.
void SetFieldGbkRaw(char* field, std::size_t width, std::string_view gbk);
template <std::size_t N>
void SetFieldGbk(char (&field)[N], std::string_view gbk) {
  SetFieldGbkRaw(field, N, gbk);
}
// Stores a UTF-8 text converted to GBK; a text GBK cannot hold is refused and the field
// keeps its old content.
template <std::size_t N>
Status SetFieldUtf8(char (&field)[N], std::string_view utf8) {
  auto gbk = Utf8ToGbk(utf8);
  if (!gbk) return Error{gbk.error()};
  SetFieldGbkRaw(field, N, *gbk);
  return Status::Ok();
}

}  // namespace korvane
