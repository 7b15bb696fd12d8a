// The embedded engine: one SQLite file, written ahead in WAL mode so searches read while an
// indexer writes; statements are prepared once and kept.

#include <sqlite3.h>
#include <unistd.h>

#include <cerrno>
#include <cstdio>
#include <cstring>
#include <map>

#include "catalogue/database.h"

namespace korvane {
namespace {

class SqliteDatabase : public Database {
 public:
  explicit SqliteDatabase(sqlite3* db) : db_(db) {}
  ~SqliteDatabase() override {
    for (auto& [sql, stmt] : statements_) sqlite3_finalize(stmt);
    sqlite3_close(db_);
  }

  std::string_view engine() const override { return "sqlite"; }

  Result<SqlRows> Run(std::string_view sql, std::span<const SqlValue> params) override {
    auto prepared = Prepare(sql);
    if (!prepared) return Error{prepared.error()};
    sqlite3_stmt* stmt = *prepared;
    sqlite3_reset(stmt);
    sqlite3_clear_bindings(stmt);
    for (std::size_t i = 0; i < params.size(); ++i) {
      const int n = static_cast<int>(i + 1);
      const SqlValue& p = params[i];
      if (auto* v = std::get_if<std::int64_t>(&p)) sqlite3_bind_int64(stmt, n, *v);
      else if (auto* d = std::get_if<double>(&p)) sqlite3_bind_double(stmt, n, *d);
      else if (auto* s = std::get_if<std::string>(&p))
        sqlite3_bind_text(stmt, n, s->data(), static_cast<int>(s->size()), SQLITE_STATIC);
      else sqlite3_bind_null(stmt, n);
    }
    SqlRows rows;
    for (;;) {
      int rc = sqlite3_step(stmt);
      if (rc == SQLITE_DONE) break;
      if (rc != SQLITE_ROW) {
        std::string message = sqlite3_errmsg(db_);
        sqlite3_reset(stmt);
        return Error{"SQLite: " + message};
      }
      const int columns = sqlite3_column_count(stmt);
      SqlRow row;
      row.reserve(static_cast<std::size_t>(columns));
      for (int c = 0; c < columns; ++c) {
        switch (sqlite3_column_type(stmt, c)) {
          case SQLITE_INTEGER: row.emplace_back(static_cast<std::int64_t>(sqlite3_column_int64(stmt, c))); break;
          case SQLITE_FLOAT: row.emplace_back(sqlite3_column_double(stmt, c)); break;
          case SQLITE_NULL: row.emplace_back(nullptr); break;
          default: {
            const auto* text = reinterpret_cast<const char*>(sqlite3_column_text(stmt, c));
            row.emplace_back(std::string(text ? text : "", static_cast<std::size_t>(sqlite3_column_bytes(stmt, c))));
          }
        }
      }
      rows.push_back(std::move(row));
    }
    sqlite3_reset(stmt);
    return rows;
  }

  Status Begin() override { return Plain("BEGIN IMMEDIATE"); }
  Status Commit() override { return Plain("COMMIT"); }
  Status Rollback() override { return Plain("ROLLBACK"); }

  Status Plain(const char* sql) {
    char* message = nullptr;
    if (sqlite3_exec(db_, sql, nullptr, nullptr, &message) != SQLITE_OK) {
      std::string text = message ? message : sqlite3_errmsg(db_);
      sqlite3_free(message);
      return Error{"SQLite: " + text};
    }
    return {};
  }

 private:
  Result<sqlite3_stmt*> Prepare(std::string_view sql) {
    auto it = statements_.find(sql);
    if (it != statements_.end()) return it->second;
    sqlite3_stmt* stmt = nullptr;
    if (sqlite3_prepare_v2(db_, sql.data(), static_cast<int>(sql.size()), &stmt, nullptr) != SQLITE_OK) {
      return Error{std::string("SQLite: ") + sqlite3_errmsg(db_)};
    }
    // Statements built per row count repeat; an unbounded variety would not, so keep a bound.
    if (statements_.size() > 256) {
      for (auto& [text, old] : statements_) sqlite3_finalize(old);
      statements_.clear();
    }
    statements_.emplace(std::string(sql), stmt);
    return stmt;
  }

  sqlite3* db_;
  std::map<std::string, sqlite3_stmt*, std::less<>> statements_;
};

}  // namespace

namespace {

// An SQLite address that opens a file as it is, read only, without locking or writing
// anything beside it.
std::string ImmutableAddress(const std::string& path) {
  std::string out = "file:";
  for (unsigned char c : path) {
    if (c == '?' || c == '#' || c == '%' || c < 0x20 || c >= 0x7f) {
      char buf[4];
      std::snprintf(buf, sizeof buf, "%%%02X", c);
      out += buf;
    } else {
      out += static_cast<char>(c);
    }
  }
  return out + "?immutable=1";
}

Result<sqlite3*> Open(const std::string& name, int flags, const std::string& path) {
  sqlite3* handle = nullptr;
  if (sqlite3_open_v2(name.c_str(), &handle, flags | SQLITE_OPEN_NOMUTEX, nullptr) != SQLITE_OK) {
    std::string message = handle ? sqlite3_errmsg(handle) : "out of memory";
    sqlite3_close(handle);
    return Error{path + ": SQLite: " + message};
  }
  // A second indexer or a search waits for the lock instead of failing at once.
  sqlite3_busy_timeout(handle, 60000);
  return handle;
}

// The tables of the file: empty for a new file. A file of another program (tables, but not the
// catalogue's) is not made a catalogue of.
Status CheckItIsACatalogue(SqliteDatabase& db, const std::string& path) {
  auto tables = db.Run("SELECT name FROM sqlite_master WHERE type = 'table' ORDER BY name", {});
  if (!tables) return Error{path + ": " + tables.error()};
  bool catalogue = false;
  std::string others;
  for (const SqlRow& r : *tables) {
    const std::string name = AsText(r[0]);
    if (name == "catalogue_meta") catalogue = true;
    if (name.starts_with("catalogue_") || name.starts_with("sqlite_")) continue;
    if (!others.empty()) others += ", ";
    others += name;
  }
  if (catalogue || others.empty()) return {};
  return Error{path + ": not a project catalogue but another program's database (tables " + others +
               "); name a catalogue file or a new one"};
}

}  // namespace

Result<std::unique_ptr<Database>> OpenSqliteDatabase(const std::string& path, DatabaseUse use) {
  if (path.empty()) return Error{std::string("no catalogue database named: name its file")};
  // Kept in memory or in a temporary file, the catalogue would be gone when the command ends.
  if (path == ":memory:" || path.starts_with("file:")) {
    return Error{path + ": an SQLite address, not a file: the catalogue would not be kept; name its file"
                        " (./" + path + " for a file of that very name)"};
  }
  const bool read = use == DatabaseUse::kRead;
  if (read && ::access(path.c_str(), F_OK) != 0) {
    return Error{path + ": no catalogue there (" + std::strerror(errno) + "); index project folders into it first"};
  }
  auto handle = Open(path, read ? SQLITE_OPEN_READONLY : SQLITE_OPEN_READWRITE | SQLITE_OPEN_CREATE, path);
  if (!handle) return Error{handle.error()};
  auto db = std::make_unique<SqliteDatabase>(*handle);
  if (Status s = CheckItIsACatalogue(*db, path); !s) {
    // Read only, in a folder this user may not write: SQLite cannot set up its shared index of
    // the write-ahead log there, so the file is read as it stands.
    if (!read || (sqlite3_errcode(*handle) != SQLITE_READONLY && sqlite3_errcode(*handle) != SQLITE_CANTOPEN)) {
      return Error{s.error()};
    }
    db.reset();
    handle = Open(ImmutableAddress(path), SQLITE_OPEN_READONLY | SQLITE_OPEN_URI, path);
    if (!handle) return Error{handle.error()};
    db = std::make_unique<SqliteDatabase>(*handle);
    if (Status again = CheckItIsACatalogue(*db, path); !again) return Error{again.error()};
  }
  // LIKE compares exactly as PostgreSQL's does, so both engines give the same rows.
  // Searches over a million members read the file through a memory map and a large cache
  // rather than one read call per page. Only a writer sets the journal: that writes the file.
  for (const char* pragma : {"PRAGMA journal_mode=WAL", "PRAGMA synchronous=NORMAL",
                             "PRAGMA case_sensitive_like=ON", "PRAGMA mmap_size=1073741824",
                             "PRAGMA cache_size=-131072"}) {
    if (read && std::string_view(pragma).starts_with("PRAGMA journal_mode")) continue;
    Status s = db->Plain(pragma);
    if (!s) return Error{path + ": " + s.error()};
  }
  return std::unique_ptr<Database>(std::move(db));
}

}  // namespace korvane
