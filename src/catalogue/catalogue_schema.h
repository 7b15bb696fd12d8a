#pragma once
// The catalogue's tables, the same text on both engines: one row per project file (its
// identity on disk, whether it could be read and why not, its project information) and one
// row per member (what searches and yearly statistics ask about).

#include "catalogue/database.h"

namespace korvane {

inline constexpr int kCatalogueSchemaVersion = 1;

// Creates what is missing (tables and search indexes); refuses a catalogue written by a newer
// schema.
Status EnsureCatalogueSchema(Database& db);

// The members' search indexes, dropped for a large load and made again after it: building an
// index once over sorted rows costs far less than keeping it in step row by row. A catalogue
// left without them (a load that was killed) gets them back from the next EnsureCatalogueSchema.
Status DropMemberIndexes(Database& db);
Status CreateMemberIndexes(Database& db);

}  // namespace korvane
