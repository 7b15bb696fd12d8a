#pragma once
// Members received from a hammer added to the open project instead of a file of their own:
// one change of the document (one undo step under the command that makes it), marked
// modified, nothing written until the user saves.

#include <vector>

#include "document/app_state.h"
#include "document/received_names.h"

namespace korvane {

// The open project is only the blank record form of a new project: one member without a
// reading, nothing changed. Received members take its place rather than follow it.
bool IsUntouchedBlankProject(const Document& doc);

// Names the members as chosen, evaluates them and appends them to the document (after the
// blank form is taken away, see above); the first of them becomes the current member.
// Returns how many were added.
int ReceiveIntoProject(AppState& state, std::vector<MemberRecord> received, const ReceivedNaming& naming);

// "已把N个构件接收到当前项目（尚未保存）。"
std::string ReceivedIntoProjectStatus(int count);

}  // namespace korvane
