/*
 * Holds the table tying the project dialog's twenty text boxes to fields of ProjectInfo, and reads
 * or writes those fields through each entry's byte offset and width. Lookup is by control number
 * or by template name, each a linear search that returns null when nothing matches.
 */
#include "records/project_fields.h"

#include <algorithm>
#include <array>
#include <cstring>

#include "records/gbk_text.h"

namespace korvane {
namespace {

// Offset and size come from ProjectInfo itself, so the table follows the struct's layout; #member
// gives the name report templates use.
#define KV_FIELD(control, label, member, limit, unit)                               \
  ProjectField {                                                                    \
    control, label, offsetof(ProjectInfo, member), sizeof(ProjectInfo::member), limit, unit, \
        #member                                                                     \
  }

// Most limits are one less than the field's width, leaving a byte for NUL; reportNo allows 19 of
// its 30 bytes and floorArea 9 of its 11.
const std::array<ProjectField, 20> kFields = {{
    KV_FIELD(1052, "工程名称", projectName, 109, ""),
    KV_FIELD(1053, "工程地址", projectAddress, 49, ""),
    KV_FIELD(1054, "设计单位", designer, 49, ""),
    KV_FIELD(1055, "施工单位", contractor, 49, ""),
    KV_FIELD(1056, "监理单位", siteSupervisor, 49, ""),
    KV_FIELD(1058, "监督单位", supervisingAuthority, 49, ""),
    KV_FIELD(1067, "建筑面积", floorArea, 9, "㎡"),
    KV_FIELD(1065, "结构类型", structureType, 49, ""),
    KV_FIELD(1062, "试验编号", testNo, 29, ""),
    KV_FIELD(1068, "检测原因", testReason, 39, ""),
    KV_FIELD(1050, "报告编号", reportNo, 19, ""),
    KV_FIELD(1061, "委托编号", commissionNo, 29, ""),
    KV_FIELD(1063, "委托日期", commissionDate, 23, ""),
    KV_FIELD(1051, "建设单位", client, 49, ""),
    KV_FIELD(1057, "生产单位", producer, 49, ""),
    KV_FIELD(1059, "检测单位", testingBody, 49, ""),
    KV_FIELD(1060, "委托单位", commissioningParty, 49, ""),
    KV_FIELD(1069, "碳化编号", carbonationRecordNo, 19, ""),
    KV_FIELD(1064, "环境温度", temperature, 5, "℃"),
    KV_FIELD(1066, "湿度", humidity, 3, "%"),
}};

#undef KV_FIELD

}  // namespace

std::span<const ProjectField> ProjectFields() { return kFields; }

const ProjectField* FindProjectField(int control) {
  auto it = std::find_if(kFields.begin(), kFields.end(),
                         [control](const ProjectField& f) { return f.control == control; });
  return it == kFields.end() ? nullptr : &*it;
}

const ProjectField* FindProjectField(std::string_view name) {
  auto it = std::find_if(kFields.begin(), kFields.end(),
                         [name](const ProjectField& f) { return f.name == name; });
  return it == kFields.end() ? nullptr : &*it;
}

std::string_view ProjectFieldText(const ProjectInfo& info, const ProjectField& field) {
  const char* bytes = reinterpret_cast<const char*>(&info) + field.offset;
  // strnlen stops at the width, so a field filled to its last byte without a NUL still ends inside
  // its own bytes.
  return std::string_view(bytes, strnlen(bytes, field.width));
}

void SetProjectFieldText(ProjectInfo& info, const ProjectField& field, std::string_view gbk) {
  char* bytes = reinterpret_cast<char*>(&info) + field.offset;
  std::memset(bytes, 0, field.width);
  // The room is limit + 1 but never beyond the field: reportNo gives min(20, 30) = 20, and its
  // other 10 bytes keep the zeros just written.
  const std::size_t room = std::min(static_cast<std::size_t>(field.limit) + 1, field.width);
  SetFieldGbkRaw(bytes, room, gbk);
}

}  // namespace korvane
