#pragma once
// The signed statement a QR code carries. UTF-8 text, one field per line, each line a tag,
// '=' and the value (backslash, line end and '|' escaped), in this order:
//   KVS/1                      format and version
//   L=检测单位  R=报告编号  D=出具日期 (YYYY-MM-DD)  P=工程名称
//   N=number of members the document covers
//   H=SHA-256 of the canonical values of those members (canonical_values.h)
//   M=name|design grade|estimated strength   for the first members, as many as fit the code;
//                                            N minus their count are covered but not listed
//   C=first 8 hex digits of SHA-256 of the M lines
//   K=fingerprint of the signing key
//   S=base64 Ed25519 signature of every byte before this line
// The layout is documented in docs/signed-reports.md.
#include <span>
#include <string>
#include <string_view>
#include <vector>

#include "records/member_record.h"
#include "records/result.h"
#include "sign/canonical_values.h"
#include "sign/sign_crypto.h"
#include "sign/signing_key.h"

namespace korvane {

inline constexpr std::string_view kStatementVersionLine = "KVS/1";
inline constexpr std::string_view kTruncatedMessage = "声明不完整：签名行缺失或不全（文本被截断）";

struct Statement {
  std::string lab;         // 检测单位
  std::string reportNo;    // 报告编号
  std::string issueDate;   // YYYY-MM-DD
  std::string project;     // 工程名称
  int memberCount = 0;     // members covered
  std::string valuesDigest;
  std::vector<ShownMember> listed;  // the first members, as many as fit
  std::string memberCheck;
  std::string fingerprint;
  std::string signature;  // base64

  int UnlistedCount() const { return memberCount - static_cast<int>(listed.size()); }
};

// What a document states, before it is signed (texts in UTF-8).
struct StatementHeader {
  std::string lab;
  std::string reportNo;
  std::string issueDate;
  std::string project;
};

// The signed text for members: all of their lines when the code allows, otherwise the first
// ones that fit a code of version kMaxQrVersion. An error when not even the fields fit.
Result<std::string> SignStatement(const StatementHeader& header, std::span<const MemberRecord* const> members,
                                  const SigningKey& key);

// The signed text of all members with the first `listed` of them listed, whether it fits a
// code or not (SignStatement's step; each signature is checked once made).
Result<std::string> SignedStatementText(const StatementHeader& header, std::span<const MemberRecord* const> members,
                                        std::size_t listed, const SigningKey& key);

// The statement of a text, checked for its form only (no key needed).
Result<Statement> ParseStatement(std::string_view text);

// Why a statement fails: each check its own message, in the order they are made.
enum class VerifyFailure { None, Form, Truncated, MemberLines, OtherKey, Signature };

struct Verification {
  VerifyFailure failure = VerifyFailure::None;
  std::string message;  // empty when verified
  Statement statement;  // as far as it could be read
  bool ok() const { return failure == VerifyFailure::None; }
};

// Line ends made "\n", surrounding blanks dropped, one final line end (as a scanner or a
// clipboard may change them).
std::string NormalizedStatement(std::string_view text);

Verification VerifyStatement(std::string_view text, const PublicKey& pub);

}  // namespace korvane
