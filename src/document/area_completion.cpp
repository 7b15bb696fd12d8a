/*
 * Adds empty test areas so that members reach a target count. CompleteAreas does the work through
 * the member edit path. CompleteAreasCommand first removes duplicate members and any already at
 * the target, asks before touching members other than the current one, and reports the result on
 * the status line.
 */
#include "document/area_completion.h"

#include <algorithm>
#include <cstring>
#include <string>

#include "document/member_edit.h"
#include "records/member_helpers.h"
#include "records/gbk_text.h"

namespace korvane {

void AppendEmptyAreas(MemberRecord& m, int n) {
  if (n <= 0) return;
  // A large n is capped at kMaxAreas before it is added; for example, n = 100 adds at most 71 to
  // the current count.
  SetAreaCount(m, AreaCount(m) + std::min(n, kMaxAreas));
}

int CompleteAreas(AppState& state, int target, const std::vector<int>& members) {
  Document& doc = state.document;
  int completed = 0;
  for (int i : members) {
    // Indexes outside the list are skipped, as are members already at or above the target.
    if (i < 0 || i >= doc.members().GetSize()) continue;
    int missing = target - doc.members().ElementAt(i).areaCount;
    if (missing <= 0) continue;
    // The member is made current before it is edited, so the last member completed remains current
    // afterwards.
    doc.SetCurrent(i, 0);
    EditMember(state, i, [&](MemberRecord& m) { AppendEmptyAreas(m, missing); });
    ++completed;
  }
  return completed;
}

int CompleteAreasCommand(AppState& state, UiPort& ui, int target, std::vector<int> members) {
  const Document& doc = state.document;
  // Sorting and removing duplicates means each member is counted and completed only once, in
  // ascending order.
  std::sort(members.begin(), members.end());
  members.erase(std::unique(members.begin(), members.end()), members.end());
  std::vector<int> shortOnes;
  for (int i : members) {
    if (i >= 0 && i < doc.members().GetSize() && doc.members().ElementAt(i).areaCount < target) {
      shortOnes.push_back(i);
    }
  }
  const std::string count = std::to_string(target);
  if (shortOnes.empty()) {
    ui.ShowStatus("所选构件已有" + count + "个或更多测区，未作改动");
    return 0;
  }
  // No question is asked when the only member to change is the current one.
  const bool onlyCurrent = shortOnes.size() == 1 && shortOnes[0] == doc.currentMember();
  if (!onlyCurrent) {
    std::string question = "将把" + std::to_string(shortOnes.size()) + "个构件（";
    // The question names at most five members; any beyond that are summed up by the trailing 等.
    for (std::size_t k = 0; k < shortOnes.size() && k < 5; ++k) {
      if (k) question += "、";
      question += GbkToUtf8Lossy(FieldText(doc.members().ElementAt(shortOnes[k]).name));
    }
    if (shortOnes.size() > 5) question += "等";
    question += "）补全到" + count + "个测区。是否继续？";
    // Only an explicit Yes continues; the default button is No.
    if (ui.ShowMessage(question, kDefaultCaption, MsgButtons::YesNo, MsgIcon::Question,
                       MsgAnswer::No) != MsgAnswer::Yes) {
      return 0;
    }
  }
  const int completed = CompleteAreas(state, target, shortOnes);
  ui.ShowStatus("已将" + std::to_string(completed) + "个构件补全到" + count + "个测区");
  return completed;
}

}  // namespace korvane
