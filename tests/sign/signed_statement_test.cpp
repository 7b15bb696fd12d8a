// Signed statements: the canonical values of members, signing, and each way a statement can
// fail verification with its own message.

#include <gtest/gtest.h>

#include <set>

#include "calc/standards_catalogue.h"
#include "records/gbk_text.h"
#include "sign/canonical_values.h"
#include "sign/qr_code.h"
#include "sign/signed_statement.h"
#include "sign/statement_match.h"

namespace korvane {
namespace {

// A member whose carbonation meets the rules (every area measured), with stored results.
MemberRecord Member(const std::string& name, const std::string& grade, std::vector<float> areas, float estimate) {
  // Every area's carbonation is 4, which stays within the rules. The fixed summary values exercise
  // the canonical rounding.
  MemberRecord m{};
  EXPECT_TRUE(SetFieldUtf8(m.name, name).ok());
  EXPECT_TRUE(SetFieldUtf8(m.designGrade, grade).ok());
  m.standard = kDefaultStandard;
  m.areaCount = static_cast<uint8_t>(areas.size());
  for (std::size_t k = 0; k < areas.size(); ++k) {
    m.areaStrength[k] = areas[k];
    m.areaCarbonation[k] = 4;
  }
  m.meanStrength = 31.25f;
  m.stdDev = 2.345f;
  m.minStrength = 9.0f;
  m.estimatedStrength = estimate;
  return m;
}

SigningKey NewKey() {
  SigningKey key;
  // A failed key generation is recorded, but the key is still returned.
  EXPECT_TRUE(MakeKeyPair(key.pub, key.secret));
  return key;
}

// The pointers refer into members, which must outlive them and must not reallocate meanwhile.
std::vector<const MemberRecord*> Pointers(const std::vector<MemberRecord>& members) {
  std::vector<const MemberRecord*> p;
  for (const auto& m : members) p.push_back(&m);
  return p;
}

const StatementHeader kHeader{"某市建设工程质量检测中心", "HT-2026-0153", "2026-12-14", "滨江花园|3#楼"};

TEST(CanonicalValues, LineHoldsTheShownTextsOfTheMember) {
  MemberRecord m = Member("3层柱KZ-1", "C30", {25.34f, 8.0f, 61.2f}, 26.2f);
  // Traced formatting: mean 31.25 shows as 31.2, stdDev 2.345 as 2.35, a minimum of 9.0 as <10.0,
  // and the estimate as 26.2. The areas show as 25.3, <10.0 (for 8.0) and >60.0 (for 61.2),
  // tab-separated and ending in a newline.
  std::string expected = "3层柱KZ-1\tC30\t" + std::string(StandardNumber(kDefaultStandard)) +
                         "\t31.2\t2.35\t<10.0\t26.2\t25.3,<10.0,>60.0\n";
  EXPECT_EQ(CanonicalMemberLine(m), expected);
  // Carbonation outside the rules: the member's strengths are "---" here as on paper.
  m.areaCarbonation[0] = -1;
  m.areaCarbonation[1] = 40;
  EXPECT_NE(CanonicalMemberLine(m).find("\t---\t---\t---\t---\t"), std::string::npos);
  EXPECT_EQ(ShownMemberOf(m).estimated, "---");
}

TEST(SignedStatement, RoundTripsWithAllItsFields) {
  SigningKey key = NewKey();
  std::vector<MemberRecord> members = {Member("梁L1", "C30", {30.1f, 31.2f}, 29.5f),
                                       Member("柱Z2", "C35", {36.0f, 35.5f}, 34.8f)};
  auto text = SignStatement(kHeader, Pointers(members), key);
  ASSERT_TRUE(text) << text.error();
  Verification v = VerifyStatement(*text, key.pub);
  ASSERT_TRUE(v.ok()) << v.message;
  const Statement& st = v.statement;
  EXPECT_EQ(st.lab, kHeader.lab);
  EXPECT_EQ(st.reportNo, kHeader.reportNo);
  EXPECT_EQ(st.issueDate, kHeader.issueDate);
  EXPECT_EQ(st.project, kHeader.project);  // '|' escaped and back
  EXPECT_EQ(st.memberCount, 2);
  EXPECT_EQ(st.valuesDigest, CanonicalValuesDigest(Pointers(members)));
  ASSERT_EQ(st.listed.size(), 2u);
  EXPECT_EQ(st.listed[1].name, "柱Z2");
  EXPECT_EQ(st.listed[1].grade, "C35");
  EXPECT_EQ(st.listed[1].estimated, "34.8");
  EXPECT_EQ(st.fingerprint, KeyFingerprint(key.pub));
  // Line ends of a clipboard and blanks around the text do not matter.
  std::string crlf;
  // Turns every newline into CRLF so the verifier's tolerance can be checked.
  for (char c : *text) crlf += c == '\n' ? std::string("\r\n") : std::string(1, c);
  EXPECT_TRUE(VerifyStatement("  " + crlf + "\n\n", key.pub).ok());
}

std::string Replaced(std::string text, const std::string& from, const std::string& to) {
  auto at = text.find(from);
  EXPECT_NE(at, std::string::npos) << from;
  // Replaces only the first match. A missing pattern fails the test and returns the text
  // unchanged.
  return at == std::string::npos ? text : text.replace(at, from.size(), to);
}

// The text with the hexadecimal digit at pos changed to another one.
std::string ChangedDigit(std::string text, std::size_t pos) {
  // Always changes the digit, to 1 if it was 0 and to 0 otherwise.
  text[pos] = text[pos] == '0' ? '1' : '0';
  return text;
}

// The decoder of the signature line must not take a byte outside the base64 alphabet for a
// letter: the statement with that byte changed would still verify.
TEST(SignedStatement, AByteOutsideTheBase64AlphabetIsNoLetterOfIt) {
  SigningKey key = NewKey();
  std::vector<MemberRecord> members = {Member("梁L1", "C30", {30.1f, 31.2f}, 29.5f)};
  const std::string text = *SignStatement(kHeader, Pointers(members), key);
  // sig is the index just after "\nS=". Every byte from 0x80 to 0xFF at each signature position
  // must make FromBase64 fail.
  const std::size_t sig = text.find("\nS=") + 3;
  for (std::size_t pos = sig; pos < text.size() - 3; ++pos) {
    for (int b = 0x80; b <= 0xff; ++b) {
      std::string changed = text;
      changed[pos] = static_cast<char>(b);
      ASSERT_FALSE(FromBase64(changed.substr(sig, changed.size() - sig - 1))) << pos << " " << b;
    }
  }
  std::string changed = text;
  // A non-alphabet byte inside the signature is a form failure, not a signature mismatch.
  changed[sig + 40] = '\xd6';
  EXPECT_EQ(VerifyStatement(changed, key.pub).failure, VerifyFailure::Form);
  EXPECT_FALSE(ParsePublicKey("AAAAAAAAAAAAAAAAAAAAAAAAAAAAAAAAAAAAAAAAAA\x80="));
}

TEST(SignedStatement, EachAlterationFailsWithItsOwnMessage) {
  SigningKey key = NewKey();
  SigningKey other = NewKey();
  std::vector<MemberRecord> members = {Member("梁L1", "C30", {30.1f, 31.2f}, 29.5f)};
  auto signedText = SignStatement(kHeader, Pointers(members), key);
  ASSERT_TRUE(signedText);
  const std::string text = *signedText;
  struct Case {
    const char* what;
    std::string text;
    const PublicKey* key;
    VerifyFailure failure;
  };
  // Header fields and the digest are covered by the signature. A listed member value is checked
  // separately as MemberLines, then come a foreign key, truncation inside or before the signature,
  // and text that is no statement at all.
  const Case cases[] = {
      {"a digit of the date", Replaced(text, "D=2026-12-14", "D=2026-12-15"), &key.pub, VerifyFailure::Signature},
      {"a digit of the report number", Replaced(text, "0153", "0163"), &key.pub, VerifyFailure::Signature},
      {"a digit of the digest", ChangedDigit(text, text.find("\nH=") + 10), &key.pub, VerifyFailure::Signature},
      {"a member line", Replaced(text, "M=梁L1|C30|29.5", "M=梁L1|C30|39.5"), &key.pub, VerifyFailure::MemberLines},
      {"another key", text, &other.pub, VerifyFailure::OtherKey},
      {"cut inside the signature", text.substr(0, text.size() - 10), &key.pub, VerifyFailure::Truncated},
      {"cut before the signature", text.substr(0, text.find("\nS=") + 1), &key.pub, VerifyFailure::Truncated},
      {"not a statement", "http://example.invalid/report?id=1", &key.pub, VerifyFailure::Form},
  };
  std::set<std::string> messages;
  for (const Case& c : cases) {
    Verification v = VerifyStatement(c.text, *c.key);
    EXPECT_EQ(v.failure, c.failure) << c.what << ": " << v.message;
    EXPECT_FALSE(v.message.empty()) << c.what;
    // Only the part of each message before the full-width colon is kept, so a detail after it does
    // not count as a separate reason.
    messages.insert(v.message.substr(0, v.message.find("：")));
  }
  // Signature, member lines, other key, truncated, not a statement: five different reasons.
  EXPECT_EQ(messages.size(), 5u);
  // The unaltered text still verifies.
  EXPECT_TRUE(VerifyStatement(text, key.pub).ok());
}

TEST(SignedStatement, ListsTheMembersThatFitAndCountsTheRest) {
  SigningKey key = NewKey();
  std::vector<MemberRecord> members;
  // Sixty members are too many to list in one code. The statement lists a prefix and still counts
  // all 60, and because names are numbered from 1 the last listed name equals the number listed.
  for (int i = 0; i < 60; ++i) {
    members.push_back(Member("3层柱KZ-" + std::to_string(i + 1), "C30", {30.0f + static_cast<float>(i) / 10}, 28.4f));
  }
  auto text = SignStatement(kHeader, Pointers(members), key);
  ASSERT_TRUE(text) << text.error();
  auto qr = EncodeQr(*text);
  ASSERT_TRUE(qr) << qr.error();
  EXPECT_LE(qr->version, kMaxQrVersion);
  Verification v = VerifyStatement(*text, key.pub);
  ASSERT_TRUE(v.ok()) << v.message;
  EXPECT_EQ(v.statement.memberCount, 60);
  EXPECT_GT(v.statement.listed.size(), 5u);
  EXPECT_LT(v.statement.listed.size(), 60u);
  EXPECT_EQ(v.statement.listed.back().name, "3层柱KZ-" + std::to_string(v.statement.listed.size()));
  // One more member line would not have fitted.
  std::string longer = *text;
  // Adding one member line just before the "\nC=" line must push the text past what EncodeQr
  // accepts.
  longer.insert(longer.find("\nC=") + 1, "M=3层柱KZ-99|C30|28.4\n");
  EXPECT_FALSE(EncodeQr(longer));
}

TEST(StatementMatch, FindsTheMembersAndNoticesAChangedValue) {
  SigningKey key = NewKey();
  std::vector<MemberRecord> project = {Member("梁L1", "C30", {30.1f}, 29.5f), Member("柱Z2", "C35", {36.0f}, 34.8f),
                                       Member("墙Q3", "C40", {41.0f}, 40.2f)};
  // A page of the second and third members.
  std::vector<const MemberRecord*> page = {&project[1], &project[2]};
  auto text = SignStatement(kHeader, page, key);
  ASSERT_TRUE(text);
  Statement st = *ParseStatement(*text);
  // The statement covers two of the three project members. Changing one area strength gives
  // ValuesDiffer, and renaming a listed member gives MembersMissing.
  EXPECT_EQ(MatchProject(st, project), ProjectMatch::Matches);
  project[2].areaStrength[0] = 41.1f;
  EXPECT_EQ(MatchProject(st, project), ProjectMatch::ValuesDiffer);
  project[1].name[0] = 'X';
  EXPECT_EQ(MatchProject(st, project), ProjectMatch::MembersMissing);
}

TEST(QrPicture, IsAPngOfTheCodeWithItsQuietZone) {
  auto qr = EncodeQr("KVS/1\n");
  ASSERT_TRUE(qr);
  // PNG width and height sit big-endian at bytes 16 and 20, right after the signature and the IHDR
  // chunk header. At 3 pixels per module with a 4-module quiet zone on each side, they are (size +
  // 8) * 3.
  std::string png = QrPng(*qr, 3);
  ASSERT_GT(png.size(), 33u);
  EXPECT_EQ(png.substr(0, 8), std::string("\x89PNG\r\n\x1a\n", 8));
  auto be32 = [&](std::size_t at) {
    return (static_cast<unsigned char>(png[at]) << 24) | (static_cast<unsigned char>(png[at + 1]) << 16) |
           (static_cast<unsigned char>(png[at + 2]) << 8) | static_cast<unsigned char>(png[at + 3]);
  };
  EXPECT_EQ(be32(16), static_cast<unsigned>((qr->size + 8) * 3));  // width
  EXPECT_EQ(be32(20), static_cast<unsigned>((qr->size + 8) * 3));  // height
}

}  // namespace
}  // namespace korvane
