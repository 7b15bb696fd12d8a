#pragma once
// The project information as template fields: the text of the record by field name.

#include <initializer_list>
#include <string>
#include <string_view>

#include "records/project_info.h"
#include "report/fill_data.h"

namespace korvane {

// The UTF-8 text of a project field by template name ("projectName"); empty for an unknown
// name.
std::string ProjectText(const ProjectInfo& p, std::string_view name);
// Sets the named project fields.
void SetProjectFields(FillData& data, const ProjectInfo& p, std::initializer_list<std::string_view> names);

}  // namespace korvane
