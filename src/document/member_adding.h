#pragma once
// Adding members: one member copied from another with new descriptive fields, and the batch
// add of numbered members with random readings and carbonation. New members are evaluated
// and appended through the document, which marks it modified and tells the views.

#include <string>
#include <string_view>
#include <vector>

#include "document/app_state.h"
#include "document/random_fill.h"
#include "records/member_record.h"
#include "settings/print_config.h"

namespace korvane {

inline constexpr int kFloorLow = -100;
inline constexpr int kFloorHigh = 127;
inline constexpr int kMaxBatchCount = 999;  // the numbers are written with three digits

// A typed floor (leading number) kept within -100 … 127.
int8_t FloorFromText(std::string_view text);

// 强度结论 of a member (UTF-8): estimated, standard deviation, mean and minimum strength,
// each "---" when undefined; all four "---" when the carbonation data do not meet the rules
// (class 2 or less).
std::string StrengthConclusion(const MemberRecord& m, double strengthLow, double strengthHigh);

// What 添加构件 starts a new member from: the source member's descriptive fields and number of
// test areas, and its readings, carbonation depths and core strengths only when the user
// asks to copy them (copyReadings). Otherwise every area is empty and not measured, and the
// correction that belonged to the source's cores is not carried over.
MemberRecord NewMemberFrom(const MemberRecord& source, bool copyReadings);

// Evaluates the record and appends it as the last member.
void AppendEvaluatedMember(AppState& state, MemberRecord record);

// The kept template of new members as the add dialogs start from it: one never filled in (no
// areas yet) takes the national standard and horizontal testing, the most common case.
MemberRecord UsableMemberTemplate(const MemberRecord& stored);

// The values of the batch-add dialog.
struct BatchAddParams {
  std::string prefixGbk = "KR";  // 构件名称
  int count = 0;                 // 构件数
  int areaCount = 10;            // 测区数
  int startNumber = 1;           // 起始编号
  int reboundMid = 0;            // 回弹中间值
  int reboundDev = 0;            // 回弹正负偏差
  double carbonationMidMm = 0;   // 碳化中间值
  double carbonationLowMm = 0;   // 碳化负偏差
  double carbonationHighMm = 0;  // 碳化正偏差
  int randomCarbonation = 0;     // 1: 随机生成3测区碳化, 2: 随机生成2测区碳化, 0: none
};

struct GeneratedMember {
  MemberRecord record;
  int shownArea = 0;  // whose measurements the preview shows: the first area drawn, or 0
};

// 刷新: count members made from `base` (the template with the dialog's descriptive fields),
// named prefix + "%03d" of start + j, each with areaCount areas of random readings and
// random carbonation (only in the areas drawn when a random-area box is ticked), evaluated.
std::vector<GeneratedMember> GenerateBatch(const MemberRecord& base, const BatchAddParams& p,
                                           RandomSource& random, CalcContext& calc);

// Remembers the dialog's values and the last member generated for the next opening.
void RememberBatchParams(PrintConfig& config, const BatchAddParams& p, bool linked,
                         const MemberRecord* lastGenerated);

}  // namespace korvane
