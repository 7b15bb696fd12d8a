/*
 * Keeps the input dialog's readings buffer and moves it in and out of the current member. BufferOf
 * copies every area's readings out when the dialog opens, and FillRandomReadings overwrites chosen
 * rows. CommitReadingsInput writes rows back through EditMember: either the block of N areas at
 * once (StoreInputAreas), or one area (StoreCurrentArea), with NextInputArea choosing where entry
 * goes next. Each store works on the member copy handed to the edit lambda, so one 确定 is one edit.
 * The buffer lives across commits, and StoreCurrentArea clears the row it stored.
 */
#include "document/readings_input.h"

#include <algorithm>

#include "calc/round_half_even.h"
#include "document/member_edit.h"
#include "records/member_helpers.h"

namespace korvane {

ReadingsBuffer BufferOf(const MemberRecord& m) {
  ReadingsBuffer buffer{};
  // All kMaxAreas rows are copied, not only the member's areas, so rows past the area count carry
  // whatever the record holds there.
  for (int a = 0; a < kMaxAreas; ++a) std::copy(std::begin(m.readings[a]), std::end(m.readings[a]), buffer[a].begin());
  return buffer;
}

double MiddleTenMean(std::span<const uint8_t, kReadingsPerArea> readings) {
  AreaReadings sorted;
  std::copy(readings.begin(), readings.end(), sorted.begin());
  std::sort(sorted.begin(), sorted.end());
  int sum = 0;
  // Sorted indices 3 … 12 are the middle ten: readings 30 … 45 keep 33 … 42, which sum to 375 and
  // give 37.5.
  for (int i = 3; i < kReadingsPerArea - 3; ++i) sum += sorted[i];
  return RoundHalfEven(sum / 10.0, 1);
}

void FillRandomReadings(ReadingsBuffer& buffer, int first, int count, int centre, int deviation,
                        RandomSource& random) {
  random.Reseed();
  // Rows below 0 and from kMaxAreas on are skipped, so a first or count out of range fills only
  // rows that exist.
  for (int row = std::max(first, 0); row < first + count && row < kMaxAreas; ++row) {
    for (auto& reading : buffer[row]) reading = RandomReading(random, centre, deviation);
  }
}

int FirstInputArea(int selectedArea, int n) {
  // n is clamped to 1 … kMaxAreas first, so the latest start is kMaxAreas - n: with n = 5,
  // selecting the second-last area moves the start back to the fifth-last.
  return std::clamp(selectedArea, 0, std::max(0, kMaxAreas - std::clamp(n, 1, kMaxAreas)));
}

void StoreInputAreas(MemberRecord& m, const ReadingsBuffer& buffer,
                     const ReadingsInputChoice& choice, RandomSource& random) {
  const int first = std::clamp(choice.first, 0, kMaxAreas - 1);
  // n is at least 1 even for a zero or negative count, and is shortened so that first + n never
  // passes kMaxAreas.
  const int n = std::clamp(choice.count, 1, kMaxAreas - first);
  std::vector<int> chosen;
  // The count before the store tells areas the member gains from those it already had.
  const int before = AreaCount(m);
  // With a random-area box the member is set to exactly first + n areas, and ChooseRandomAreas
  // returns offsets within the block (0 … n-1), not area numbers. Otherwise the count only grows,
  // never shrinks.
  if (choice.randomAreas == 3 || choice.randomAreas == 2) {
    SetAreaCount(m, first + n);
    chosen = ChooseRandomAreas(random, n, choice.randomAreas);
  } else if (first + n > before) {
    // Every area filled belongs to the member: none is filled only to be left out.
    m.areaCount = static_cast<uint8_t>(first + n);
  }
  for (int t = 0; t < n; ++t) {
    const int area = first + t;
    std::copy(buffer[area].begin(), buffer[area].end(), m.readings[area]);
    // An area the member gains has no carbonation measured until some is entered.
    if (area >= before) MarkAreaUnmeasured(m, area);
    // Without carbonation only readings change; depths of areas the member already had stay as
    // they were.
    if (!choice.carbonation) continue;
    GenerateAreaCarbonation(m, area, choice.spread, random);
    const bool drawn = std::find(chosen.begin(), chosen.end(), t) != chosen.end();
    // Carbonation is generated in every area and then taken away from the offsets not drawn; an
    // empty chosen list keeps it in all of them.
    if (!chosen.empty() && !drawn) MarkAreaUnmeasured(m, area);
  }
}

void StoreCurrentArea(MemberRecord& m, ReadingsBuffer& buffer, int area,
                      const ReadingsInputChoice& choice, RandomSource& random) {
  // An area out of range stores nothing and leaves the buffer untouched.
  if (area < 0 || area >= kMaxAreas) return;
  std::copy(buffer[area].begin(), buffer[area].end(), m.readings[area]);
  // The row is cleared after it is copied, so a second 确定 on the same area stores zeros unless
  // readings are entered again.
  buffer[area].fill(0);
  if (choice.carbonation) GenerateAreaCarbonation(m, area, choice.spread, random);
}

// With 5 areas: current 2 gives {3, false}; current 4 gives {5, true} while 5 < kMaxAreas; at the
// last area of a full record the area stays and nothing is added.
AreaAdvance NextInputArea(int currentArea, int areaCount) {
  if (currentArea < areaCount - 1) return {currentArea + 1, false};
  if (areaCount < kMaxAreas) return {currentArea + 1, true};
  return {currentArea, false};
}

bool CommitReadingsInput(AppState& state, ReadingsBuffer& buffer,
                         const ReadingsInputChoice& choice) {
  Document& doc = state.document;
  const int current = doc.currentMember();
  // Without a valid current member nothing is stored and the dialog closes.
  if (current < 0 || current >= doc.members().GetSize()) return false;
  if (choice.mode != InputMode::CurrentArea) {
    EditMember(state, current,
               [&](MemberRecord& m) { StoreInputAreas(m, buffer, choice, state.random); });
    // Modes 1-3 always close the dialog.
    return false;
  }
  const int area = doc.currentArea();
  AreaAdvance next{area, false};
  EditMember(state, current, [&](MemberRecord& m) {
    StoreCurrentArea(m, buffer, area, choice, state.random);
    if (!choice.autoAdvance) return;
    // next is worked out inside the lambda from the copy's own area count and is read only after
    // EditMember returns.
    next = NextInputArea(area, AreaCount(m));
    // The new area is part of the member before it is evaluated, so its results match.
    // It starts empty and not measured.
    if (next.addArea) SetAreaCount(m, AreaCount(m) + 1);
  });
  if (!choice.autoAdvance) return false;
  // At the last area of a full record the current area does not move, yet the dialog still stays
  // open.
  if (next.area != area) doc.SetCurrentArea(next.area);
  return true;
}

}  // namespace korvane
