#include "catalogue/indexer.h"

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <algorithm>
#include <cerrno>
#include <cstring>
#include <ctime>
#include <filesystem>
#include <map>
#include <mutex>
#include <thread>
#include <optional>
#include <set>
#include <variant>

#include "calc/load_evaluation.h"
#include "calc/rule_cache.h"
#include "catalogue/catalogue_schema.h"
#include "catalogue/file_digest.h"
#include "catalogue/member_entry.h"
#include "catalogue/ordered_workers.h"
#include "catalogue/project_walk.h"
#include "datafile/member_file.h"
#include "records/gbk_text.h"
#include "records/one_line_text.h"
#include "records/utf8_escape.h"

namespace fs = std::filesystem;

namespace korvane {
namespace {

struct FileStamp {
  std::int64_t size = 0;
  std::int64_t mtimeNs = 0;
};

// Larger than any project file the loader takes: refused by its size, never read.
constexpr std::int64_t kLargestProjectFile =
    static_cast<std::int64_t>(kMemberFileHeaderSize + kMaxMembersInFile * sizeof(MemberRecord));

struct KnownFile {
  FileStamp stamp;
  std::string sha256;
  bool damaged = false;
  // A damaged file is remembered by its size and time like any other, except where its rules
  // were missing (no digest kept): that is the setup's fault, and evaluated again next time.
  bool readAgain() const { return damaged && sha256.empty() && stamp.size <= kLargestProjectFile; }
};

// Everything written for one file.
struct FileEntry {
  std::string path;
  FileStamp stamp;
  std::string sha256;
  bool damaged = false;
  std::string reason;
  ProjectInfo project{};
  std::vector<MemberEntry> members;
};

struct TouchFile {  // same bytes, new size or time
  std::string path;
  FileStamp stamp;
};

struct RemoveFile {
  std::string path;
};

// A file that could not be read: its entry stays as it is, and the run names it.
struct KeepFile {
  std::string path;
  std::string reason;
};

using Change = std::variant<FileEntry, TouchFile, RemoveFile, KeepFile>;

FileStamp StampOf(const struct stat& st) {
  return FileStamp{static_cast<std::int64_t>(st.st_size),
                   static_cast<std::int64_t>(st.st_mtim.tv_sec) * 1000000000 + st.st_mtim.tv_nsec};
}

std::optional<FileStamp> StampOf(const std::string& path) {
  struct stat st {};
  if (::lstat(path.c_str(), &st) != 0 || !S_ISREG(st.st_mode)) return std::nullopt;
  return StampOf(st);
}

bool SameVersion(const struct stat& a, const struct stat& b) {
  return a.st_dev == b.st_dev && a.st_ino == b.st_ino && a.st_size == b.st_size &&
         a.st_mtim.tv_sec == b.st_mtim.tv_sec && a.st_mtim.tv_nsec == b.st_mtim.tv_nsec &&
         a.st_ctim.tv_sec == b.st_ctim.tv_sec && a.st_ctim.tv_nsec == b.st_ctim.tv_nsec;
}

// Opened as a regular file only: a link put in its place is not followed, a FIFO does not wait.
int OpenProjectFile(const std::string& path, struct stat& st, std::string& reason) {
  const int fd = ::open(path.c_str(), O_RDONLY | O_NOFOLLOW | O_NONBLOCK | O_NOCTTY | O_CLOEXEC);
  if (fd < 0) {
    reason = errno == ELOOP ? "a link now, not followed" : std::strerror(errno);
    return -1;
  }
  if (::fstat(fd, &st) != 0 || !S_ISREG(st.st_mode)) {
    reason = "not a regular file";
    ::close(fd);
    return -1;
  }
  return fd;
}

FileEntry EvaluateFileEntry(const std::string& path, const std::string& diskPath, const FileStamp& stamp,
                            std::string sha256, CalcContext& calc);

// Digests and reads one file. The digest is made through one open file, and the members read
// after it must come from that same file unchanged (same file, size and times before and after
// the read; a save replaces the file): otherwise the file is taken again, so the digest kept
// always belongs to the members kept.
Change ReadChange(const std::string& path, const std::string& diskPath, const std::optional<KnownFile>& known,
                  CalcContext& calc) {
  std::string reason;
  for (int attempt = 0; attempt < 3; ++attempt) {
    struct stat before {};
    const int fd = OpenProjectFile(diskPath, before, reason);
    if (fd < 0) return KeepFile{path, reason};
    const FileStamp stamp = StampOf(before);
    if (stamp.size > kLargestProjectFile) {
      // Refused by its size alone: the loader says so without reading it.
      ::close(fd);
      return EvaluateFileEntry(path, diskPath, stamp, "", calc);
    }
    auto sha = FileSha256(fd);
    ::close(fd);
    if (!sha) return KeepFile{path, EscapeInvalidUtf8(sha.error())};
    if (known && !known->damaged && *sha == known->sha256) return TouchFile{path, stamp};
    FileEntry entry = EvaluateFileEntry(path, diskPath, stamp, *sha, calc);
    struct stat after {};
    if (::lstat(diskPath.c_str(), &after) == 0 && SameVersion(before, after)) return entry;
    reason = "changed while it was read";
  }
  return KeepFile{path, reason};
}

FileEntry EvaluateFileEntry(const std::string& path, const std::string& diskPath, const FileStamp& stamp,
                            std::string sha256, CalcContext& calc) {
  FileEntry entry;
  entry.path = path;
  entry.stamp = stamp;
  entry.sha256 = std::move(sha256);
  auto content = ReadMemberFileContent(diskPath);
  if (!content) {
    entry.damaged = true;
    entry.reason = EscapeInvalidUtf8(OneLineText(content.error()));
    return entry;
  }
  entry.project = content->project;
  if (!calc.cache) calc.cache = std::make_shared<RuleCache>();
  auto evaluate = EvaluateOnLoad(calc);
  {
    RulePass pass(calc.cache);
    entry.members.reserve(content->members.size());
    int index = 0;
    for (MemberRecord& m : content->members) {
      // As opening the file in the window does: a member without a grade is taken as C25.
      if (FieldText(m.designGrade).empty()) SetFieldGbk(m.designGrade, "C25");
      evaluate(m);
      entry.members.push_back(DescribeMember(m, index++, calc.strengthLow, calc.strengthHigh));
    }
  }
  const auto& failures = calc.cache->passFailures();
  if (!failures.empty()) {
    // Results computed without their rules would be zeros: listed, not indexed.
    entry.damaged = true;
    entry.reason = EscapeInvalidUtf8(std::to_string(failures.size()) +
                                     (failures.size() == 1 ? " rule file" : " rule files") +
                                     " missing or damaged: " + OneLineText(failures.front()));
    entry.members.clear();
    entry.sha256.clear();  // evaluated again next time
  }
  return entry;
}

SqlValue Optional(const std::optional<std::string>& v) { return v ? SqlValue(*v) : SqlValue(nullptr); }
SqlValue Optional(const std::optional<double>& v) { return v ? SqlValue(*v) : SqlValue(nullptr); }
SqlValue Optional(const std::optional<bool>& v) {
  return v ? SqlValue(static_cast<std::int64_t>(*v ? 1 : 0)) : SqlValue(nullptr);
}

std::string ProjectText(const char* field, std::size_t width) {
  return GbkToUtf8Lossy(std::string_view(field, strnlen(field, width)));
}
#define PROJECT_TEXT(entry, f) ProjectText((entry).project.f, sizeof((entry).project.f))

constexpr const char* kMemberColumns[] = {
    "path", "member_index", "name", "kind", "floor", "grade", "standard", "cast_date", "test_date",
    "area_count", "mean_strength", "std_dev", "min_strength", "estimated", "meets_grade"};
// Member rows gathered across files before they are added in one go.
constexpr std::size_t kRowsPerInsert = 5000;

Status Check(const Result<SqlRows>& r) { return r ? Status() : Status(Error{r.error()}); }

// The file's row, and its members' rows added to rows (written by InsertMembers after the old
// ones are gone).
Status WriteEntry(Database& db, const FileEntry& e, std::vector<SqlValue>& rows) {
  const std::string name = PROJECT_TEXT(e, projectName);
  const SqlValue file[] = {
      e.path, e.stamp.size, e.stamp.mtimeNs, e.sha256, static_cast<std::int64_t>(e.damaged ? 1 : 0),
      e.reason, PROJECT_TEXT(e, projectName), PROJECT_TEXT(e, projectAddress),
      PROJECT_TEXT(e, reportNo), PROJECT_TEXT(e, client), PROJECT_TEXT(e, contractor),
      PROJECT_TEXT(e, testingBody),
      Optional(IsoDate(std::string_view(e.project.commissionDate,
                                        strnlen(e.project.commissionDate, sizeof e.project.commissionDate)))),
      static_cast<std::int64_t>(e.members.size()), static_cast<std::int64_t>(std::time(nullptr))};
  // The file's row first: on a server it locks the file, so a second indexer at the same
  // file waits here until this one's rows are committed, then replaces them whole.
  Status s = Check(db.Run(
      "INSERT INTO catalogue_files (path, size, mtime_ns, sha256, damaged, reason, project_name,"
      " project_address, report_no, client, contractor, testing_body, commission_date,"
      " member_count, indexed_at) VALUES (?,?,?,?,?,?,?,?,?,?,?,?,?,?,?)"
      " ON CONFLICT (path) DO UPDATE SET size = excluded.size, mtime_ns = excluded.mtime_ns,"
      " sha256 = excluded.sha256, damaged = excluded.damaged, reason = excluded.reason,"
      " project_name = excluded.project_name, project_address = excluded.project_address,"
      " report_no = excluded.report_no, client = excluded.client,"
      " contractor = excluded.contractor, testing_body = excluded.testing_body,"
      " commission_date = excluded.commission_date, member_count = excluded.member_count,"
      " indexed_at = excluded.indexed_at",
      file));
  if (!s) return s;
  const SqlValue path[] = {e.path};
  if (s = Check(db.Run("DELETE FROM catalogue_members WHERE path = ?", path)); !s) return s;
  for (const MemberEntry& m : e.members) {
    rows.emplace_back(e.path);
    rows.emplace_back(static_cast<std::int64_t>(m.index));
    rows.emplace_back(m.name);
    rows.emplace_back(static_cast<std::int64_t>(m.kind));
    rows.emplace_back(static_cast<std::int64_t>(m.floor));
    rows.emplace_back(m.grade);
    rows.emplace_back(static_cast<std::int64_t>(m.standard));
    rows.push_back(Optional(m.castDate));
    rows.push_back(Optional(m.testDate));
    rows.emplace_back(static_cast<std::int64_t>(m.areaCount));
    rows.push_back(Optional(m.meanStrength));
    rows.push_back(Optional(m.stdDev));
    rows.emplace_back(m.minStrength);
    rows.push_back(Optional(m.estimated));
    rows.push_back(Optional(m.meetsGrade));
  }
  return {};
}

Status InsertMembers(Database& db, std::vector<SqlValue>& rows) {
  Status s = db.InsertRows("catalogue_members", kMemberColumns, rows);
  rows.clear();
  return s;
}

Status Apply(Database& db, const Change& change, std::vector<SqlValue>& rows) {
  if (auto* e = std::get_if<FileEntry>(&change)) return WriteEntry(db, *e, rows);
  if (std::holds_alternative<KeepFile>(change)) return {};
  if (auto* t = std::get_if<TouchFile>(&change)) {
    const SqlValue v[] = {t->stamp.size, t->stamp.mtimeNs, t->path};
    return Check(db.Run("UPDATE catalogue_files SET size = ?, mtime_ns = ? WHERE path = ?", v));
  }
  const SqlValue path[] = {std::get<RemoveFile>(change).path};
  if (Status s = Check(db.Run("DELETE FROM catalogue_members WHERE path = ?", path)); !s) return s;
  return Check(db.Run("DELETE FROM catalogue_files WHERE path = ?", path));
}

// Writes the changes in one transaction; a transaction that fails (a deadlock with another
// indexer, a dropped connection that recovers) is tried again.
Status CommitTogether(Database& db, std::span<const Change> changes) {
  Status last;
  for (int attempt = 0; attempt < 3; ++attempt) {
    last = db.Begin();
    if (!last) continue;
    std::vector<SqlValue> rows;
    for (const Change& c : changes) {
      last = Apply(db, c, rows);
      if (last && rows.size() >= kRowsPerInsert * std::size(kMemberColumns)) last = InsertMembers(db, rows);
      if (!last) break;
    }
    if (last) last = InsertMembers(db, rows);
    if (last) last = db.Commit();
    if (last) return {};
    (void)db.Rollback();
  }
  return last;
}

// As above; when that fails, file by file, so that one entry the database refuses is named
// and the others are written. Failures one after another are the database's own: the run stops.
Status Commit(Database& db, std::vector<Change>& changes, std::vector<std::string>& problems) {
  if (changes.empty()) return {};
  Status together = CommitTogether(db, changes);
  if (together || changes.size() == 1) {
    if (!together) {
      problems.push_back(std::visit([](const auto& c) { return c.path; }, changes.front()) +
                         ": not written to the catalogue: " + together.error());
    }
    changes.clear();
    return {};
  }
  int failedInARow = 0;
  for (const Change& c : changes) {
    Status s = CommitTogether(db, std::span<const Change>(&c, 1));
    if (s) {
      failedInARow = 0;
      continue;
    }
    if (++failedInARow >= 3) return s;
    problems.push_back(std::visit([](const auto& x) { return x.path; }, c) +
                       ": not written to the catalogue: " + s.error());
  }
  changes.clear();
  return {};
}

std::string FolderPrefix(const std::string& folder) {
  return folder.ends_with('/') ? folder : folder + "/";
}

}  // namespace

std::string CataloguePath(const std::string& path) {
  std::error_code ec;
  fs::path p = fs::absolute(fs::path(path), ec);
  if (ec) p = fs::path(path);
  std::string s = p.lexically_normal().string();
  while (s.size() > 1 && s.ends_with('/')) s.pop_back();
  return s;
}

Result<IndexSummary> IndexFolders(Database& db, std::span<const std::string> roots,
                                  CalcContext& calc, const IndexOptions& options) {
  if (Status s = EnsureCatalogueSchema(db); !s) return Error{s.error()};
  IndexSummary summary;

  // What is on disk, and where the catalogue's entries of vanished files are dropped: in the
  // folders listed, but not under what could not be looked at (a folder that is not mounted
  // tonight, or not readable to this user, keeps its catalogue).
  ProjectWalk walk = WalkProjectFolders(roots);
  summary.problems = std::move(walk.problems);
  const std::map<std::string, std::string>& onDisk = walk.files;
  auto kept = [&walk](const std::string& path) {
    return std::any_of(walk.keep.begin(), walk.keep.end(), [&path](const std::string& k) {
      return path == k || (path.size() > k.size() && path.starts_with(k) && path[k.size()] == '/');
    });
  };

  // What the catalogue knows under those folders and of those files.
  std::map<std::string, KnownFile> known;
  auto remember = [&](const SqlRows& rows) {
    for (const SqlRow& r : rows) {
      known[AsText(r[0])] = {{AsInt(r[1]), AsInt(r[2])}, AsText(r[3]), AsInt(r[4]) != 0};
    }
  };
  for (const std::string& folder : walk.listedFolders) {
    const SqlValue like[] = {LikePrefix(FolderPrefix(folder))};
    auto rows = db.Run("SELECT path, size, mtime_ns, sha256, damaged FROM catalogue_files"
                       " WHERE path LIKE ? ESCAPE '\\'", like);
    if (!rows) return Error{rows.error()};
    remember(*rows);
  }
  for (const std::string& file : walk.singleFiles) {
    const SqlValue path[] = {file};
    auto rows = db.Run("SELECT path, size, mtime_ns, sha256, damaged FROM catalogue_files WHERE path = ?", path);
    if (!rows) return Error{rows.error()};
    remember(*rows);
  }

  // Files whose size and time are as the catalogue has them are not read (only opened, so that
  // one this user can no longer read is named); the others are read, digested and evaluated by
  // worker threads while this thread writes what they found.
  struct Job {
    std::string path;      // in the catalogue
    std::string diskPath;  // to open
    FileStamp stamp;
    std::optional<KnownFile> known;
  };
  std::vector<Job> jobs;
  std::size_t done = 0;
  for (const auto& [path, diskPath] : onDisk) {
    auto stamp = StampOf(diskPath);
    if (!stamp) continue;  // gone between listing and reading: dropped below with the other vanished files
    auto seen = known.find(path);
    std::optional<KnownFile> before;
    if (seen != known.end()) {
      before = seen->second;
      known.erase(seen);  // what is left in known has vanished
    }
    if (before && !before->readAgain() && before->stamp.size == stamp->size &&
        before->stamp.mtimeNs == stamp->mtimeNs) {
      struct stat st {};
      std::string reason;
      const int fd = OpenProjectFile(diskPath, st, reason);
      if (fd < 0) {
        summary.problems.push_back(path + ": " + reason + "; its catalogue entry is kept");
      } else {
        ::close(fd);
        ++summary.unchanged;
      }
      ++done;
      continue;
    }
    jobs.push_back({path, diskPath, *stamp, std::move(before)});
  }
  if (options.progress && done > 0) options.progress(done, onDisk.size());

  // A large load goes in without the search indexes, which are then built once.
  std::int64_t expectedMembers = 0;
  for (const Job& job : jobs) {
    if (job.stamp.size > static_cast<std::int64_t>(kMemberFileHeaderSize)) {
      expectedMembers += (job.stamp.size - static_cast<std::int64_t>(kMemberFileHeaderSize)) /
                         static_cast<std::int64_t>(sizeof(MemberRecord));
    }
  }
  bool withoutIndexes = false;
  if (expectedMembers >= options.bulkLoadMembers) {
    auto rows = db.Run("SELECT COUNT(*) FROM catalogue_members");
    if (!rows) return Error{rows.error()};
    if (!rows->empty() && expectedMembers >= AsInt((*rows)[0][0])) {
      if (Status s = DropMemberIndexes(db); !s) return Error{s.error()};
      withoutIndexes = true;
    }
  }
  struct IndexesBack {
    Database& db;
    bool& dropped;
    ~IndexesBack() {
      if (dropped) (void)CreateMemberIndexes(db);
    }
  } indexesBack{db, withoutIndexes};

  // Each worker evaluates with its own rule cache and range; status texts are passed on one
  // at a time.
  std::mutex statusMutex;
  std::vector<CalcContext> contexts;
  const std::size_t threads = std::clamp<std::size_t>(std::thread::hardware_concurrency(), 1, 8);
  for (std::size_t w = 0; w < threads; ++w) {
    CalcContext c = calc;
    c.cache = std::make_shared<RuleCache>();
    if (calc.status) {
      c.status = [&statusMutex, &calc](std::string_view text) {
        std::lock_guard lock(statusMutex);
        calc.status(text);
      };
    }
    contexts.push_back(std::move(c));
  }
  OrderedWorkers<Change> workers(jobs.size(), threads, options.readAhead,
                                 [&](std::size_t worker, std::size_t i) -> Change {
                                   const Job& job = jobs[i];
                                   return ReadChange(job.path, job.diskPath, job.known, contexts[worker]);
                                 });

  std::vector<Change> pending;
  std::size_t pendingFiles = 0, pendingMembers = 0;
  auto flush = [&]() -> Status {
    pendingFiles = pendingMembers = 0;
    return Commit(db, pending, summary.problems);
  };
  for (std::size_t i = 0; i < jobs.size(); ++i) {
    if (options.cancelled && options.cancelled()) {
      summary.cancelled = true;
      break;
    }
    Change change = workers.Take();
    if (auto* keep = std::get_if<KeepFile>(&change)) {
      summary.problems.push_back(keep->path + ": " + keep->reason + "; its catalogue entry is kept");
    } else if (auto* entry = std::get_if<FileEntry>(&change)) {
      if (!entry->damaged) {
        ++(jobs[i].known ? summary.updated : summary.added);
        summary.members += static_cast<std::int64_t>(entry->members.size());
      }
      pendingMembers += entry->members.size();
    } else {
      ++summary.unchanged;
    }
    pending.push_back(std::move(change));
    ++pendingFiles;
    if (pendingFiles >= options.filesPerTransaction || pendingMembers >= options.membersPerTransaction) {
      if (Status s = flush(); !s) return Error{s.error()};
    }
    if (options.progress) options.progress(++done, onDisk.size());
  }
  workers.Stop();
  if (!summary.cancelled) {
    for (const auto& [path, file] : known) {
      if (kept(path)) continue;
      if (auto it = onDisk.find(path); it != onDisk.end() && StampOf(it->second)) continue;
      pending.emplace_back(RemoveFile{path});
      ++summary.removed;
    }
  }
  if (Status s = flush(); !s) return Error{s.error()};
  if (withoutIndexes) {
    withoutIndexes = false;
    if (Status s = CreateMemberIndexes(db); !s) return Error{s.error()};
  }

  // Damaged files under the folders, whether found now or before.
  auto listDamaged = [&](const std::string& sql, const SqlValue& key) -> Status {
    const SqlValue v[] = {key};
    auto rows = db.Run(sql, v);
    if (!rows) return Error{rows.error()};
    for (const SqlRow& r : *rows) summary.damaged.push_back({AsText(r[0]), AsText(r[1])});
    return {};
  };
  for (const std::string& folder : walk.listedFolders) {
    if (Status s = listDamaged("SELECT path, reason FROM catalogue_files WHERE damaged = 1 AND"
                               " path LIKE ? ESCAPE '\\' ORDER BY path",
                               LikePrefix(FolderPrefix(folder)));
        !s) {
      return Error{s.error()};
    }
  }
  for (const std::string& file : walk.singleFiles) {
    if (Status s = listDamaged("SELECT path, reason FROM catalogue_files WHERE damaged = 1 AND path = ?", file); !s) {
      return Error{s.error()};
    }
  }
  std::sort(summary.damaged.begin(), summary.damaged.end(),
            [](const DamagedFile& a, const DamagedFile& b) { return a.path < b.path; });
  summary.damaged.erase(std::unique(summary.damaged.begin(), summary.damaged.end(),
                                    [](const DamagedFile& a, const DamagedFile& b) { return a.path == b.path; }),
                        summary.damaged.end());
  return summary;
}

Status IndexProjectFile(Database& db, const std::string& path, CalcContext& calc) {
  const std::string roots[] = {path};
  auto summary = IndexFolders(db, roots, calc);
  if (!summary) return Error{summary.error()};
  // The file could not be read or written: said, though the save itself went well.
  if (!summary->problems.empty()) return Error{summary->problems.front()};
  return {};
}

}  // namespace korvane
