#pragma once
// The regional and customer formats that print members through the shared field lists: a
// record (one page per member and page of test areas), a summary (one table row per member),
// both, or a batch sheet. Each lists the fields its template carries.

#include <string_view>
#include <vector>

#include "records/result.h"
#include "report/fill_data.h"
#include "report/report_input.h"

namespace korvane {

enum class GenericKind { Record, Summary, RecordAndSummary, BatchSheet };

struct GenericFormat {
  int index;
  GenericKind kind;
  std::vector<std::string_view> project;  // project fields, on every page
  std::vector<std::string_view> member;   // member fields (per page or per row)
  std::vector<std::string_view> area;     // test-area fields (records)
  std::vector<std::string_view> fixed;    // fixed texts of the format (see GenericFixedText)
  int areasPerPage = 10;
  // The summary list of RecordAndSummary formats uses these member fields.
  std::vector<std::string_view> summary = {};
};

// The format of a catalogue row printed this way; for rows 6 and 7 the 5- or 10-area form.
const GenericFormat* FindGenericFormat(int index, int commonAreaCount);

// Fixed texts by name ("approval", "standardTitle", "basis", "evalMode" …).
std::string GenericFixedText(std::string_view name, const ReportInput& in);

Result<FillData> BuildGenericReport(const GenericFormat& format, const ReportInput& in);

}  // namespace korvane
