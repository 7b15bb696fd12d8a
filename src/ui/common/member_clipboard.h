#pragma once
// 复制构件信息 and 粘贴: a member on the clipboard twice, as member records that 粘贴 puts
// back into a document, and as a tab-separated table of its test areas (readings, carbonation,
// strengths, as the readings grid shows them) that a spreadsheet pastes as cells.

#include <QString>
#include <memory>
#include <vector>

#include "records/member_record.h"

class QMimeData;

namespace korvane {

class OpenProject;
struct CalcContext;

// The clipboard format of member records: whole records of 4044 bytes one after the other.
inline constexpr char kMemberMimeType[] = "application/x-korvane-members";

// The test areas of m as text: a header line, then one line per area; cells separated by tabs.
QString AreaTable(const MemberRecord& m, CalcContext& calc);

// Both forms of the members (the table is the first member's).
std::unique_ptr<QMimeData> MemberMimeData(const std::vector<MemberRecord>& members, CalcContext& calc);

// The member records held by data; none when it holds no members or a damaged block. Each
// record gets the loader's clamps: what comes from the clipboard is outside input.
std::vector<MemberRecord> MembersFromMimeData(const QMimeData* data);

// Whether the system clipboard holds members to paste.
bool ClipboardHoldsMembers();

// Copies the current member to the system clipboard; false when there is none.
bool CopyCurrentMember(OpenProject& app);

// Inserts the clipboard's members after the current member (evaluated, the first of them
// made current, ticks kept with their members); false when there is nothing to paste.
bool PasteMembers(OpenProject& app);

}  // namespace korvane
