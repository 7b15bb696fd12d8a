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

// The tables of every failed load: shared and never changed, so a project whose rule files
// are missing does not allocate and clear a set of tables per member.
std::shared_ptr<const RuleTables> EmptyTables() {
  static const std::shared_ptr<const RuleTables> empty = std::make_shared<const RuleTables>();
  return empty;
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
  const std::string unreadable = "读取规程文件:" + path + "错误。";
  if (!info) return fail(unreadable, true);

  const bool unified = NamedUnified(standard, pumped);
  const std::string namedKey = path + "\n统一新版";
  // The cached tables of the file as stamped, named as this member's standard names them.
  auto cached = [&](const RuleFileStamp& stamp) -> std::shared_ptr<const RuleTables> {
    auto raw = cache->Find(path, stamp);
    if (!raw || !unified) return raw;
    if (auto named = cache->Find(namedKey, stamp)) return named;
    auto named = std::make_shared<RuleTables>(*raw);
    NameTables(*named, standard, pumped);
    cache->Store(namedKey, stamp, named);
    return named;
  };

  // Within a pass the file was looked at already: take what that look found.
  if (cache) {
    if (const RuleCache::Look* look = cache->LookInPass(path)) {
      if (look->failed) return fail(look->failure, false);
      if (auto tables = cached(look->stamp)) return succeed(tables);
    }
  }

  if (cache) cache->CountOpen();
  UniqueFd fd(OpenRuleFile(path, ctx));
  if (!fd.valid()) {
    if (cache) cache->RecordLook(path, {RuleFileStamp{}, true, unreadable});
    return fail(unreadable, true);
  }
  const RuleFileStamp stamp = StampOf(fd.get());
  if (cache) {
    if (auto tables = cached(stamp)) {
      cache->RecordLook(path, {stamp, false, {}});
      return succeed(tables);
    }
  }

  auto fresh = std::make_shared<RuleTables>();
  const RuleFileShape shape = ReadRuleTables(fd.get(), *fresh);
  if (auto fault = FindRuleFileFault(*fresh, shape)) {
    // A damaged file counts as unreadable: its numbers must not reach any lookup.
    const std::string message = "读取规程文件:" + path + "错误：" + *fault + "。";
    if (cache) cache->RecordLook(path, {stamp, true, message});
    return fail(message, true);
  }
  if (cache) {
    cache->Store(path, stamp, fresh);
    cache->RecordLook(path, {stamp, false, {}});
    if (!unified) return succeed(fresh);
    auto named = std::make_shared<RuleTables>(*fresh);
    NameTables(*named, standard, pumped);
    cache->Store(namedKey, stamp, named);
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
