/*
 * Builds the canonical text of member values that a signed statement covers, and its SHA-256
 * digest. Each member becomes one tab-separated line, escaped so that no field can spill into the
 * next. Strength texts come from the same formatting helpers the printouts use. A member that is
 * not reportable shows kUnreportedStrength in every strength field.
 */
#include "sign/canonical_values.h"

#include <algorithm>

#include "calc/carbonation.h"
#include "calc/standards_catalogue.h"
#include "records/format_text.h"
#include "records/gbk_text.h"
#include "sign/sign_crypto.h"

namespace korvane {
namespace {

// Tabs, line ends and backslashes inside a name would move the fields apart.
std::string Escaped(const std::string& text) {
  // Example: a name of "A\tB" becomes "A\\tB", so the only real tabs in a line are the field
  // separators.
  std::string out;
  for (char c : text) {
    switch (c) {
      case '\\': out += "\\\\"; break;
      case '\t': out += "\\t"; break;
      case '\n': out += "\\n"; break;
      case '\r': out += "\\r"; break;
      default: out += c;
    }
  }
  return out;
}

// A negative value means the value is undefined, so it prints kUnreportedStrength instead of a
// number.
std::string Defined(double v, const char* format) { return v < 0 ? std::string(kUnreportedStrength) : Format(format, v); }

std::string Estimated(const MemberRecord& m) {
  // Both the canonical line and the shown member line use this, so the estimated strength always
  // reads the same in both.
  return StrengthsReportable(m) ? StrengthInRange(m.estimatedStrength, "%0.1f") : std::string(kUnreportedStrength);
}

}  // namespace

std::string CanonicalMemberLine(const MemberRecord& m) {
  bool reportable = StrengthsReportable(m);
  std::string standard(StandardNumber(m.standard));
  // An unknown standard code has no number text, so the raw code is used instead, and the field is
  // never empty.
  if (standard.empty()) standard = Format("%d", m.standard);
  std::string line = Escaped(FieldUtf8(m.name)) + "\t" + Escaped(FieldUtf8(m.designGrade)) + "\t" + Escaped(standard);
  line += "\t" + (reportable ? Defined(m.meanStrength, "%0.1f") : kUnreportedStrength);
  line += "\t" + (reportable ? Defined(m.stdDev, "%0.2f") : kUnreportedStrength);
  line += "\t" + (reportable ? StrengthInRange(m.minStrength, "%0.1f") : kUnreportedStrength);
  line += "\t" + Estimated(m);
  line += "\t";
  // Capping at kMaxAreas keeps the loop inside areaStrength even when areaCount is too large.
  int areas = std::min<int>(m.areaCount, kMaxAreas);
  for (int k = 0; k < areas; ++k) {
    if (k > 0) line += ",";
    line += StrengthInRange(m.areaStrength[k], "%0.1f");
  }
  return line + "\n";
}

std::string CanonicalValuesText(std::span<const MemberRecord* const> members) {
  // The version line comes first, so any change to the layout under a new version gives a
  // different digest.
  std::string text = std::string(kCanonicalVersionLine) + "\n";
  for (const MemberRecord* m : members) text += CanonicalMemberLine(*m);
  return text;
}

std::string CanonicalValuesDigest(std::span<const MemberRecord* const> members) {
  return Sha256Hex(CanonicalValuesText(members));
}

ShownMember ShownMemberOf(const MemberRecord& m) {
  return {FieldUtf8(m.name), FieldUtf8(m.designGrade), Estimated(m)};
}

}  // namespace korvane
