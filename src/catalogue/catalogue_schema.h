#pragma once
// The catalogue's tables, the same text on both engines: one row per project file (its
// identity on disk, whether it could be read and why not, its project information) and one
// row per member (what searches and yearly statistics ask about).

#include "catalogue/database.h"

namespace korvane {

inline constexpr int kCatalogueSchemaVersion = 1;

// Creates what is missing; refuses a catalogue written by a newer schema.
Status EnsureCatalogueSchema(Database& db);

}  // namespace korvane
