// Signing and reading back what korvane-cli verify --text reads: the input chooses the lab,
// report number, date and project texts (any bytes: line ends, '|', backslashes, controls,
// bytes that are not UTF-8) and a few members (raw name and grade bytes, stored strengths),
// and whether the text is made as for a printed code.
// The signed text must verify and read back the same fields and member lines; the same text
// with one byte changed must not verify; and what verify prints of either is escaped.
#include <cstdint>
#include <cstring>
#include <string>
#include <string_view>
#include <vector>

#include "records/member_record.h"
#include "sign/canonical_values.h"
#include "sign/signed_statement.h"
#include "sign/statement_text.h"

using namespace korvane;

namespace {

class Input {
 public:
  Input(const uint8_t* data, size_t size) : data_(data), size_(size) {}
  uint8_t Byte() { return at_ < size_ ? data_[at_++] : 0; }
  // Bytes up to the next NUL (or the end), the NUL taken.
  std::string Text(std::size_t max) {
    std::string s;
    while (at_ < size_ && data_[at_] != 0) {
      if (s.size() < max) s += static_cast<char>(data_[at_]);
      ++at_;
    }
    if (at_ < size_) ++at_;
    return s;
  }
  float Strength() {
    const unsigned v = Byte() | (static_cast<unsigned>(Byte()) << 8);
    return static_cast<float>(v % 800) / 10.0f;  // 0.0 … 79.9: below, within and above the curves
  }

 private:
  const uint8_t* data_;
  size_t size_;
  size_t at_ = 0;
};

template <std::size_t N>
void SetRaw(char (&field)[N], const std::string& bytes) {
  std::memset(field, 0, N);
  std::memcpy(field, bytes.data(), std::min(bytes.size(), N - 1));
}

void Check(bool ok) {
  if (!ok) __builtin_trap();
}

bool Escaped(const std::string& shown) { return shown.find('\x1b') == std::string::npos; }

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  static const SigningKey key = [] {
    SigningKey k;
    MakeKeyPair(k.pub, k.secret);
    return k;
  }();
  Input in(data, size);
  StatementHeader header;
  header.lab = in.Text(120);
  header.reportNo = in.Text(60);
  header.issueDate = in.Text(20);
  header.project = in.Text(220);
  std::vector<MemberRecord> members(in.Byte() % 6);
  for (auto& m : members) {
    m = MemberRecord{};
    SetRaw(m.name, in.Text(sizeof m.name));
    SetRaw(m.designGrade, in.Text(sizeof m.designGrade));
    m.standard = static_cast<int8_t>(in.Byte() % 8);
    m.areaCount = static_cast<uint8_t>(in.Byte() % 12);
    for (int k = 0; k < m.areaCount; ++k) {
      m.areaStrength[k] = in.Strength();
      m.areaCarbonation[k] = static_cast<int8_t>(in.Byte() % 14) - 1;
    }
    m.meanStrength = in.Strength();
    m.stdDev = in.Strength() / 10.0f;
    m.minStrength = in.Strength();
    m.estimatedStrength = in.Strength();
  }
  std::vector<const MemberRecord*> pointers;
  for (const auto& m : members) pointers.push_back(&m);

  // One input in sixteen goes the whole way of a printed code (the members that fit a QR code
  // listed); the others sign the text of all members directly, which is many times faster.
  const bool viaCode = in.Byte() % 16 == 0;
  auto text = viaCode ? SignStatement(header, pointers, key) : SignedStatementText(header, pointers, pointers.size(), key);
  if (!text) return 0;  // the fields alone do not fit a code
  Verification v = VerifyStatement(*text, key.pub);
  Check(v.ok());
  const Statement& st = v.statement;
  Check(st.lab == header.lab && st.reportNo == header.reportNo && st.issueDate == header.issueDate &&
        st.project == header.project);
  Check(st.memberCount == static_cast<int>(members.size()));
  Check(st.valuesDigest == CanonicalValuesDigest(pointers));
  Check(viaCode ? st.listed.size() <= members.size() : st.listed.size() == members.size());
  for (std::size_t i = 0; i < st.listed.size(); ++i) {
    const ShownMember shown = ShownMemberOf(members[i]);
    Check(st.listed[i].name == shown.name && st.listed[i].grade == shown.grade &&
          st.listed[i].estimated == shown.estimated);
  }
  bool passed = false;
  Check(Escaped(VerificationText(v, nullptr, passed)) && passed);

  // One byte changed anywhere but the final line end (which normalising may drop).
  const std::size_t span = text->size() - 1;
  const std::size_t pos = (in.Byte() | (static_cast<std::size_t>(in.Byte()) << 8)) % span;
  const uint8_t delta = static_cast<uint8_t>(1 + in.Byte() % 255);
  std::string changed = *text;
  changed[pos] = static_cast<char>(static_cast<uint8_t>(changed[pos]) ^ delta);
  Verification w = VerifyStatement(changed, key.pub);
  Check(!w.ok());
  Check(Escaped(VerificationText(w, nullptr, passed)) && !passed);
  return 0;
}
