/*
 * Reads the national rule file into a separate heap-allocated table set and copies only its angle
 * and surface tables into the caller's. This happens only after a successful read, so the caller's
 * conversion table is never touched.
 */
#include "calc/national_corrections.h"

#include <memory>

#include "calc/rule_file_reader.h"
#include "calc/rule_loader.h"
#include "calc/standards_catalogue.h"

namespace korvane {

Status CopyNationalCorrections(const CalcContext& ctx, RuleTables& tables) {
  const std::string path = FindRuleFile(ctx, RuleFileName(5, 0, 0));
  auto national = std::make_unique<RuleTables>();
  Status read = ReadRuleFile(path, *national);
  if (!read) return Error{"全国规程的角度和浇筑面修正表不可用: " + read.error()};
  tables.angle = national->angle;
  tables.surface = national->surface;
  return Status::Ok();
}

}  // namespace korvane
