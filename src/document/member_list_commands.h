#pragma once
// Member commands of the member list: import (append a file), save the ticked members,
// delete the selected members, rename a member. They talk to the user through the UI port.

#include <span>
#include <string>
#include <string_view>
#include <vector>

#include "document/app_state.h"
#include "document/document.h"
#include "document/ui_port.h"
#include "records/result.h"

namespace korvane {

inline constexpr std::string_view kMsgNothingTicked = "请选择要保存的构件！";
inline constexpr std::string_view kStatusSameFile = "\r\n=>保存失败，请使用其他文件名！";
inline constexpr std::string_view kStatusFileSaved = "\r\n=>文件保存成功。";
// The delete question naming the members, e.g. 是否确定要删除构件“梁1”？
std::string DeleteQuestion(const MemberList& members, const std::vector<int>& selected);
// A member name holds at most 46 bytes (a Chinese character counts two).
inline constexpr std::size_t kMaxMemberNameBytes = 46;

// 导入文件: asks for a file and appends its members to the document (and to the current
// file on disk). The path, the title and the current member stay.
bool ImportMemberFile(AppState& state, UiPort& ui, const LoadHooks& hooks);

// 另存选中构件: writes the document's header and the ticked members, in list order, to a new
// file. The document, its path and its modified flag are not touched.
bool SaveTickedMembers(AppState& state, UiPort& ui, std::span<const int> ticked);

// 删除构件: after the OK/Cancel question removes the selected members; member 0 becomes
// current. Returns whether anything was removed.
bool DeleteSelectedMembers(AppState& state, UiPort& ui, std::vector<int> selected);

// Renames member index (UTF-8 text). A text longer than 46 GBK bytes, or one that GBK
// cannot hold, is refused and the member keeps its name. The short name is not touched.
Status RenameMember(AppState& state, int index, std::string_view utf8Name);

}  // namespace korvane
