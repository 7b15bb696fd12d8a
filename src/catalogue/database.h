#pragma once
// The small database interface the catalogue is written against: statements with '?'
// placeholders, rows of plain values, explicit transactions. One implementation per engine.

#include <cstdint>
#include <memory>
#include <span>
#include <string>
#include <string_view>
#include <variant>
#include <vector>

#include "records/result.h"

namespace korvane {

using SqlValue = std::variant<std::nullptr_t, std::int64_t, double, std::string>;
using SqlRow = std::vector<SqlValue>;
using SqlRows = std::vector<SqlRow>;

inline bool IsNull(const SqlValue& v) { return std::holds_alternative<std::nullptr_t>(v); }
// Whole numbers and decimals come back as the engine stores them; these read either kind.
std::int64_t AsInt(const SqlValue& v);
double AsDouble(const SqlValue& v);
std::string AsText(const SqlValue& v);

class Database {
 public:
  virtual ~Database() = default;
  // "sqlite" or "postgresql".
  virtual std::string_view engine() const = 0;
  // Runs one statement; params fill its '?' placeholders in order. A query returns its rows.
  virtual Result<SqlRows> Run(std::string_view sql, std::span<const SqlValue> params = {}) = 0;
  // Adds rows to a table: values holds them one after another, columns.size() values each.
  // Within a transaction; the fastest way the engine has (COPY on a server).
  virtual Status InsertRows(std::string_view table, std::span<const char* const> columns,
                            std::span<const SqlValue> values);
  // A transaction that writes: on SQLite it takes the write lock at once, so two indexers
  // wait for each other instead of failing half-way.
  virtual Status Begin() = 0;
  virtual Status Commit() = 0;
  virtual Status Rollback() = 0;
};

// kRead is for searches and statistics: nothing is created or changed, so a catalogue the
// user may only read (a lab's shared folder) still answers.
enum class DatabaseUse { kWrite, kRead };

// "postgresql://…" or "postgres://…" opens a server; "sqlite:PATH" or a plain path opens an
// SQLite file (for kWrite created when missing). No name, SQLite's addresses of databases in
// memory or temporary ones (":memory:", "file:…"), and another program's SQLite database are
// refused with the reason.
Result<std::unique_ptr<Database>> OpenDatabase(const std::string& url, DatabaseUse use = DatabaseUse::kWrite);
Result<std::unique_ptr<Database>> OpenSqliteDatabase(const std::string& path, DatabaseUse use = DatabaseUse::kWrite);
Result<std::unique_ptr<Database>> OpenPostgresDatabase(const std::string& url, DatabaseUse use = DatabaseUse::kWrite);

// A LIKE pattern matching text literally inside ("%text%", escape character '\').
std::string LikeContains(std::string_view text);
// A LIKE pattern matching everything that starts with text.
std::string LikePrefix(std::string_view text);

}  // namespace korvane
