#include "catalogue/catalogue_schema.h"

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

    // What searches and statistics filter on. The year index holds every column the yearly
    // statistics count, so they are answered from the index alone.
    ("CREATE INDEX IF NOT EXISTS catalogue_members_year ON catalogue_members"
     " (test_date, meets_grade, area_count, standard, kind, grade, path)"),
    "CREATE INDEX IF NOT EXISTS catalogue_members_below ON catalogue_members (meets_grade, test_date)",
    "CREATE INDEX IF NOT EXISTS catalogue_members_grade ON catalogue_members (grade)",
    "CREATE INDEX IF NOT EXISTS catalogue_files_report_no ON catalogue_files (report_no)",
};

}  // namespace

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
  return db.Commit();
}

}  // namespace korvane
