/*
 * Derives a member's strength correction from cores, and its age factor for old concrete. SumCores
 * pairs core strengths with conversion strengths, and DeriveCorrection turns those sums into an
 * amount or a factor. CorrectionApplies then decides whether that value or the stored one replaces
 * the pumped correction. CoreEditRequest and CoreCorrectionNote count cored areas to choose the
 * request after an edit and the grid's warning. AgeFactorForDays interpolates linearly in the two
 * parallel tables.
 */
#include "calc/strength_correction.h"

#include <algorithm>
#include <cmath>
#include <iterator>

#include "calc/evaluate_member.h"
#include "calc/round_half_even.h"
#include "records/member_helpers.h"
#include "records/result_text.h"

namespace korvane {
namespace {

// Breakpoints in days and their factors; both arrays are indexed together and must keep the same
// length.
constexpr double kAgeDays[] = {1000, 2000, 4000, 6000, 8000, 10000, 15000, 20000, 30000};
constexpr double kAgeFactors[] = {1.00, 0.98, 0.96, 0.94, 0.93, 0.92, 0.89, 0.86, 0.82};

}  // namespace

CoreSums SumCores(std::span<const float> coreStrength, std::span<const double> converted,
                  int mode) {
  CoreSums sums;
  const std::size_t n = std::min(coreStrength.size(), converted.size());
  for (std::size_t i = 0; i < n; ++i) {
    const double core = coreStrength[i];
    // An area without a core (zero, negative or NaN) is neither counted nor summed.
    if (!(core > 0.0)) continue;
    ++sums.count;
    if (mode == kCorrectionFactor) {
      // A zero conversion strength makes this ratio infinite; DeriveCorrection then returns the
      // neutral 1.
      sums.ratioSum += core / converted[i];
    } else {
      sums.strengthSum += converted[i];
      sums.coreSum += core;
    }
  }
  return sums;
}

double DeriveCorrection(const CoreSums& cores, int mode) {
  const double neutral = mode == kCorrectionFactor ? 1.0 : 0.0;
  if (cores.count < kCoresForCorrection) return neutral;
  if (mode == kCorrectionFactor) {
    if (!std::isfinite(cores.ratioSum)) return neutral;
    return RoundHalfEven(cores.ratioSum / cores.count, 2);
  }
  // For example, six cores averaging 31.26 with conversions averaging 28.44 give 31.3 − 28.4 =
  // 2.9. In mode 1, a ratio sum of 6.6 over six cores gives 1.10.
  return RoundHalfEven(cores.coreSum / cores.count, 1) -
         RoundHalfEven(cores.strengthSum / cores.count, 1);
}

bool CorrectionApplies(int request, int cores, int mode, double value) {
  if (cores >= kCoresForCorrection) return true;
  if (request != -1) return false;
  // The tolerances keep a float-stored 1 or 0 from counting as a real correction.
  if (mode == kCorrectionFactor) return value < 0.99999 || value > 1.00001;
  return std::fabs(value) > 0.00001;
}

double AgeFactorForDays(long days) {
  if (days <= 1000) return -1.0;
  if (days >= 30000) return 0.82;
  for (std::size_t k = 1; k < std::size(kAgeDays); ++k) {
    if (days < kAgeDays[k]) {
      // For example, 5000 days falls between 4000 and 6000: 0.96 + (0.94 − 0.96) / 2000 × 1000 =
      // 0.95.
      return kAgeFactors[k - 1] + (kAgeFactors[k] - kAgeFactors[k - 1]) /
                                      (kAgeDays[k] - kAgeDays[k - 1]) *
                                      (static_cast<double>(days) - kAgeDays[k - 1]);
    }
  }
  return 0.82;
}

double AgeFactor(const MemberRecord& member, bool ageCorrection) {
  if (!ageCorrection) return -1.0;
  auto days = MemberAgeInDays(member);
  return days ? AgeFactorForDays(*days) : -1.0;
}

namespace {

int CoreCount(const MemberRecord& member) {
  int cores = 0;
  for (int i = 0; i < AreaCount(member); ++i) cores += member.coreStrength[i] > 0.0f ? 1 : 0;
  return cores;
}

}  // namespace

int CoreEditRequest(const MemberRecord& before, const MemberRecord& after) {
  const bool coresDecided = CoreCount(before) >= kCoresForCorrection;
  const bool coresDecide = CoreCount(after) >= kCoresForCorrection;
  // Deriving also when the count falls from six or more clears the derived correction, since fewer
  // cores derive the neutral value.
  return coresDecided || coresDecide ? kDeriveCorrection : kUseStoredCorrection;
}

std::string CoreCorrectionNote(const MemberRecord& member) {
  const int cores = CoreCount(member);
  if (cores == 0 || cores >= kCoresForCorrection) return {};
  const std::string counted = "已输入" + std::to_string(cores) + "个芯样强度，至少需要" +
                              std::to_string(kCoresForCorrection) + "个芯样才";
  const int mode = member.correctionMode == kCorrectionFactor ? kCorrectionFactor : kCorrectionAmount;
  const double value = member.correctionValue;
  if (std::isfinite(value) && CorrectionApplies(-1, 0, mode, value)) {
    const std::string shown = mode == kCorrectionFactor ? "修正系数" + FixedText(value, 2)
                                                        : "修正值" + FixedText(value, 1) + "MPa";
    return counted + "由芯样修正构件强度；在此之前仍按“强度修正”的" + shown + "修正";
  }
  return counted + "修正构件强度；也可在“强度修正”中直接输入修正值";
}

}  // namespace korvane
