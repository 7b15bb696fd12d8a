/*
 * Converts engine values into the types callers ask for and routes a URL to the SQLite or
 * PostgreSQL opener by its prefix. It also provides a default batched insert built on Run and
 * builds LIKE patterns escaped for ESCAPE '\'.
 */
#include "catalogue/database.h"

#include <algorithm>
#include <cstdio>

namespace korvane {

std::int64_t AsInt(const SqlValue& v) {
  if (auto* i = std::get_if<std::int64_t>(&v)) return *i;
  // A double is truncated toward zero. Text is read by strtoll, giving 0 when it has no leading
  // digits. NULL gives 0.
  if (auto* d = std::get_if<double>(&v)) return static_cast<std::int64_t>(*d);
  if (auto* s = std::get_if<std::string>(&v)) return std::strtoll(s->c_str(), nullptr, 10);
  return 0;
}

double AsDouble(const SqlValue& v) {
  if (auto* d = std::get_if<double>(&v)) return *d;
  if (auto* i = std::get_if<std::int64_t>(&v)) return static_cast<double>(*i);
  if (auto* s = std::get_if<std::string>(&v)) return std::strtod(s->c_str(), nullptr);
  return 0.0;
}

std::string AsText(const SqlValue& v) {
  if (auto* s = std::get_if<std::string>(&v)) return *s;
  if (auto* i = std::get_if<std::int64_t>(&v)) return std::to_string(*i);
  if (auto* d = std::get_if<double>(&v)) {
    char buf[40];
    // Seventeen significant digits are enough to read the same double back.
    std::snprintf(buf, sizeof buf, "%.17g", *d);
    return buf;
  }
  return {};
}

Result<std::unique_ptr<Database>> OpenDatabase(const std::string& url, DatabaseUse use) {
  if (url.starts_with("postgresql://") || url.starts_with("postgres://")) {
    return OpenPostgresDatabase(url, use);
  }
  // The seven characters of "sqlite:" are dropped; anything without a recognised prefix is taken
  // as an SQLite path.
  if (url.starts_with("sqlite:")) return OpenSqliteDatabase(url.substr(7), use);
  return OpenSqliteDatabase(url, use);
}

Status Database::InsertRows(std::string_view table, std::span<const char* const> columns,
                            std::span<const SqlValue> values) {
  // Several rows to a statement, each statement text made once and kept by the engine.
  constexpr std::size_t kRowsPerStatement = 200;
  const std::size_t width = columns.size();
  if (width == 0) return {};
  auto statement = [&](std::size_t rows) {
    std::string sql = "INSERT INTO " + std::string(table) + " (";
    for (std::size_t c = 0; c < width; ++c) {
      if (c) sql += ", ";
      sql += columns[c];
    }
    sql += ") VALUES ";
    for (std::size_t r = 0; r < rows; ++r) {
      sql += r ? ",(" : "(";
      for (std::size_t c = 0; c < width; ++c) sql += c ? ",?" : "?";
      sql += ")";
    }
    return sql;
  };
  // The full-size text is built once and reused. Only a shorter last batch gets its own text, so
  // 450 rows run as 200, 200 and 50.
  const std::string full = statement(kRowsPerStatement);
  // Only whole rows are inserted: values are split into runs of width.
  const std::size_t rows = values.size() / width;
  for (std::size_t first = 0; first < rows; first += kRowsPerStatement) {
    const std::size_t n = std::min(kRowsPerStatement, rows - first);
    auto r = Run(n == kRowsPerStatement ? full : statement(n), values.subspan(first * width, n * width));
    if (!r) return Error{r.error()};
  }
  return {};
}

namespace {

std::string Escaped(std::string_view text) {
  std::string out;
  for (char c : text) {
    // Each wildcard and the escape character itself get a backslash, so "50%" in LikeContains
    // becomes "%50\%%".
    if (c == '%' || c == '_' || c == '\\') out += '\\';
    out += c;
  }
  return out;
}

}  // namespace

std::string LikeContains(std::string_view text) { return "%" + Escaped(text) + "%"; }
std::string LikePrefix(std::string_view text) { return Escaped(text) + "%"; }

}  // namespace korvane
