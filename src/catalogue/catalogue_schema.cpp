#include "catalogue/catalogue_schema.h"

#include <span>
#include <string>

namespace korvane {
namespace {

// Types both engines take as they are: TEXT, INTEGER, BIGINT, DOUBLE PRECISION. Yes/no
// columns are 0/1 integers (NULL: no verdict). Dates are ISO texts "YYYY-MM-DD" (NULL: the
// record's text is not a date).
constexpr const char* kStatements[] = {
    "CREATE TABLE IF NOT EXISTS catalogue_meta ("
    " name TEXT PRIMARY KEY,"
    " value TEXT NOT NULL)",

    "CREATE TABLE IF NOT EXISTS catalogue_files ("
    " path TEXT PRIMARY KEY,"
    " size BIGINT NOT NULL,"
    " mtime_ns BIGINT NOT NULL,"
    " sha256 TEXT NOT NULL,"
    " damaged INTEGER NOT NULL,"
    " reason TEXT NOT NULL,"
    " project_name TEXT NOT NULL,"
    " project_address TEXT NOT NULL,"
    " report_no TEXT NOT NULL,"
    " client TEXT NOT NULL,"
    " contractor TEXT NOT NULL,"
    " testing_body TEXT NOT NULL,"
    " commission_date TEXT,"
    " member_count INTEGER NOT NULL,"
    " indexed_at BIGINT NOT NULL)",

    "CREATE TABLE IF NOT EXISTS catalogue_members ("
    " path TEXT NOT NULL,"
    " member_index INTEGER NOT NULL,"
    " name TEXT NOT NULL,"
    " kind INTEGER NOT NULL,"
    " floor INTEGER NOT NULL,"
    " grade TEXT NOT NULL,"
    " standard INTEGER NOT NULL,"
    " cast_date TEXT,"
    " test_date TEXT,"
    " area_count INTEGER NOT NULL,"
    " mean_strength DOUBLE PRECISION,"
    " std_dev DOUBLE PRECISION,"
    " min_strength DOUBLE PRECISION,"
    " estimated DOUBLE PRECISION,"
    " meets_grade INTEGER,"
    " PRIMARY KEY (path, member_index))",

    "CREATE INDEX IF NOT EXISTS catalogue_files_report_no ON catalogue_files (report_no)",
};

// What searches and statistics filter on, on both engines. The year index holds every column
// the yearly statistics count, so they are answered from the index alone; the below-grade
// index holds only the few members below their grade, with what a search lists of them.
constexpr const char* kMemberIndexes[] = {
    "CREATE INDEX IF NOT EXISTS catalogue_members_year ON catalogue_members"
    " (test_date, meets_grade, area_count, standard, kind, grade, path)",
    "CREATE INDEX IF NOT EXISTS catalogue_members_below_grade ON catalogue_members"
    " (test_date, path, member_index, name, grade, standard, estimated, meets_grade)"
    " WHERE meets_grade = 0",
    "CREATE INDEX IF NOT EXISTS catalogue_members_grade ON catalogue_members (grade)",
};
constexpr const char* kMemberIndexNames[] = {"catalogue_members_year", "catalogue_members_below_grade",
                                             "catalogue_members_grade",
                                             // an earlier form of the below-grade index
                                             "catalogue_members_below"};

// Name parts are found through trigrams. SQLite: a full-text table of the names, one row per
// member under the member's rowid, kept in step by triggers.
constexpr const char* kSqliteNameIndex[] = {
    "CREATE VIRTUAL TABLE catalogue_member_names USING fts5(name,"
    " tokenize = 'trigram case_sensitive 1')",
    "INSERT INTO catalogue_member_names (rowid, name) SELECT rowid, name FROM catalogue_members",
    "CREATE TRIGGER catalogue_member_names_add AFTER INSERT ON catalogue_members BEGIN"
    " INSERT INTO catalogue_member_names (rowid, name) VALUES (new.rowid, new.name); END",
    "CREATE TRIGGER catalogue_member_names_drop AFTER DELETE ON catalogue_members BEGIN"
    " DELETE FROM catalogue_member_names WHERE rowid = old.rowid; END",
    "CREATE TRIGGER catalogue_member_names_change AFTER UPDATE OF name ON catalogue_members BEGIN"
    " UPDATE catalogue_member_names SET name = new.name WHERE rowid = old.rowid; END",
};
constexpr const char* kSqliteNameIndexDrop[] = {
    "DROP TRIGGER IF EXISTS catalogue_member_names_add",
    "DROP TRIGGER IF EXISTS catalogue_member_names_drop",
    "DROP TRIGGER IF EXISTS catalogue_member_names_change",
    "DROP TABLE IF EXISTS catalogue_member_names",
};

bool IsSqlite(Database& db) { return db.engine() == "sqlite"; }

Status RunAll(Database& db, std::span<const char* const> statements) {
  for (const char* sql : statements) {
    if (auto r = db.Run(sql); !r) return Error{r.error()};
  }
  return {};
}

Status CreateMemberIndexesInTransaction(Database& db) {
  if (Status s = RunAll(db, kMemberIndexes); !s) return s;
  if (IsSqlite(db)) {
    // The name table and its three triggers, whole; a part left over (the table dropped by
    // hand, its triggers still there) is cleared away and the whole made again.
    auto parts = db.Run("SELECT COUNT(*) FROM sqlite_master WHERE name IN ('catalogue_member_names',"
                        " 'catalogue_member_names_add', 'catalogue_member_names_drop',"
                        " 'catalogue_member_names_change')");
    if (!parts) return Error{parts.error()};
    if (AsInt((*parts)[0][0]) == 4) return {};
    if (Status s = RunAll(db, kSqliteNameIndexDrop); !s) return s;
    return RunAll(db, kSqliteNameIndex);
  }
  // PostgreSQL: a trigram index that LIKE '%…%' uses, where the server has the extension;
  // without it a name search reads every member.
  auto extension = db.Run("SELECT 1 FROM pg_extension WHERE extname = 'pg_trgm'");
  if (!extension) return Error{extension.error()};
  if (extension->empty()) {
    auto available = db.Run("SELECT 1 FROM pg_available_extensions WHERE name = 'pg_trgm'");
    if (!available) return Error{available.error()};
    if (available->empty()) return {};
    if (auto r = db.Run("SAVEPOINT trigrams"); !r) return Error{r.error()};
    if (auto r = db.Run("CREATE EXTENSION IF NOT EXISTS pg_trgm"); !r) {
      // Not allowed to this user: searched without the index.
      if (auto back = db.Run("ROLLBACK TO SAVEPOINT trigrams"); !back) return Error{back.error()};
      return {};
    }
  }
  if (auto r = db.Run("CREATE INDEX IF NOT EXISTS catalogue_members_name_trgm ON catalogue_members"
                      " USING gin (name gin_trgm_ops)");
      !r) {
    return Error{r.error()};
  }
  return {};
}

Status InTransaction(Database& db, Status (*body)(Database&)) {
  if (Status s = db.Begin(); !s) return s;
  if (Status s = body(db); !s) {
    (void)db.Rollback();
    return s;
  }
  return db.Commit();
}

}  // namespace

Status CreateMemberIndexes(Database& db) {
  if (Status s = InTransaction(db, CreateMemberIndexesInTransaction); !s) return s;
  // On the server, after a large load: the planner learns the rows' spread, and the pages are
  // marked all-visible so searches read the indexes alone, now rather than when the server
  // gets round to it (a few seconds for a million members).
  if (!IsSqlite(db)) {
    for (const char* sql : {"VACUUM (ANALYZE) catalogue_members", "ANALYZE catalogue_files"}) {
      if (auto r = db.Run(sql); !r) return Error{r.error()};
    }
  }
  return {};
}

Status DropMemberIndexes(Database& db) {
  return InTransaction(db, [](Database& d) -> Status {
    for (const char* name : kMemberIndexNames) {
      if (auto r = d.Run(std::string("DROP INDEX IF EXISTS ") + name); !r) return Error{r.error()};
    }
    if (IsSqlite(d)) return RunAll(d, kSqliteNameIndexDrop);
    if (auto r = d.Run("DROP INDEX IF EXISTS catalogue_members_name_trgm"); !r) return Error{r.error()};
    return {};
  });
}

Status EnsureCatalogueSchema(Database& db) {
  // Two indexers starting at once on an empty catalogue: the second waits for the first.
  if (Status s = db.Begin(); !s) return s;
  for (const char* sql : kStatements) {
    auto r = db.Run(sql);
    if (!r) {
      (void)db.Rollback();
      return Error{r.error()};
    }
  }
  auto version = db.Run("SELECT value FROM catalogue_meta WHERE name = 'schema'");
  if (!version) {
    (void)db.Rollback();
    return Error{version.error()};
  }
  if (version->empty()) {
    const SqlValue v[] = {std::to_string(kCatalogueSchemaVersion)};
    auto r = db.Run("INSERT INTO catalogue_meta (name, value) VALUES ('schema', ?)", v);
    if (!r) {
      (void)db.Rollback();
      return Error{r.error()};
    }
  } else if (AsInt((*version)[0][0]) > kCatalogueSchemaVersion) {
    (void)db.Rollback();
    return Error{"the catalogue was written by a newer version (schema " + AsText((*version)[0][0]) + ")"};
  }
  if (auto old = db.Run("DROP INDEX IF EXISTS catalogue_members_below"); !old) {
    (void)db.Rollback();
    return Error{old.error()};
  }
  if (Status s = CreateMemberIndexesInTransaction(db); !s) {
    (void)db.Rollback();
    return s;
  }
  return db.Commit();
}

}  // namespace korvane
