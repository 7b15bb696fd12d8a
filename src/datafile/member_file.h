#pragma once
// The member data file (.KVRA): a 3000-byte header holding the personnel names and the
// project information, then the member records of 4044 bytes each.

#include <cstdint>
#include <span>
#include <string>
#include <vector>

#include "records/member_list.h"
#include "records/member_record.h"
#include "records/project_info.h"
#include "records/result.h"

namespace korvane {

inline constexpr char kMemberFileMagic[4] = {'M', 'O', 'L', 'B'};
inline constexpr char kMemberFileVersion[6] = "V1.44";
inline constexpr std::size_t kMemberFileHeaderSize = 3000;
inline constexpr std::size_t kStaffOffset = 300;
inline constexpr std::size_t kProjectOffset = 800;
inline constexpr std::size_t kMembersOffset = kMemberFileHeaderSize;
// Far above any real project (the demonstration project goes up to 20000 members) and still
// a file of about 400 MB that memory and the member list can hold; a longer file is
// refused before anything is allocated for it.
inline constexpr std::uint64_t kMaxMembersInFile = 100000;

// The loader's messages, shown exactly so.
inline constexpr std::string_view kMsgOpenFailed = "读取文件错误，请检查是否已在别处打开。";
inline constexpr std::string_view kMsgBadFile = "读取文件错误。";
inline constexpr std::string_view kMsgFileMissing = "读取文件错误，文件不存在：";
inline constexpr std::string_view kMsgNotAFile = "读取文件错误，所选的是文件夹，不是数据文件：";

struct MemberFileContent {
  StaffNames staff{};
  ProjectInfo project{};
  MemberStorage members;
};

// Reads and checks a whole member data file. Each record gets the loader's clamps
// (correctionMode, standard, areaCount) but not the designGrade default, which applies only
// in memory. On failure the error is the message to show (for an open failure the path is
// appended to it).
Result<MemberFileContent> ReadMemberFileContent(const std::string& path);

// The loader's record clamps: out-of-range correctionMode becomes 0, standard 5, and
// areaCount is kept within 1..71 so no per-area loop runs past the record.
void ClampLoadedRecord(MemberRecord& m);

// Writes the whole file to a temporary file beside path and renames it over path only when
// every byte is written and flushed; on failure path is untouched and the reason returned.
Status WriteMemberFile(const std::string& path, const StaffNames& staff, const ProjectInfo& project,
                       std::span<const MemberRecord> members);

// Appends records to the end of an existing member data file (import keeps the file on disk
// in step with the document). All records go in one write; a failed write restores the
// previous length.
Status AppendMembersToFile(const std::string& path, std::span<const MemberRecord> members);

// The 805 bytes of project information at offset 800 of any file (a project to take the
// information from); bytes beyond its end are 0. A missing file or a folder is an error.
Result<ProjectInfo> ReadProjectInfoOnly(const std::string& path);

}  // namespace korvane
