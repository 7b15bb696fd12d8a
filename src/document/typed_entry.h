#pragma once
// One typed value entered into one test area of a member: the record fields that follow from
// it, by the entry rules. The caller hands the changed copy to the edit path as one edit.

#include <string_view>

#include "document/entry_rules.h"
#include "records/member_record.h"

namespace korvane {

class RandomSource;

struct TypedEntry {
  int area = 0;   // 0-based test area
  EntryField field = EntryField::Reading;
  int index = 0;  // which reading (0..15) or measurement (0..2)
  std::string_view text;  // as typed (digits and a point: no conversion needed)
};

// The short name follows the name: its first whole characters within 8 bytes.
void FollowNameInShortName(MemberRecord& copy);

// Applies the entry to `copy`. The short name follows the name and the number of areas is at
// least one, as every edit from the grid leaves them. An area outside the member's areas
// changes nothing but those two.
void ApplyTypedEntry(MemberRecord& copy, const TypedEntry& entry, RandomSource& random);

}  // namespace korvane
