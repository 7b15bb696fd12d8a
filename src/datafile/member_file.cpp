#include "datafile/member_file.h"

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <cstring>

#include "records/gbk_text.h"

namespace korvane {
namespace {

// Owns a file descriptor.
class Fd {
 public:
  explicit Fd(int fd = -1) : fd_(fd) {}
  ~Fd() { Close(); }
  Fd(const Fd&) = delete;
  Fd& operator=(const Fd&) = delete;
  int get() const { return fd_; }
  bool valid() const { return fd_ >= 0; }
  int Close() {
    int rc = 0;
    if (fd_ >= 0) rc = ::close(fd_);
    fd_ = -1;
    return rc;
  }

 private:
  int fd_;
};

// Reads up to size bytes at offset; returns the number read (short at end of file).
std::size_t ReadAt(int fd, void* data, std::size_t size, off_t offset) {
  std::size_t done = 0;
  auto* p = static_cast<char*>(data);
  while (done < size) {
    ssize_t n = ::pread(fd, p + done, size - done, offset + static_cast<off_t>(done));
    if (n < 0 && errno == EINTR) continue;
    if (n <= 0) break;
    done += static_cast<std::size_t>(n);
  }
  return done;
}

bool WriteAll(int fd, const void* data, std::size_t size) {
  const auto* p = static_cast<const char*>(data);
  while (size > 0) {
    ssize_t n = ::write(fd, p, size);
    if (n < 0 && errno == EINTR) continue;
    if (n <= 0) return false;
    p += n;
    size -= static_cast<std::size_t>(n);
  }
  return true;
}

std::string SystemReason(int err) { return std::strerror(err); }

std::string DirectoryOf(const std::string& path) {
  auto slash = path.find_last_of('/');
  if (slash == std::string::npos) return ".";
  if (slash == 0) return "/";
  return path.substr(0, slash);
}

}  // namespace

void ClampLoadedRecord(MemberRecord& m) {
  if (m.correctionMode < 0 || m.correctionMode > 1) m.correctionMode = 0;
  if (m.standard < 0 || m.standard >= 29) m.standard = kDefaultStandard;
  if (m.areaCount < 1) m.areaCount = 1;
  if (m.areaCount > kMaxAreas) m.areaCount = kMaxAreas;
}

Result<MemberFileContent> ReadMemberFileContent(const std::string& path) {
  // Opened for reading and writing, as the loader always has: a file held elsewhere or
  // write-protected is refused before anything changes.
  Fd fd(::open(path.c_str(), O_RDWR | O_CLOEXEC));
  if (!fd.valid()) return Error{std::string(kMsgOpenFailed) + path};
  struct stat st {};
  if (::fstat(fd.get(), &st) != 0 || !S_ISREG(st.st_mode)) return Error{std::string(kMsgBadFile)};

  char magic[4] = {};
  if (ReadAt(fd.get(), magic, 4, 0) != 4 || std::memcmp(magic, kMemberFileMagic, 4) != 0) {
    return Error{std::string(kMsgBadFile)};
  }
  const auto length = static_cast<std::uint64_t>(st.st_size);
  if (length < kMemberFileHeaderSize + 1 ||
      (length - kMemberFileHeaderSize) % sizeof(MemberRecord) != 0) {
    return Error{std::string(kMsgBadFile)};
  }
  const std::uint64_t count = (length - kMemberFileHeaderSize) / sizeof(MemberRecord);

  MemberFileContent content;
  ReadAt(fd.get(), &content.staff, sizeof content.staff, kStaffOffset);
  ReadAt(fd.get(), &content.project, sizeof content.project, kProjectOffset);
  content.members.reserve(static_cast<std::size_t>(count));

  // Read in blocks of records: large projects load without one read per record.
  constexpr std::size_t kBlock = 256;
  std::vector<MemberRecord> block(kBlock);
  for (std::uint64_t first = 0; first < count; first += kBlock) {
    std::size_t n = static_cast<std::size_t>(std::min<std::uint64_t>(kBlock, count - first));
    std::memset(block.data(), 0, n * sizeof(MemberRecord));
    // A short read (the file shrank meanwhile) leaves the rest of the records zero.
    ReadAt(fd.get(), block.data(), n * sizeof(MemberRecord),
           static_cast<off_t>(kMembersOffset + first * sizeof(MemberRecord)));
    for (std::size_t i = 0; i < n; ++i) {
      ClampLoadedRecord(block[i]);
      content.members.push_back(block[i]);
    }
  }
  return content;
}

Status WriteMemberFile(const std::string& path, const StaffNames& staff, const ProjectInfo& project,
                       std::span<const MemberRecord> members) {
  std::string tmpl = path + ".XXXXXX";
  Fd fd(::mkstemp(tmpl.data()));
  if (!fd.valid()) {
    return Error{"无法在 " + DirectoryOf(path) + " 中创建文件：" + SystemReason(errno)};
  }
  const std::string tmpPath = tmpl;
  auto fail = [&](int err) -> Status {
    fd.Close();
    ::unlink(tmpPath.c_str());
    return Error{"写入 " + path + " 失败：" + SystemReason(err)};
  };

  // Keep the permissions of the file being replaced; a new file gets the usual ones.
  struct stat old {};
  mode_t mode;
  if (::stat(path.c_str(), &old) == 0) {
    mode = old.st_mode & 07777;
  } else {
    mode_t mask = ::umask(0);
    ::umask(mask);
    mode = 0666 & ~mask;
  }
  if (::fchmod(fd.get(), mode) != 0) return fail(errno);

  std::vector<char> header(kMemberFileHeaderSize, 0);
  std::memcpy(header.data(), kMemberFileMagic, 4);
  std::memcpy(header.data() + 4, kMemberFileVersion, 6);
  std::memcpy(header.data() + kStaffOffset, &staff, sizeof staff);
  std::memcpy(header.data() + kProjectOffset, &project, sizeof project);
  if (!WriteAll(fd.get(), header.data(), header.size())) return fail(errno);
  if (!members.empty() && !WriteAll(fd.get(), members.data(), members.size_bytes())) {
    return fail(errno);
  }
  if (::fsync(fd.get()) != 0) return fail(errno);
  if (fd.Close() != 0) return fail(errno);
  if (::rename(tmpPath.c_str(), path.c_str()) != 0) {
    int err = errno;
    ::unlink(tmpPath.c_str());
    return Error{"无法保存到 " + path + "：" + SystemReason(err)};
  }
  // Make the rename itself durable.
  Fd dir(::open(DirectoryOf(path).c_str(), O_RDONLY | O_DIRECTORY | O_CLOEXEC));
  if (dir.valid()) ::fsync(dir.get());
  return Status::Ok();
}

Status AppendMembersToFile(const std::string& path, std::span<const MemberRecord> members) {
  Fd fd(::open(path.c_str(), O_RDWR | O_CLOEXEC));
  if (!fd.valid()) return Error{std::string(kMsgOpenFailed)};
  off_t end = ::lseek(fd.get(), 0, SEEK_END);
  if (end < 0) return Error{std::string(kMsgOpenFailed)};
  if (members.empty()) return Status::Ok();
  if (!WriteAll(fd.get(), members.data(), members.size_bytes()) || ::fsync(fd.get()) != 0) {
    int err = errno;
    // Never leave a partial record behind: the file would no longer load.
    if (::ftruncate(fd.get(), end) != 0) {
      return Error{"追加到 " + path + " 失败，文件可能已损坏：" + SystemReason(err)};
    }
    return Error{"追加到 " + path + " 失败：" + SystemReason(err)};
  }
  return Status::Ok();
}

Result<ProjectInfo> ReadProjectInfoOnly(const std::string& path) {
  Fd fd(::open(path.c_str(), O_RDONLY | O_CLOEXEC));
  if (!fd.valid()) return Error{std::string(kMsgOpenFailed) + path};
  ProjectInfo info{};
  ReadAt(fd.get(), &info, sizeof info, kProjectOffset);
  return info;
}

}  // namespace korvane
