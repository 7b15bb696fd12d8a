#include "calc/rule_loader.h"

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <chrono>
#include <thread>

#include "calc/rule_cache.h"
#include "calc/rule_file_reader.h"
#include "calc/standards_catalogue.h"

namespace korvane {
namespace {

constexpr int kOpenAttempts = 5;
constexpr int kRetryWaitMs = 50;
// GBK bytes of "统一新版", the name standard 5 gives its non-pumped rules.
constexpr char kUnifiedNameGbk[] = "\xCD\xB3\xD2\xBB\xD0\xC2\xB0\xE6";

bool NamedUnified(int standard, int pumped) { return standard == 5 && pumped == 0; }

void Wait(const CalcContext& ctx, int ms) {
  if (ctx.wait) {
    ctx.wait(ms);
  } else {
    std::this_thread::sleep_for(std::chrono::milliseconds(ms));
  }
}

// Opens the file read-only: the rules are only read, and an installation whose Info folder
// is write-protected must still work. A file that is not there fails at once; a file that
// exists but cannot be opened (briefly locked) gets its five attempts.
int OpenRuleFile(const std::string& path, const CalcContext& ctx) {
  for (int attempt = 1; attempt <= kOpenAttempts; ++attempt) {
    int fd = ::open(path.c_str(), O_RDONLY | O_CLOEXEC);
    if (fd >= 0) {
      struct stat st {};
      if (::fstat(fd, &st) == 0 && S_ISREG(st.st_mode)) return fd;
      ::close(fd);
      return -1;  // a folder or device is never a rule file
    }
    if (errno == ENOENT || errno == ENOTDIR || errno == ENAMETOOLONG) return -1;
    Wait(ctx, kRetryWaitMs);
  }
  return -1;
}

RuleFileStamp StampOf(int fd) {
  struct stat st {};
  ::fstat(fd, &st);
  return RuleFileStamp{static_cast<uint64_t>(st.st_dev), static_cast<uint64_t>(st.st_ino),
                       static_cast<int64_t>(st.st_size), static_cast<int64_t>(st.st_mtim.tv_sec),
                       static_cast<int64_t>(st.st_mtim.tv_nsec)};
}

void NameTables(RuleTables& tables, int standard, int pumped) {
  if (!NamedUnified(standard, pumped)) return;
  tables.name.fill('\0');
  std::copy(std::begin(kUnifiedNameGbk), std::end(kUnifiedNameGbk) - 1, tables.name.begin());
}

std::string WithSlash(const std::string& dir) {
  if (dir.empty() || dir.back() == '/') return dir;
  return dir + "/";
}

}  // namespace

std::string RuleFilePath(const CalcContext& ctx, int standard, int pumped, int surface) {
  return WithSlash(ctx.appDir) + RuleFileName(standard, pumped, surface);
}

std::shared_ptr<const RuleTables> AcquireRules(int standard, uint8_t& pumped, uint8_t surface,
                                               CalcContext& ctx, Status* status) {
  const StandardInfo* info = FindStandard(standard);
  if (info && info->clearsPumped) pumped = 0;
  const std::string path = RuleFilePath(ctx, standard, pumped, surface);
  ctx.strengthLow = info ? info->rangeLow : 10.0;
  ctx.strengthHigh = info ? info->rangeHigh : 60.0;

  const int fd = info ? OpenRuleFile(path, ctx) : -1;
  if (fd < 0) {
    std::string message = "读取规程文件:" + path + "错误。";
    if (ctx.status) ctx.status("\r\n" + message);
    if (status) *status = Error{message};
    return std::make_shared<const RuleTables>();
  }

  std::shared_ptr<const RuleTables> tables;
  const std::string key = NamedUnified(standard, pumped) ? path + "\n统一新版" : path;
  const RuleFileStamp stamp = ctx.cache ? StampOf(fd) : RuleFileStamp{};
  if (ctx.cache) tables = ctx.cache->Find(key, stamp);
  if (!tables) {
    auto fresh = std::make_shared<RuleTables>();
    ReadRuleTables(fd, *fresh);
    NameTables(*fresh, standard, pumped);
    tables = fresh;
    if (ctx.cache) ctx.cache->Store(key, stamp, tables);
  }
  ::close(fd);

  ctx.strengthLow = 10.0;
  ctx.strengthHigh = 60.0;
  if (status) *status = Status::Ok();
  return tables;
}

Status LoadRules(int standard, uint8_t& pumped, uint8_t surface, CalcContext& ctx,
                 RuleTables& tables) {
  Status status;
  auto loaded = AcquireRules(standard, pumped, surface, ctx, &status);
  tables = *loaded;
  return status;
}

}  // namespace korvane
