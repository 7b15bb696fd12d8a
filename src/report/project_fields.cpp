#include "report/project_fields.h"

#include "report/report_texts.h"

namespace korvane {

std::string ProjectText(const ProjectInfo& p, std::string_view name) {
  if (name == "projectName") return FieldUtf8(p.projectName);
  if (name == "projectAddress") return FieldUtf8(p.projectAddress);
  if (name == "designer") return FieldUtf8(p.designer);
  if (name == "contractor") return FieldUtf8(p.contractor);
  if (name == "supervisingAuthority") return FieldUtf8(p.supervisingAuthority);
  if (name == "siteSupervisor") return FieldUtf8(p.siteSupervisor);
  if (name == "reportNo") return FieldUtf8(p.reportNo);
  if (name == "carbonationRecordNo") return FieldUtf8(p.carbonationRecordNo);
  if (name == "client") return FieldUtf8(p.client);
  if (name == "producer") return FieldUtf8(p.producer);
  if (name == "testingBody") return FieldUtf8(p.testingBody);
  if (name == "commissioningParty") return FieldUtf8(p.commissioningParty);
  if (name == "structureType") return FieldUtf8(p.structureType);
  if (name == "commissionDate") return FieldUtf8(p.commissionDate);
  if (name == "commissionNo") return FieldUtf8(p.commissionNo);
  if (name == "testReason") return FieldUtf8(p.testReason);
  if (name == "testNo") return FieldUtf8(p.testNo);
  if (name == "temperature") return FieldUtf8(p.temperature);
  if (name == "humidity") return FieldUtf8(p.humidity);
  if (name == "floorArea") return FieldUtf8(p.floorArea);
  return {};
}

void SetProjectFields(FillData& data, const ProjectInfo& p, std::initializer_list<std::string_view> names) {
  for (auto n : names) data.Set(std::string(n), ProjectText(p, n));
}

}  // namespace korvane
