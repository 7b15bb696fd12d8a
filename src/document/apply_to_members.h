#pragma once
// 全部应用: chosen descriptive fields of one member (as the member panel shows them) copied
// into other members, each evaluated and stored through the member edit path.

#include <cstdint>
#include <span>

#include "document/app_state.h"
#include "records/member_record.h"

namespace korvane {

enum ApplyField : unsigned {
  kApplyCastDate = 1u << 0,     // 浇筑日期
  kApplyTestDate = 1u << 1,     // 检测日期
  kApplyGrade = 1u << 2,        // 设计等级
  kApplyFloor = 1u << 3,        // 楼层
  kApplyModel = 1u << 4,        // 仪器型号
  kApplyNumber = 1u << 5,       // 仪器编号
  kApplyCertificate = 1u << 6,  // 仪器检定号
  kApplyCalibration = 1u << 7,  // 率定值
  kApplySurface = 1u << 8,      // 测试面状况: face, moisture, angle, texture
  kApplyPumped = 1u << 9,       // 泵送标志
  kApplyStandard = 1u << 10,    // 规程
  kApplyKind = 1u << 11,        // 构件类型
  kApplyAllFields = (1u << 12) - 1,
};

// Copies the chosen fields of source into a member record.
void CopyChosenFields(MemberRecord& target, const MemberRecord& source, unsigned fields);

// Each target (in the order given) gets the chosen fields and is evaluated and stored, also
// when no field is chosen. Indexes outside the list are passed over.
void ApplyToMembers(AppState& state, std::span<const int> targets, const MemberRecord& source,
                    unsigned fields);

}  // namespace korvane
