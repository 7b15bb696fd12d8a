#pragma once
// The header fields above the printed tables: labels and values of the 18 common (project)
// fields and the 18 member fields, by code.

#include <string>
#include <string_view>

#include "calc/batch_evaluation.h"  // BasisText
#include "print/print_job.h"

namespace korvane {


// Label of a code, or the empty text for a code above 17.
std::string_view CommonFieldLabel(int code);
std::string_view MemberFieldLabel(int code);

// Value texts (UTF-8); the empty text for a code above 17.
std::string CommonFieldValue(int code, const PrintJob& job);
std::string MemberFieldValue(int code, const MemberRecord& member, const PrintJob& job);

}  // namespace korvane
