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
#include "records/file_io.h"

namespace korvane {
namespace {

constexpr int kOpenAttempts = 5;
constexpr int kRetryWaitMs = 50;
// GBK bytes of "统一新版", the name standard 5 gives its non-pumped rules.
constexpr char kUnifiedNameGbk[] = "\xCD\xB3\xD2\xBB\xD0\xC2\xB0\xE6";

// Cache key suffix of a file's tables as standard 5 names them when not pumped.
constexpr char kUnifiedKeySuffix[] = "\n统一新版";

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
    // O_NONBLOCK: a FIFO under the name is refused below instead of being waited on.
    int fd = ::open(path.c_str(), O_RDONLY | O_NONBLOCK | O_NOCTTY | O_CLOEXEC);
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

// The tables of every failed load: shared and never changed, so a project whose rule files
// are missing does not allocate and clear a set of tables per member.
std::shared_ptr<const RuleTables> EmptyTables() {
  static const std::shared_ptr<const RuleTables> empty = std::make_shared<const RuleTables>();
  return empty;
}

// The cached tables of the file as stamped, named as this member's standard names them.
std::shared_ptr<const RuleTables> CachedTables(RuleCache& cache, const std::string& path,
                                               const RuleFileStamp& stamp, int standard,
                                               int pumped) {
  auto raw = cache.Find(path, stamp);
  if (!raw || !NamedUnified(standard, pumped)) return raw;
  const std::string namedKey = path + kUnifiedKeySuffix;
  if (auto named = cache.Find(namedKey, stamp)) return named;
  auto named = std::make_shared<RuleTables>(*raw);
  NameTables(*named, standard, pumped);
  cache.Store(namedKey, stamp, named);
  return named;
}

std::string WithSlash(const std::string& dir) {
  if (dir.empty() || dir.back() == '/') return dir;
  return dir + "/";
}

}  // namespace

std::vector<std::string> RuleFileFolders(const CalcContext& ctx) {
  std::vector<std::string> folders;
  const std::string data = WithSlash(ctx.dataDir);
  const std::string app = WithSlash(ctx.appDir);
  if (!data.empty() && data != app) folders.push_back(data);
  folders.push_back(app);
  return folders;
}

std::string FindRuleFile(const CalcContext& ctx, const std::string& name) {
  const std::vector<std::string> folders = RuleFileFolders(ctx);
  for (std::size_t i = 0; i + 1 < folders.size(); ++i) {
    const std::string path = folders[i] + name;
    struct stat st {};
    // Anything there but "no such file" is the user's file: a damaged or unreadable copy is
    // reported rather than silently replaced by the installed one.
    if (::stat(path.c_str(), &st) == 0 || (errno != ENOENT && errno != ENOTDIR)) return path;
  }
  return folders.back() + name;
}

std::string RuleFilePath(const CalcContext& ctx, int standard, int pumped, int surface) {
  return FindRuleFile(ctx, RuleFileName(standard, pumped, surface));
}

std::shared_ptr<const RuleTables> AcquireRules(int standard, uint8_t& pumped, uint8_t surface,
                                               CalcContext& ctx, Status* status) {
  const StandardInfo* info = FindStandard(standard);
  if (info && info->clearsPumped) pumped = 0;
  const std::string name = RuleFileName(standard, pumped, surface);
  ctx.strengthLow = info ? info->rangeLow : 10.0;
  ctx.strengthHigh = info ? info->rangeHigh : 60.0;
  RuleCache* cache = ctx.cache.get();

  auto fail = [&](const std::string& message, bool report) {
    if (report && ctx.status) ctx.status("\r\n" + message);
    if (status) *status = Error{message};
    return EmptyTables();
  };
  auto succeed = [&](std::shared_ptr<const RuleTables> tables) {
    ctx.strengthLow = 10.0;
    ctx.strengthHigh = 60.0;
    if (status) *status = Status::Ok();
    return tables;
  };
  if (!info) return fail("读取规程文件:" + WithSlash(ctx.appDir) + "错误。", true);

  // Within a pass the file was looked at already: take what that look found.
  if (cache) {
    if (const RuleCache::Look* look = cache->LookInPass(name)) {
      if (look->failed) return fail(look->failure, false);
      if (auto tables = CachedTables(*cache, look->path, look->stamp, standard, pumped)) {
        return succeed(tables);
      }
    }
  }

  // The cache keys on the file actually read, so a copy in the data folder and the installed
  // file of the same name never stand in for each other.
  const std::string path = FindRuleFile(ctx, name);
  const std::string unreadable = "读取规程文件:" + path + "错误。";

  if (cache) cache->CountOpen();
  UniqueFd fd(OpenRuleFile(path, ctx));
  if (!fd.valid()) {
    if (cache) cache->RecordLook(name, {path, RuleFileStamp{}, true, unreadable});
    return fail(unreadable, true);
  }
  const RuleFileStamp stamp = StampOf(fd.get());
  if (cache) {
    if (auto tables = CachedTables(*cache, path, stamp, standard, pumped)) {
      cache->RecordLook(name, {path, stamp, false, {}});
      return succeed(tables);
    }
  }

  auto fresh = std::make_shared<RuleTables>();
  const RuleFileShape shape = ReadRuleTables(fd.get(), *fresh);
  if (auto fault = FindRuleFileFault(*fresh, shape)) {
    // A damaged file counts as unreadable: its numbers must not reach any lookup.
    const std::string message = "读取规程文件:" + path + "错误：" + *fault + "。";
    if (cache) cache->RecordLook(name, {path, stamp, true, message});
    return fail(message, true);
  }
  if (cache) {
    cache->Store(path, stamp, fresh);
    cache->RecordLook(name, {path, stamp, false, {}});
    if (!NamedUnified(standard, pumped)) return succeed(fresh);
    auto named = std::make_shared<RuleTables>(*fresh);
    NameTables(*named, standard, pumped);
    cache->Store(path + kUnifiedKeySuffix, stamp, named);
    return succeed(named);
  }
  NameTables(*fresh, standard, pumped);
  return succeed(fresh);
}

Status LoadRules(int standard, uint8_t& pumped, uint8_t surface, CalcContext& ctx,
                 RuleTables& tables) {
  Status status;
  auto loaded = AcquireRules(standard, pumped, surface, ctx, &status);
  tables = *loaded;
  return status;
}

}  // namespace korvane
