#pragma once
// The canonical text of members' evaluated values: what a signed statement's digest covers.
// It is built from the same texts the printed pages and the reports show ("%.1f", "<10.0",
// ">60.0", "---"), so that the numbers on paper and the signed numbers are one and the same.
// The layout is documented in docs/signed-reports.md; change it only with a new version line.
#include <span>
#include <string>

#include "records/member_record.h"

namespace korvane {

inline constexpr std::string_view kCanonicalVersionLine = "KVC1";

// One member's line (UTF-8, tab-separated, ends with '\n'): name, design grade, standard,
// mean, standard deviation, minimum, estimated strength, then the final strength of every
// test area separated by commas.
std::string CanonicalMemberLine(const MemberRecord& m);

// "KVC1\n" and the line of every member, in the order given.
std::string CanonicalValuesText(std::span<const MemberRecord* const> members);

// SHA-256 of the canonical text as 64 lower-case hexadecimal digits.
std::string CanonicalValuesDigest(std::span<const MemberRecord* const> members);

// The texts a statement's member line shows: name, design grade, estimated strength.
struct ShownMember {
  std::string name;
  std::string grade;
  std::string estimated;
};
ShownMember ShownMemberOf(const MemberRecord& m);

}  // namespace korvane
