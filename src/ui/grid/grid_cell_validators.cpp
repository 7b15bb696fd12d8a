/*
 * Turns the entry rules of a column's field into Qt strings for the cell editors. Columns without
 * a field get empty strings, which the delegate takes as no validator.
 */
#include "ui/grid/grid_cell_validators.h"

#include "document/entry_rules.h"
#include "ui/grid/grid_cell_edit.h"

namespace korvane {

QString CellInputPattern(GridColumnKind kind) {
  const auto field = EntryFieldOfColumn(kind);
  if (!field) return {};
  const std::string_view pattern = EntryPattern(*field);
  // The size is passed explicitly rather than relying on the view ending in a null.
  return QString::fromUtf8(pattern.data(), static_cast<qsizetype>(pattern.size()));
}

QString CellInputRange(GridColumnKind kind) {
  const auto field = EntryFieldOfColumn(kind);
  if (!field) return {};
  const std::string_view range = EntryRange(*field);
  return QString::fromUtf8(range.data(), static_cast<qsizetype>(range.size()));
}

}  // namespace korvane
