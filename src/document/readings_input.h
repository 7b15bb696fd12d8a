#pragma once
// The work of the rebound and carbonation input dialog: a buffer of every area's sixteen
// readings taken when the dialog opens, random fills of it, and the two ways 确定 stores it
// into the current member (one area, or the first N areas with optional carbonation).

#include <array>
#include <cstdint>
#include <span>
#include <vector>

#include "document/app_state.h"
#include "document/random_fill.h"
#include "records/member_record.h"

namespace korvane {

using AreaReadings = std::array<uint8_t, kReadingsPerArea>;
using ReadingsBuffer = std::array<AreaReadings, kMaxAreas>;

ReadingsBuffer BufferOf(const MemberRecord& m);

// The mean of the ten middle readings (the three lowest and three highest left out), rounded
// to one decimal.
double MiddleTenMean(std::span<const uint8_t, kReadingsPerArea> readings);

// The first area of an N-area entry that starts at the selected area, moved back only as far
// as needed for N areas to fit a record.
int FirstInputArea(int selectedArea, int n);

// 随机: reseeds the generator, then every reading of rows first … first + count - 1 becomes
// a random reading around centre.
void FillRandomReadings(ReadingsBuffer& buffer, int first, int count, int centre, int deviation,
                        RandomSource& random);

enum class InputMode { CurrentArea = 0, ChosenCount = 1, FiveAreas = 2, TenAreas = 3 };

struct ReadingsInputChoice {
  InputMode mode = InputMode::FiveAreas;
  int count = 5;             // N of modes 1-3
  int first = 0;             // first area of modes 1-3: the area selected when the dialog opened
  bool autoAdvance = false;  // 最后一个测区时自动增加一个测区 (mode 0)
  bool carbonation = false;  // 碳化
  QuarterSpread spread;      // the depth and deviations chosen
  int randomAreas = 0;       // 随机生成3个测区 (3), 随机生成2个测区 (2), or 0
};

// 确定 in modes 1-3 on a copy of the member: buffer rows first … first+N-1 become the readings
// of those areas (N shortened so they fit a record), and the member grows to hold them all;
// with a random-area box the member ends with that last area and carbonation is generated
// only in the areas drawn among them (all of them when N is too small to choose from).
void StoreInputAreas(MemberRecord& m, const ReadingsBuffer& buffer,
                     const ReadingsInputChoice& choice, RandomSource& random);

// 确定 in mode 0 on a copy of the member: buffer row `area` becomes its readings (the row is
// cleared), with carbonation generated when chosen.
void StoreCurrentArea(MemberRecord& m, ReadingsBuffer& buffer, int area,
                      const ReadingsInputChoice& choice, RandomSource& random);

// Where mode 0 with auto-advance goes next: the following area, or a new area after the
// last one, or nowhere once the member has the most areas a record holds.
struct AreaAdvance {
  int area = 0;
  bool addArea = false;
};
AreaAdvance NextInputArea(int currentArea, int areaCount);

// 确定 through the member edit path. Returns true when the dialog stays open (mode 0 with
// auto-advance), after the current area moved on.
bool CommitReadingsInput(AppState& state, ReadingsBuffer& buffer,
                         const ReadingsInputChoice& choice);

}  // namespace korvane
