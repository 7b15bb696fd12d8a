#pragma once
// The project information as template fields: the field name, the label the dialogs show and
// the text of the record.

#include <initializer_list>
#include <string>
#include <string_view>

#include "records/project_info.h"
#include "report/fill_data.h"

namespace korvane {

struct TemplateProjectField {
  std::string_view name;   // template field, e.g. "projectName"
  std::string_view label;  // 工程名称
};

// Every project field, in record order.
std::initializer_list<TemplateProjectField> TemplateProjectFields();
// The label of a project field name, or empty.
std::string_view ProjectFieldLabel(std::string_view name);
// The UTF-8 text of a project field by name; empty for an unknown name.
std::string ProjectText(const ProjectInfo& p, std::string_view name);
// Sets the named project fields.
void SetProjectFields(FillData& data, const ProjectInfo& p, std::initializer_list<std::string_view> names);

}  // namespace korvane
