#pragma once
// The three standard formats: the weakest test area of each member (格式一), the member
// summary table with its closing sentence (格式二) and the full test record, ten test areas
// to a page (格式三).

#include "records/result.h"
#include "report/fill_data.h"
#include "report/report_input.h"

namespace korvane {

Result<FillData> BuildWeakestAreaReport(const ReportInput& in);
Result<FillData> BuildMemberSummaryReport(const ReportInput& in);
Result<FillData> BuildTestRecordReport(const ReportInput& in);

inline constexpr int kRecordAreasPerPage = 10;

}  // namespace korvane
