/*
 * Turns a statement and its verification result into indented Chinese text for display, passing
 * every value taken from the statement through EscapedText. VerificationText first sets passed
 * from the signature check alone. When a project comparison is given, passed instead follows that
 * comparison.
 */
#include "sign/statement_text.h"

#include "records/escaped_text.h"

namespace korvane {

std::string StatementDescription(const Statement& st, const std::string& indent) {
  std::string text;
  auto line = [&](const std::string& s) { text += indent + s + "\n"; };
  line("检测单位：" + EscapedText(st.lab));
  line("报告编号：" + EscapedText(st.reportNo));
  line("出具日期：" + EscapedText(st.issueDate));
  line("工程名称：" + EscapedText(st.project));
  std::string count = "构件数：" + std::to_string(st.memberCount);
  // The note on unlisted members appears only when some are covered but not listed.
  if (st.UnlistedCount() > 0) {
    count += "（列出前 " + std::to_string(st.listed.size()) + " 个，另有 " + std::to_string(st.UnlistedCount()) +
             " 个未列出，其数值由摘要覆盖）";
  }
  line(count);
  for (const auto& m : st.listed) {
    // An empty design grade is shown as "（无）".
    line("  构件 " + EscapedText(m.name) + "，设计强度等级 " + (m.grade.empty() ? "（无）" : EscapedText(m.grade)) +
         "，强度推定值 " + EscapedText(m.estimated) + " MPa");
  }
  line("数值摘要（SHA-256）：" + EscapedText(st.valuesDigest));
  line("签名密钥指纹：" + EscapedText(st.fingerprint));
  return text;
}

std::string VerificationText(const Verification& v, const ProjectComparison* comparison, bool& passed) {
  passed = v.ok();
  // The reasons of a refused statement may quote what it holds.
  if (!v.ok()) return "验证失败：" + EscapedText(v.message) + "\n";
  std::string text = "签名有效\n" + StatementDescription(v.statement, "  ");
  if (!comparison) return text;
  // A valid signature still fails here when any field or the members differ from the project.
  passed = comparison->Matches();
  for (const auto& d : comparison->fields) {
    text += "  与工程文件：" + d.field + "不同（声明为“" + EscapedText(d.stated) + "”，工程文件为“" +
            EscapedText(d.inProject) + "”）\n";
  }
  // MembersMissing falls through to the final return.
  switch (comparison->members) {
    case ProjectMatch::Matches:
      return text + "  与工程文件：数值一致\n";
    case ProjectMatch::ValuesDiffer:
      return text + "  与工程文件：数值不符（工程文件中的数值与签署时不同）\n";
    case ProjectMatch::MembersMissing:
      break;
  }
  return text + "  与工程文件：不符（工程文件中没有声明所列的构件）\n";
}

}  // namespace korvane
