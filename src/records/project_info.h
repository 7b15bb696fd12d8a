/*
 * Declares the project information block and the staff name slots as fixed byte layouts, with
 * asserts pinning sizes and offsets. Every field is a char array, so there is no padding and each
 * offset is the sum of the widths before it. The order here is the storage order, not the
 * dialog's; the project field table maps one to the other by offset.
 */
#pragma once
// Project information (805 bytes) and the ten personnel name slots (100 bytes).

#include <cstddef>
#include <type_traits>

namespace korvane {

struct ProjectInfo {
  char projectName[110];      // 工程名称
  char projectAddress[50];    // 工程地址
  char designer[50];          // 设计单位
  char contractor[50];        // 施工单位
  char supervisingAuthority[50];  // 监督单位
  // siteSupervisor follows supervisingAuthority in storage, while the dialog lists 监理单位 before
  // 监督单位.
  char siteSupervisor[50];    // 监理单位
  char reportNo[30];          // 报告编号
  char carbonationRecordNo[20];  // 碳化编号
  char client[50];            // 建设单位
  char producer[50];          // 生产单位
  char testingBody[50];       // 检测单位
  char commissioningParty[50];  // 委托单位
  char structureType[50];     // 结构类型
  char commissionDate[24];    // 委托日期
  char commissionNo[30];      // 委托编号
  char testReason[40];        // 检测原因
  char testNo[30];            // 试验编号
  char temperature[6];        // 环境温度
  char humidity[4];           // 湿度
  // Last field: 794 + 11 = 805, the block's size.
  char floorArea[11];         // 建筑面积
};

// Trivially copyable, so the whole block can be copied and stored as raw bytes.
static_assert(std::is_trivially_copyable_v<ProjectInfo>);
static_assert(sizeof(ProjectInfo) == 805);
static_assert(offsetof(ProjectInfo, projectName) == 0);
static_assert(offsetof(ProjectInfo, projectAddress) == 110);
static_assert(offsetof(ProjectInfo, designer) == 160);
static_assert(offsetof(ProjectInfo, contractor) == 210);
static_assert(offsetof(ProjectInfo, supervisingAuthority) == 260);
static_assert(offsetof(ProjectInfo, siteSupervisor) == 310);
static_assert(offsetof(ProjectInfo, reportNo) == 360);
static_assert(offsetof(ProjectInfo, carbonationRecordNo) == 390);
static_assert(offsetof(ProjectInfo, client) == 410);
static_assert(offsetof(ProjectInfo, producer) == 460);
static_assert(offsetof(ProjectInfo, testingBody) == 510);
static_assert(offsetof(ProjectInfo, commissioningParty) == 560);
static_assert(offsetof(ProjectInfo, structureType) == 610);
static_assert(offsetof(ProjectInfo, commissionDate) == 660);
static_assert(offsetof(ProjectInfo, commissionNo) == 684);
static_assert(offsetof(ProjectInfo, testReason) == 714);
static_assert(offsetof(ProjectInfo, testNo) == 754);
static_assert(offsetof(ProjectInfo, temperature) == 784);
static_assert(offsetof(ProjectInfo, humidity) == 790);
static_assert(offsetof(ProjectInfo, floorArea) == 794);

// Personnel name slots: 0 检测人1, 1 检测人2, 2 (carried along), 3 审核人, 4 批准人,
// 5 负责人, 6 计算人, 7..9 reserved.
enum StaffSlot { kTester1 = 0, kTester2 = 1, kSlot2 = 2, kReviewer = 3, kApprover = 4,
                 kPersonInCharge = 5, kCalculator = 6 };
// Ten slots of ten bytes, 100 in all; slots 7 to 9 have no enumerator.
inline constexpr int kStaffSlots = 10;
inline constexpr int kStaffSlotWidth = 10;

// Indexed by StaffSlot values, so slot[kReviewer] holds the reviewer's name.
struct StaffNames {
  char slot[kStaffSlots][kStaffSlotWidth];
};

static_assert(std::is_trivially_copyable_v<StaffNames>);
static_assert(sizeof(StaffNames) == 100);

}  // namespace korvane
