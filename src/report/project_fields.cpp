#include "report/project_fields.h"

#include "report/report_texts.h"

namespace korvane {

std::initializer_list<TemplateProjectField> TemplateProjectFields() {
  static const std::initializer_list<TemplateProjectField> fields = {
      {"projectName", "工程名称"},       {"projectAddress", "工程地址"},
      {"designer", "设计单位"},          {"contractor", "施工单位"},
      {"supervisingAuthority", "监督单位"}, {"siteSupervisor", "监理单位"},
      {"reportNo", "报告编号"},          {"carbonationRecordNo", "碳化编号"},
      {"client", "建设单位"},            {"producer", "生产单位"},
      {"testingBody", "检测单位"},       {"commissioningParty", "委托单位"},
      {"structureType", "结构类型"},     {"commissionDate", "委托日期"},
      {"commissionNo", "委托编号"},      {"testReason", "检测原因"},
      {"testNo", "试验编号"},            {"temperature", "环境温度"},
      {"humidity", "湿度"},              {"floorArea", "建筑面积"},
  };
  return fields;
}

std::string_view ProjectFieldLabel(std::string_view name) {
  for (const auto& f : TemplateProjectFields()) {
    if (f.name == name) return f.label;
  }
  return {};
}

std::string ProjectText(const ProjectInfo& p, std::string_view name) {
  if (name == "projectName") return Text(p.projectName);
  if (name == "projectAddress") return Text(p.projectAddress);
  if (name == "designer") return Text(p.designer);
  if (name == "contractor") return Text(p.contractor);
  if (name == "supervisingAuthority") return Text(p.supervisingAuthority);
  if (name == "siteSupervisor") return Text(p.siteSupervisor);
  if (name == "reportNo") return Text(p.reportNo);
  if (name == "carbonationRecordNo") return Text(p.carbonationRecordNo);
  if (name == "client") return Text(p.client);
  if (name == "producer") return Text(p.producer);
  if (name == "testingBody") return Text(p.testingBody);
  if (name == "commissioningParty") return Text(p.commissioningParty);
  if (name == "structureType") return Text(p.structureType);
  if (name == "commissionDate") return Text(p.commissionDate);
  if (name == "commissionNo") return Text(p.commissionNo);
  if (name == "testReason") return Text(p.testReason);
  if (name == "testNo") return Text(p.testNo);
  if (name == "temperature") return Text(p.temperature);
  if (name == "humidity") return Text(p.humidity);
  if (name == "floorArea") return Text(p.floorArea);
  return {};
}

void SetProjectFields(FillData& data, const ProjectInfo& p, std::initializer_list<std::string_view> names) {
  for (auto n : names) data.Set(std::string(n), ProjectText(p, n));
}

}  // namespace korvane
