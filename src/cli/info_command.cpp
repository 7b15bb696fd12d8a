#include <cstdio>
#include <sstream>

#include "cli/cli.h"
#include "cli/stderr_ui.h"
#include "cli/load_failure.h"
#include "document/document.h"
#include "calc/standards_catalogue.h"
#include "records/gbk_text.h"
#include "records/name_lists.h"

namespace korvane::cli {
namespace {

struct ProjectField {
  const char* label;
  std::string (*get)(const ProjectInfo&);
};

#define KV_FIELD(label, member) \
  {label, [](const ProjectInfo& p) { return FieldUtf8(p.member); }}
const ProjectField kProjectFields[] = {
    KV_FIELD("工程名称", projectName),       KV_FIELD("工程地址", projectAddress),
    KV_FIELD("设计单位", designer),          KV_FIELD("施工单位", contractor),
    KV_FIELD("监督单位", supervisingAuthority), KV_FIELD("监理单位", siteSupervisor),
    KV_FIELD("报告编号", reportNo),          KV_FIELD("碳化编号", carbonationRecordNo),
    KV_FIELD("建设单位", client),            KV_FIELD("生产单位", producer),
    KV_FIELD("检测单位", testingBody),       KV_FIELD("委托单位", commissioningParty),
    KV_FIELD("结构类型", structureType),     KV_FIELD("委托日期", commissionDate),
    KV_FIELD("委托编号", commissionNo),      KV_FIELD("检测原因", testReason),
    KV_FIELD("试验编号", testNo),            KV_FIELD("环境温度", temperature),
    KV_FIELD("湿度", humidity),              KV_FIELD("建筑面积", floorArea),
};
#undef KV_FIELD

const char* const kStaffLabels[] = {"检测人1", "检测人2", "人员3", "审核人", "批准人",
                                    "负责人", "计算人"};

}  // namespace

int RunInfo(const std::vector<std::string>& args, std::ostream& out, std::ostream& err) {
  if (args.size() == 1 && (args[0] == "--help" || args[0] == "-h")) {
    out << "usage: korvane-cli info FILE.KVRA\n"
           "Prints the header, the project information, the personnel names and one line per\n"
           "member of a member data file.\n";
    return kExitOk;
  }
  if (args.size() != 1 || args[0].starts_with("-")) {
    err << "usage: korvane-cli info FILE.KVRA\n";
    return kExitUsage;
  }
  const std::string& path = args[0];
  StderrUi ui(/*quiet=*/true);
  Document doc;
  if (!doc.ReadMemberFile(path, false, ui, LoadHooks{})) {
    err << LoadFailureLine(path, ui.lastMessage()) << "\n";
    return kExitBadInput;
  }
  out << "文件: " << path << "\n";
  out << "格式: MOLB V1.44, " << doc.members().GetSize() << " 个构件\n\n";
  out << "[工程信息]\n";
  for (const auto& f : kProjectFields) out << f.label << ": " << f.get(doc.project()) << "\n";
  out << "\n[人员]\n";
  for (int k = 0; k < 7; ++k) {
    out << kStaffLabels[k] << ": " << GbkToUtf8Lossy(FieldText(doc.staff().slot[k])) << "\n";
  }
  out << "\n[构件]\n";
  out << "序号\t名称\t类型\t规程\t测区数\t设计等级\t推定值\n";
  int index = 0;
  for (const auto& m : doc.members()) {
    char estimate[32];
    std::snprintf(estimate, sizeof estimate, "%.1f", m.estimatedStrength);
    out << ++index << "\t" << FieldUtf8(m.name) << "\t" << ListText(kMemberKinds, m.kind) << "\t"
        << StandardName(m.standard) << "\t" << static_cast<int>(m.areaCount) << "\t"
        << FieldUtf8(m.designGrade) << "\t" << estimate << "\n";
  }
  return kExitOk;
}

}  // namespace korvane::cli
