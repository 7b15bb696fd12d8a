#pragma once
// The twenty texts of the project information as the project dialog shows them: control
// number, label, field and how many GBK bytes a text may have, in the dialog's order.

#include <cstddef>
#include <span>
#include <string>
#include <string_view>

#include "records/project_info.h"
#include "records/result.h"

namespace korvane {

struct ProjectField {
  int control;
  std::string_view label;  // UTF-8
  std::size_t offset;      // in ProjectInfo
  std::size_t width;
  int limit;               // GBK bytes a typed text may have
  std::string_view unit;   // shown after the box ("㎡", "℃", "%"), or empty
  std::string_view name;   // the field's name in report templates ("projectName")
};

inline constexpr int kCommissionDateControl = 1063;
inline constexpr int kStructureTypeControl = 1065;

// Left column 工程名称 … 建筑面积, middle 结构类型 … 委托日期, right 建设单位 … 湿度.
std::span<const ProjectField> ProjectFields();
const ProjectField* FindProjectField(int control);
const ProjectField* FindProjectField(std::string_view name);

// The bytes of a field before its first NUL, and storing GBK bytes into it (cut to the limit
// at a whole character, NUL-padded).
std::string_view ProjectFieldText(const ProjectInfo& info, const ProjectField& field);
void SetProjectFieldText(ProjectInfo& info, const ProjectField& field, std::string_view gbk);

}  // namespace korvane
