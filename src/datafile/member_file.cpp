#include "datafile/member_file.h"

#include <fcntl.h>
#include <sys/mman.h>
#include <sys/stat.h>
#include <unistd.h>

#include <algorithm>
#include <cerrno>
#include <cstdint>
#include <cstring>

#include "records/file_io.h"
#include "records/gbk_text.h"
#include "records/system_error_text.h"

namespace korvane {

void ClampLoadedRecord(MemberRecord& m) {
  if (m.correctionMode < 0 || m.correctionMode > 1) m.correctionMode = 0;
  if (m.standard < 0 || m.standard >= 29) m.standard = kDefaultStandard;
  if (m.areaCount < 1) m.areaCount = 1;
  if (m.areaCount > kMaxAreas) m.areaCount = kMaxAreas;
}

namespace {

// Opened for reading only: a write-protected or archived project can still be shown; saving
// it asks for another name. A missing file and a folder are told apart from other failures.
Result<UniqueFd> OpenForReading(const std::string& path, struct stat& st) {
  // O_NONBLOCK: a FIFO is refused below instead of waiting here for a writer.
  UniqueFd fd(::open(path.c_str(), O_RDONLY | O_NONBLOCK | O_NOCTTY | O_CLOEXEC));
  if (!fd.valid()) {
    if (errno == ENOENT || errno == ENOTDIR) return Error{std::string(kMsgFileMissing) + path};
    return Error{std::string(kMsgOpenFailed) + path};
  }
  if (::fstat(fd.get(), &st) != 0) return Error{std::string(kMsgOpenFailed) + path};
  if (S_ISDIR(st.st_mode)) return Error{std::string(kMsgNotAFile) + path};
  return fd;
}

// A buffer of many megabytes is filled page by page on first touch; larger pages make that
// a few faults instead of thousands. Only a hint: without it the buffer works the same.
void AdviseLargeBuffer(void* data, std::size_t size) {
#ifdef MADV_HUGEPAGE
  constexpr std::uintptr_t kPage = 4096;
  const auto begin = (reinterpret_cast<std::uintptr_t>(data) + kPage - 1) & ~(kPage - 1);
  const auto end = (reinterpret_cast<std::uintptr_t>(data) + size) & ~(kPage - 1);
  if (end > begin) ::madvise(reinterpret_cast<void*>(begin), end - begin, MADV_HUGEPAGE);
#else
  (void)data;
  (void)size;
#endif
}

}  // namespace

Result<MemberFileContent> ReadMemberFileContent(const std::string& path) {
  struct stat st {};
  auto opened = OpenForReading(path, st);
  if (!opened) return Error{opened.error()};
  const UniqueFd& fd = *opened;
  // The fixed message first, then on a line of its own why the file was refused.
  auto bad = [](const std::string& reason) {
    return Error{std::string(kMsgBadFile) + "\n" + reason};
  };
  if (!S_ISREG(st.st_mode)) return bad("不是普通文件");
  const auto length = static_cast<std::uint64_t>(st.st_size);
  const std::string bytes = std::to_string(length) + " 字节";

  char magic[4] = {};
  if (ReadAt(fd.get(), magic, 4, 0) != 4) return bad("文件太短（" + bytes + "），不是构件数据文件");
  if (std::memcmp(magic, kMemberFileMagic, 4) != 0) return bad("文件头标记不符，不是构件数据文件");
  if (length < kMemberFileHeaderSize + 1) return bad("文件太短（" + bytes + "），没有构件记录");
  if ((length - kMemberFileHeaderSize) % sizeof(MemberRecord) != 0) {
    return bad("文件长度（" + bytes + "）与构件记录的长度不符，文件可能不完整");
  }
  const std::uint64_t count = (length - kMemberFileHeaderSize) / sizeof(MemberRecord);
  if (count > kMaxMembersInFile) {
    return bad("文件太大（" + bytes + "），超过 " + std::to_string(kMaxMembersInFile) +
               " 个构件，不是构件数据文件");
  }

  MemberFileContent content;
  ReadAt(fd.get(), &content.staff, sizeof content.staff, kStaffOffset);
  ReadAt(fd.get(), &content.project, sizeof content.project, kProjectOffset);

  // The records go straight from the file into the storage the document keeps: no staging
  // buffer, no copy per record. They are read in pieces that still sit in the cache when
  // they are clamped, so the records are not fetched from memory a second time.
  content.members.resize(static_cast<std::size_t>(count));
  AdviseLargeBuffer(content.members.data(), content.members.size() * sizeof(MemberRecord));
  constexpr std::size_t kPieceRecords = 64;
  bool shortRead = false;
  for (std::size_t first = 0; first < content.members.size(); first += kPieceRecords) {
    const std::size_t n = std::min(kPieceRecords, content.members.size() - first);
    char* piece = reinterpret_cast<char*>(content.members.data() + first);
    const std::size_t want = n * sizeof(MemberRecord);
    // A short read (the file shrank meanwhile) leaves the rest of the records zero.
    const std::size_t got = shortRead ? 0 : ReadAt(fd.get(), piece, want,
                                                   static_cast<off_t>(kMembersOffset + first * sizeof(MemberRecord)));
    if (got < want) {
      std::memset(piece + got, 0, want - got);
      shortRead = true;
    }
    for (std::size_t i = first; i < first + n; ++i) ClampLoadedRecord(content.members[i]);
  }
  return content;
}

Status WriteMemberFile(const std::string& path, const StaffNames& staff, const ProjectInfo& project,
                       std::span<const MemberRecord> members) {
  std::vector<char> header(kMemberFileHeaderSize, 0);
  std::memcpy(header.data(), kMemberFileMagic, 4);
  std::memcpy(header.data() + 4, kMemberFileVersion, 6);
  std::memcpy(header.data() + kStaffOffset, &staff, sizeof staff);
  std::memcpy(header.data() + kProjectOffset, &project, sizeof project);
  std::span<const char> records(reinterpret_cast<const char*>(members.data()),
                                members.size_bytes());
  return ReplaceFile(path, {header, records});
}

Status AppendMembersToFile(const std::string& path, std::span<const MemberRecord> members) {
  UniqueFd fd(::open(path.c_str(), O_RDWR | O_NONBLOCK | O_NOCTTY | O_CLOEXEC));
  if (!fd.valid()) return Error{std::string(kMsgOpenFailed)};
  struct stat st {};
  if (::fstat(fd.get(), &st) != 0 || !S_ISREG(st.st_mode)) {
    return Error{"追加到 " + path + " 失败：" + kNotRegularFileText};
  }
  off_t end = ::lseek(fd.get(), 0, SEEK_END);
  if (end < 0) return Error{std::string(kMsgOpenFailed)};
  if (members.empty()) return Status::Ok();
  if (!WriteAt(fd.get(), members.data(), members.size_bytes(), end) || ::fsync(fd.get()) != 0) {
    int err = errno;
    // Never leave a partial record behind: the file would no longer load.
    if (::ftruncate(fd.get(), end) != 0) {
      return Error{"追加到 " + path + " 失败，文件可能已损坏：" + SystemErrorText(err)};
    }
    return Error{"追加到 " + path + " 失败：" + SystemErrorText(err)};
  }
  return Status::Ok();
}

Result<ProjectInfo> ReadProjectInfoOnly(const std::string& path) {
  struct stat st {};
  auto fd = OpenForReading(path, st);
  if (!fd) return Error{fd.error()};
  ProjectInfo info{};
  ReadAt(fd->get(), &info, sizeof info, kProjectOffset);
  return info;
}

}  // namespace korvane
