/*
 * Builds, signs, parses and checks the line-per-field statement text that a QR code carries.
 * SignStatement lists as many members as can fit. It skips any count whose text would reach 1000
 * bytes, has SignedStatementText sign each remaining candidate, asks EncodeQr whether that text
 * fits, and drops one member at a time until one does. VerifyStatement normalises the text and
 * lets ParseStatement check its form. It then checks, in order, the member-line check value, the
 * key fingerprint and the Ed25519 signature over every byte before the "S=" line. Escape pairs
 * with SplitBars and Unescape, so member fields may hold '|', backslashes and line breaks.
 */
#include "sign/signed_statement.h"

#include <algorithm>
#include <charconv>

#include "sign/qr_code.h"

namespace korvane {
namespace {

// Each character is handled once, so a bar becomes backslash-bar and a line end becomes
// backslash-n, which SplitBars and Unescape can read back.
std::string Escape(std::string_view s) {
  std::string out;
  for (char c : s) {
    switch (c) {
      case '\\': out += "\\\\"; break;
      case '\n': out += "\\n"; break;
      case '\r': out += "\\r"; break;
      case '|': out += "\\|"; break;
      default: out += c;
    }
  }
  return out;
}

// A backslash is dropped and the next character kept, with n and r turned back into line ends; a
// lone backslash at the very end is kept as it is.
std::string Unescape(std::string_view s) {
  std::string out;
  for (std::size_t i = 0; i < s.size(); ++i) {
    if (s[i] == '\\' && i + 1 < s.size()) {
      char n = s[++i];
      out += n == 'n' ? '\n' : n == 'r' ? '\r' : n;
    } else {
      out += s[i];
    }
  }
  return out;
}

// Splits a member value at the '|' that are not escaped.
std::vector<std::string> SplitBars(std::string_view s) {
  // Starts with one empty part, so a value with no bars gives one part. Escaped pairs are copied
  // whole and left for Unescape, so a backslash-bar does not split.
  std::vector<std::string> parts(1);
  for (std::size_t i = 0; i < s.size(); ++i) {
    if (s[i] == '\\' && i + 1 < s.size()) {
      parts.back() += s[i];
      parts.back() += s[++i];
    } else if (s[i] == '|') {
      parts.emplace_back();
    } else {
      parts.back() += s[i];
    }
  }
  return parts;
}

std::string MemberLine(const ShownMember& m) {
  return "M=" + Escape(m.name) + "|" + Escape(m.grade) + "|" + Escape(m.estimated) + "\n";
}

// Only the first 8 hex digits are kept. VerifyStatement calls this on lines rebuilt with
// MemberLine, so both sides must build M lines the same way.
std::string MemberCheck(std::string_view memberLines) { return Sha256Hex(memberLines).substr(0, 8); }

// Everything up to and including "K=…\n" for the first `listed` members.
std::string SignedPart(const StatementHeader& h, int count, const std::string& digest,
                       std::span<const MemberRecord* const> members, std::size_t listed, const std::string& fingerprint) {
  std::string text = std::string(kStatementVersionLine) + "\n";
  text += "L=" + Escape(h.lab) + "\n";
  text += "R=" + Escape(h.reportNo) + "\n";
  text += "D=" + Escape(h.issueDate) + "\n";
  text += "P=" + Escape(h.project) + "\n";
  // N counts every member while only `listed` M lines follow, so a reader learns how many are
  // covered but unlisted.
  text += "N=" + std::to_string(count) + "\n";
  text += "H=" + digest + "\n";
  std::string lines;
  // Reads members[i] for i below listed; both callers keep listed at most members.size().
  for (std::size_t i = 0; i < listed; ++i) lines += MemberLine(ShownMemberOf(*members[i]));
  text += lines;
  text += "C=" + MemberCheck(lines) + "\n";
  text += "K=" + fingerprint + "\n";
  return text;
}

// At most 6 characters, so the value fits an int. The whole text must be digits: "12a" stops at
// 'a' and fails, and "-1" parses but fails the sign test.
bool ParseCount(std::string_view s, int& out) {
  if (s.empty() || s.size() > 6) return false;
  auto [end, ec] = std::from_chars(s.data(), s.data() + s.size(), out);
  return ec == std::errc() && end == s.data() + s.size() && out >= 0;
}

}  // namespace

Result<std::string> SignedStatementText(const StatementHeader& header, std::span<const MemberRecord* const> members,
                                        std::size_t listed, const SigningKey& key) {
  if (!CryptoReady()) return Error{"签名库无法初始化"};
  // Clamped so SignedPart never indexes past the members.
  listed = std::min(listed, members.size());
  // The digest covers every member, listed or not; only the M lines depend on `listed`.
  std::string text = SignedPart(header, static_cast<int>(members.size()), CanonicalValuesDigest(members), members,
                                listed, KeyFingerprint(key.pub));
  // Signs the text ending with "K=…\n", the same bytes VerifyStatement cuts before "\nS=".
  std::string sig = SignDetached(text, key.secret);
  // A key damaged in memory after it was loaded must not put a code on paper that fails.
  if (!VerifyDetached(text, sig, key.pub)) return Error{"签名自检未通过：签名密钥已损坏"};
  // 64 signature bytes encode to 88 padded base64 characters, the length ParseStatement expects.
  return text + "S=" + ToBase64(reinterpret_cast<const std::uint8_t*>(sig.data()), sig.size()) + "\n";
}

Result<std::string> SignStatement(const StatementHeader& header, std::span<const MemberRecord* const> members,
                                  const SigningKey& key) {
  // A statement of version kMaxQrVersion holds at most a few hundred bytes: start from the
  // members that could possibly fit and drop one at a time.
  for (std::size_t listed = members.size();; --listed) {
    // A 64-zero digest and a 19-character fingerprint have the same lengths as the real ones, so
    // this size equals the signed part's size without hashing or signing. listed 0 is never
    // skipped.
    if (listed > 0 && SignedPart(header, static_cast<int>(members.size()), std::string(64, '0'), members, listed,
                                 std::string(19, '0'))
                              .size() >= 1000) {
      continue;
    }
    auto text = SignedStatementText(header, members, listed, key);
    if (!text) return text;
    // EncodeQr decides the fit. At listed 0, each of the three returns ends the loop, so the count
    // never wraps below zero.
    if (EncodeQr(*text)) return text;
    if (listed == 0) return Error{"检测单位、报告编号和工程名称太长，二维码放不下"};
  }
}

// Splits at '\n' and drops one trailing '\r' per line. A final line end adds no empty line,
// because the loop stops when start reaches the size.
Result<Statement> ParseStatement(std::string_view text) {
  std::vector<std::string_view> lines;
  std::size_t start = 0;
  while (start < text.size()) {
    std::size_t end = text.find('\n', start);
    if (end == std::string_view::npos) end = text.size();
    std::string_view line = text.substr(start, end - start);
    if (!line.empty() && line.back() == '\r') line.remove_suffix(1);
    lines.push_back(line);
    start = end + 1;
  }
  if (lines.empty() || lines[0] != kStatementVersionLine) {
    // A first line such as "KVS/2" reports its version text "2" rather than a plain form error.
    if (!lines.empty() && lines[0].starts_with("KVS/")) {
      return Error{"声明的版本 " + std::string(lines[0].substr(4)) + " 不受本程序支持"};
    }
    return Error{"这不是报告签名声明（首行应为 " + std::string(kStatementVersionLine) + "）"};
  }
  // Without its signature line the text was cut short, wherever the cut fell.
  if (text.find("\nS=") == std::string_view::npos) return Error{std::string(kTruncatedMessage)};
  Statement st;
  std::size_t i = 1;
  // A line is consumed only when it starts with the tag and '='. On failure, i stays on the
  // offending line, so i + 1 in the error is its 1-based line number.
  auto take = [&](char tag, std::string& value) {
    if (i >= lines.size() || lines[i].size() < 2 || lines[i][0] != tag || lines[i][1] != '=') return false;
    value = Unescape(lines[i].substr(2));
    ++i;
    return true;
  };
  std::string count;
  if (!take('L', st.lab) || !take('R', st.reportNo) || !take('D', st.issueDate) || !take('P', st.project) ||
      !take('N', count) || !take('H', st.valuesDigest)) {
    return Error{"声明不完整：第 " + std::to_string(i + 1) + " 行缺少应有的字段"};
  }
  if (!ParseCount(count, st.memberCount)) return Error{"声明的构件数不是数字：" + count};
  // Lower-case hexadecimal only, as Sha256Hex writes it.
  if (st.valuesDigest.size() != 64 || st.valuesDigest.find_first_not_of("0123456789abcdef") != std::string::npos) {
    return Error{"声明的数值摘要不是 64 位十六进制数"};
  }
  // M lines are optional; a statement may list no members.
  while (i < lines.size() && lines[i].starts_with("M=")) {
    auto parts = SplitBars(lines[i].substr(2));
    if (parts.size() != 3) return Error{"声明的构件行格式不对：" + std::string(lines[i])};
    st.listed.push_back({Unescape(parts[0]), Unescape(parts[1]), Unescape(parts[2])});
    ++i;
  }
  // More listed members than N is refused before the trailing lines are read.
  if (st.UnlistedCount() < 0) return Error{"声明列出的构件比它的构件数多"};
  if (!take('C', st.memberCheck) || !take('K', st.fingerprint) || !take('S', st.signature)) {
    return Error{std::string(kTruncatedMessage)};
  }
  // A 64-byte signature always has 88 characters, so anything shorter is reported as cut short
  // rather than malformed.
  if (st.signature.size() < 88) return Error{std::string(kTruncatedMessage)};
  auto sig = FromBase64(st.signature);
  if (!sig || sig->size() != kSignatureBytes) return Error{"声明的签名不是 64 字节的 base64 文本"};
  // Empty trailing lines are allowed; any other text is not.
  for (; i < lines.size(); ++i) {
    if (!lines[i].empty()) return Error{"声明的签名之后还有文字"};
  }
  return st;
}

// Removes every '\r', not only those at line ends, trims spaces, tabs and line ends at both ends,
// and adds one '\n'. Text made only of blanks gives an empty string, which ParseStatement refuses.
std::string NormalizedStatement(std::string_view text) {
  std::string out;
  for (char c : text) {
    if (c != '\r') out += c;
  }
  auto b = out.find_first_not_of(" \t\n");
  if (b == std::string::npos) return {};
  auto e = out.find_last_not_of(" \t\n");
  return out.substr(b, e - b + 1) + "\n";
}

Verification VerifyStatement(std::string_view original, const PublicKey& pub) {
  Verification v;
  std::string text = NormalizedStatement(original);
  auto parsed = ParseStatement(text);
  if (!parsed) {
    // The failure kind is chosen by comparing message text, so a truncation error must carry
    // exactly kTruncatedMessage.
    v.failure = parsed.error() == kTruncatedMessage ? VerifyFailure::Truncated : VerifyFailure::Form;
    v.message = parsed.error();
    return v;
  }
  v.statement = *parsed;
  const Statement& st = v.statement;
  // ParseStatement ensured a "\nS=" exists. The +1 keeps the '\n' that ends the K line,
  // reproducing the bytes SignedStatementText signed.
  std::string_view signedPart = std::string_view(text).substr(0, text.rfind("\nS=") + 1);

  std::string lines;
  // Parsed values are escaped again through MemberLine so the rebuilt lines match the ones that
  // were checked.
  for (const auto& m : st.listed) lines += MemberLine(m);
  if (st.memberCheck != MemberCheck(lines)) {
    v.failure = VerifyFailure::MemberLines;
    v.message = "构件行已被改动：与声明中的构件行校验值不符";
    return v;
  }
  std::string expected = KeyFingerprint(pub);
  if (st.fingerprint != expected) {
    v.failure = VerifyFailure::OtherKey;
    v.message = "声明由另一把密钥签署：声明中的密钥指纹为 " + st.fingerprint + "，所用公钥的指纹为 " + expected;
    return v;
  }
  // ParseStatement already decoded this text to 64 bytes, so sig holds a value here.
  auto sig = FromBase64(st.signature);
  if (!VerifyDetached(signedPart, *sig, pub)) {
    v.failure = VerifyFailure::Signature;
    v.message = "签名不符：声明的内容在签署后被改动";
    return v;
  }
  // Reached only when every check passed: failure stays None and message stays empty.
  return v;
}

}  // namespace korvane
