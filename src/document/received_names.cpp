#include "document/received_names.h"

#include <cstdio>
#include <map>
#include <string_view>

#include "records/gbk_text.h"
#include "records/member_helpers.h"

namespace korvane {
namespace {

struct SplitName {
  std::string head;  // everything before the trailing digits
  long number = -1;  // -1: no trailing digits
  std::size_t digits = 0;
};

SplitName Split(std::string_view name) {
  std::size_t at = name.size();
  while (at > 0 && name[at - 1] >= '0' && name[at - 1] <= '9') --at;
  SplitName s;
  s.head = std::string(name.substr(0, at));
  // Up to nine digits: more would not be a hammer's number (and would overflow).
  if (at < name.size() && name.size() - at <= 9) {
    s.number = std::stol(std::string(name.substr(at)));
    s.digits = name.size() - at;
  }
  return s;
}

}  // namespace

void NameReceivedMembers(std::span<MemberRecord> received, const MemberList& existing,
                         const ReceivedNaming& naming) {
  // Highest number the project holds for each name head.
  std::map<std::string, long> highest;
  if (naming.renumber) {
    for (int i = 0; i < existing.GetSize(); ++i) {
      SplitName s = Split(FieldText(existing.ElementAt(i).name));
      if (s.number < 0) continue;
      long& h = highest[s.head];
      if (s.number > h) h = s.number;
    }
  }
  for (MemberRecord& m : received) {
    std::string name = naming.prefix + std::string(FieldText(m.name));
    if (naming.renumber) {
      SplitName s = Split(name);
      auto h = highest.find(s.head);
      if (s.number >= 0 && h != highest.end()) {
        char number[24];
        std::snprintf(number, sizeof number, "%0*ld", static_cast<int>(s.digits), s.number + h->second);
        name = s.head + number;
      }
    }
    NameNewMemberGbk(m, TruncateGbk(name, sizeof m.name - 1));
  }
}

}  // namespace korvane
