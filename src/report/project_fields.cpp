/*
 * Reads project fields by template name through the records field table, converting their GBK text
 * to UTF-8; an unknown name yields an empty value rather than an error.
 */
#include "report/project_fields.h"

#include "records/gbk_text.h"
#include "records/project_fields.h"

namespace korvane {

std::string ProjectText(const ProjectInfo& p, std::string_view name) {
  const ProjectField* field = FindProjectField(name);
  return field ? GbkToUtf8Lossy(ProjectFieldText(p, *field)) : std::string();
}

void SetProjectFields(FillData& data, const ProjectInfo& p, std::initializer_list<std::string_view> names) {
  for (auto n : names) data.Set(std::string(n), ProjectText(p, n));
}

}  // namespace korvane
