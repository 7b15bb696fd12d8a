#pragma once
// Names for members received from a hammer into a project that already holds members: every
// hammer numbers its members from 1 (GJ001, GJ002, ...), so a second instrument's upload, or
// the same one's next day, would repeat the names already there. The user picks a prefix per
// instrument, or lets the numbers go on from the highest of the project, or both.

#include <span>
#include <string>

#include "records/member_list.h"
#include "records/member_record.h"

namespace korvane {

// Bytes a prefix may take (GBK): room is left for the instrument's letters and number.
inline constexpr int kReceivedPrefixBytes = 16;

struct ReceivedNaming {
  std::string prefix;     // GBK bytes put before each name; may be empty
  bool renumber = false;  // numbers go on after the highest of the project with the same letters
};

// Names (name and shortName) the received members for a project holding existing. With
// renumber, a name whose letters (prefix included) the project already uses with numbers up
// to N gets its number raised by N: GJ001, GJ002 into a project holding GJ001 … GJ003 become
// GJ004, GJ005, and the instrument's own gaps stay. Names without a trailing number are kept.
void NameReceivedMembers(std::span<MemberRecord> received, const MemberList& existing,
                         const ReceivedNaming& naming);

}  // namespace korvane
