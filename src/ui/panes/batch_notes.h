#pragma once
// One-line notes of the batch evaluation panel: a warning when the ticked members do not
// belong together (different design grades or standards). Why a batch has no estimate comes
// with the batch evaluation itself.

#include <span>
#include <string>

#include "calc/batch_evaluation.h"
#include "records/member_record.h"

namespace korvane {

// A warning when the ticked members differ in design grade or in standard; empty otherwise.
std::string BatchMixWarning(std::span<const MemberRecord> members, std::span<const int> ticked);

}  // namespace korvane
