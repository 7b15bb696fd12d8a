#include "sign/statement_text.h"

namespace korvane {

std::string StatementDescription(const Statement& st, const std::string& indent) {
  std::string text;
  auto line = [&](const std::string& s) { text += indent + s + "\n"; };
  line("检测单位：" + st.lab);
  line("报告编号：" + st.reportNo);
  line("出具日期：" + st.issueDate);
  line("工程名称：" + st.project);
  std::string count = "构件数：" + std::to_string(st.memberCount);
  if (st.UnlistedCount() > 0) {
    count += "（列出前 " + std::to_string(st.listed.size()) + " 个，另有 " + std::to_string(st.UnlistedCount()) +
             " 个未列出，其数值由摘要覆盖）";
  }
  line(count);
  for (const auto& m : st.listed) {
    line("  构件 " + m.name + "，设计强度等级 " + (m.grade.empty() ? "（无）" : m.grade) + "，强度推定值 " +
         m.estimated + " MPa");
  }
  line("数值摘要（SHA-256）：" + st.valuesDigest);
  line("签名密钥指纹：" + st.fingerprint);
  return text;
}

std::string VerificationText(const Verification& v, const ProjectMatch* match, bool& passed) {
  passed = v.ok();
  if (!v.ok()) return "验证失败：" + v.message + "\n";
  std::string text = "签名有效\n" + StatementDescription(v.statement, "  ");
  if (!match) return text;
  switch (*match) {
    case ProjectMatch::Matches:
      return text + "  与工程文件：数值一致\n";
    case ProjectMatch::ValuesDiffer:
      passed = false;
      return text + "  与工程文件：数值不符（工程文件中的数值与签署时不同）\n";
    case ProjectMatch::MembersMissing:
      break;
  }
  passed = false;
  return text + "  与工程文件：不符（工程文件中没有声明所列的构件）\n";
}

}  // namespace korvane
