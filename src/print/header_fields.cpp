/*
 * Maps header-field codes 0..17 to fixed labels and to value texts. Labels come from two 18-entry
 * tables through ListText. Values come from switches that convert the print job's project record
 * or a member record with FieldUtf8, format numbers, or look up list texts. ExpandBandText
 * resolves brace names through the common functions, and the printed member header lines use the
 * member functions.
 */
#include "print/header_fields.h"

#include <array>
#include <cstring>

#include "print/print_texts.h"
#include "records/gbk_text.h"
#include "records/name_lists.h"

namespace korvane {
namespace {

// The position in the table is the code, so index i is the label of common code i and matches case
// i of CommonFieldValue.
constexpr std::array<std::string_view, 18> kCommonLabels = {
    "工程名称", "工程地址", "设计单位", "施工单位", "监督单位", "监理单位",
    "报告编号", "建设单位", "生产单位", "检测单位", "委托单位", "结构类型",
    "委托日期", "委托编号", "检测原因", "试验编号", "工程面积", "推定依据"};

constexpr std::array<std::string_view, 18> kMemberLabels = {
    "构件名称", "构件编号", "浇筑日期", "测试日期", "测区数",   "测试角度",
    "测试面型", "仪器型号", "仪器编号", "检定证号", "检测人员", "上岗证号",
    "环境温度", "相对湿度", "率定值",   "碳化仪型号", "碳化仪编号", "设计强度"};


// The certificate number the people list holds for a name; empty when the name is not there.
std::string CertificateOf(std::string_view nameGbk, const PeopleList& people) {
  // An empty name returns empty at once, so it never matches a listed person whose name is empty.
  if (nameGbk.empty()) return {};
  for (const auto& person : people) {
    // Names are compared as GBK field texts, and the first match's personNo is returned in UTF-8.
    if (FieldText(person.name) == nameGbk) return FieldUtf8(person.personNo);
  }
  return {};
}

}  // namespace

std::string_view CommonFieldLabel(int code) { return ListText(kCommonLabels, code); }
std::string_view MemberFieldLabel(int code) { return ListText(kMemberLabels, code); }

std::string CommonFieldValue(int code, const PrintJob& job) {
  const ProjectInfo& p = job.project;
  switch (code) {
    case 0: return FieldUtf8(p.projectName);
    case 1: return FieldUtf8(p.projectAddress);
    case 2: return FieldUtf8(p.designer);
    case 3: return FieldUtf8(p.contractor);
    case 4: return FieldUtf8(p.supervisingAuthority);
    case 5: return FieldUtf8(p.siteSupervisor);
    case 6: return FieldUtf8(p.reportNo);
    case 7: return FieldUtf8(p.client);
    case 8: return FieldUtf8(p.producer);
    case 9: return FieldUtf8(p.testingBody);
    case 10: return FieldUtf8(p.commissioningParty);
    case 11: return FieldUtf8(p.structureType);
    case 12: return FieldUtf8(p.commissionDate);
    case 13: return FieldUtf8(p.commissionNo);
    case 14: return FieldUtf8(p.testReason);
    case 15: return FieldUtf8(p.testNo);
    case 16: return FieldUtf8(p.floorArea);
    // The assessment basis comes from the job's basisIndex, not from the project record.
    case 17: return std::string(BasisText(job.basisIndex));
    default: return {};
  }
}

std::string MemberFieldValue(int code, const MemberRecord& m, const PrintJob& job) {
  switch (code) {
    case 0: return FieldUtf8(m.name);
    case 1: return FieldUtf8(m.shortName);
    case 2: return FieldUtf8(m.castDate);
    case 3: return FieldUtf8(m.testDate);
    case 4: return Format("%d", static_cast<int>(m.areaCount));
    case 5: return std::string(ListText(kAngles, m.angle));
    case 6: return std::string(ListText(kSurfaces, m.surface));
    case 7: return FieldUtf8(m.instrumentModel);
    case 8: return FieldUtf8(m.instrumentNo);
    case 9: return FieldUtf8(m.certificateNo);
    case 10: return FieldUtf8(job.staff.slot[kTester1]);
    // The certificate is found by the first tester's name in the job's people list and is empty
    // when that name is not listed.
    case 11: return CertificateOf(FieldText(job.staff.slot[kTester1]), job.people);
    // Temperature and humidity come from the project record, with their units appended.
    case 12: return FieldUtf8(job.project.temperature) + "℃";
    case 13: return FieldUtf8(job.project.humidity) + "%";
    case 14: return Format("%d", CalibrationValue(m.calibAfter));
    case 15: return FieldUtf8(job.project.carbonationRecordNo);
    case 16: return Format("%d", static_cast<int>(m.floor));
    case 17: return FieldUtf8(m.designGrade);
    default: return {};
  }
}

}  // namespace korvane
