#pragma once
// One-line notes of the batch evaluation panel: why a batch is rejected, and a warning when
// the ticked members do not belong together (different design grades or standards).

#include <span>
#include <string>

#include "calc/batch_evaluation.h"
#include "records/member_record.h"

namespace korvane {

// Why BatchEstimate rejects stats under basis (0 JGJ/T 23-2011, 1 and 2 the interval bases);
// empty when it does not.
std::string BatchRejectionReason(const BatchStatisticsResult& stats, const BatchSettings& settings);

// A warning when the ticked members differ in design grade or in standard; empty otherwise.
std::string BatchMixWarning(std::span<const MemberRecord> members, std::span<const int> ticked);

}  // namespace korvane
