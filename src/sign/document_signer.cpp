/*
 * Builds the signing state for prints and reports and signs members with it. LoadDocumentSigner
 * keeps a key only when signing is switched on and the key loads. In every other case it records a
 * reason, which both Sign and UnsignedStatus return.
 */
#include "sign/document_signer.h"

#include <cstdio>

#include "records/gbk_text.h"

namespace korvane {

Result<std::string> DocumentSigner::Sign(const ProjectInfo& project,
                                         std::span<const MemberRecord* const> members) const {
  // With no key, signing gives the stored reason as its error.
  if (!key) return Error{reason};
  StatementHeader header{FieldUtf8(project.testingBody), FieldUtf8(project.reportNo), issueDate,
                         FieldUtf8(project.projectName)};
  return SignStatement(header, members, *key);
}

DocumentSigner LoadDocumentSigner(const std::string& dataDir, const std::string& issueDate) {
  DocumentSigner signer;
  signer.settings = LoadSigningSettings(dataDir);
  signer.issueDate = issueDate;
  if (!signer.settings.enabled) {
    signer.reason = "签名已关闭（工具 → 报告签名）";
    return signer;
  }
  auto key = LoadSigningKey(dataDir);
  if (!key) {
    signer.reason = key.error();
    // Only a key error other than the plain "no key" message counts as a fault, so a lab with no
    // key file at all is not flagged.
    signer.keyFault = key.error() != NoSigningKeyMessage(dataDir);
    return signer;
  }
  signer.key = *key;
  return signer;
}

std::string IsoDate(const CivilDate& d) {
  char text[16];
  // The modulo keeps each part within its width, so the text fits the buffer; {7, 3, 5} gives
  // "0007-03-05".
  std::snprintf(text, sizeof text, "%04d-%02d-%02d", d.year % 10000, d.month % 100, d.day % 100);
  return text;
}

std::string UnsignedStatus(const DocumentSigner& signer) { return "未加签名二维码：" + signer.reason; }

}  // namespace korvane
