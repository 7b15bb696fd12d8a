#include "catalogue/indexer.h"

#include <sys/stat.h>

#include <algorithm>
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
#include "datafile/member_file.h"
#include "records/gbk_text.h"
#include "records/one_line_text.h"

namespace fs = std::filesystem;

namespace korvane {
namespace {

struct FileStamp {
  std::int64_t size = 0;
  std::int64_t mtimeNs = 0;
};

struct KnownFile {
  FileStamp stamp;
  std::string sha256;
  bool damaged = false;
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

using Change = std::variant<FileEntry, TouchFile, RemoveFile>;

std::optional<FileStamp> StampOf(const std::string& path) {
  struct stat st {};
  if (::stat(path.c_str(), &st) != 0) return std::nullopt;
  return FileStamp{static_cast<std::int64_t>(st.st_size),
                   static_cast<std::int64_t>(st.st_mtim.tv_sec) * 1000000000 + st.st_mtim.tv_nsec};
}

FileEntry ReadFileEntry(const std::string& path, const FileStamp& stamp, std::string sha256,
                        CalcContext& calc) {
  FileEntry entry;
  entry.path = path;
  entry.stamp = stamp;
  entry.sha256 = std::move(sha256);
  auto content = ReadMemberFileContent(path);
  if (!content) {
    entry.damaged = true;
    entry.reason = OneLineText(content.error());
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
    entry.reason = std::to_string(failures.size()) +
                   (failures.size() == 1 ? " rule file" : " rule files") +
                   " missing or damaged: " + OneLineText(failures.front());
    entry.members.clear();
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
Status Commit(Database& db, std::vector<Change>& changes) {
  if (changes.empty()) return {};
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
    if (last) {
      changes.clear();
      return {};
    }
    (void)db.Rollback();
  }
  return last;
}

bool IsProjectFile(const fs::path& p) {
  std::string ext = p.extension().string();
  std::transform(ext.begin(), ext.end(), ext.begin(), [](unsigned char c) { return std::toupper(c); });
  return ext == ".KVRA";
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

  // What is on disk, and which folders were listed completely (only there are entries of
  // vanished files dropped: a folder that is not mounted tonight keeps its catalogue).
  std::set<std::string> onDisk;
  std::vector<std::string> listedFolders;
  std::vector<std::string> singleFiles;
  for (const std::string& rootText : roots) {
    const std::string root = CataloguePath(rootText);
    std::error_code ec;
    const fs::file_status st = fs::status(root, ec);
    if (fs::is_regular_file(st)) {
      onDisk.insert(root);
      singleFiles.push_back(root);
      continue;
    }
    if (!fs::is_directory(st)) {
      summary.problems.push_back(root + ": not a folder");
      continue;
    }
    bool complete = true;
    fs::recursive_directory_iterator it(root, fs::directory_options::skip_permission_denied, ec);
    if (ec) complete = false;
    for (; !ec && it != fs::recursive_directory_iterator(); it.increment(ec)) {
      std::error_code typeError;
      if (it->is_regular_file(typeError) && IsProjectFile(it->path())) {
        onDisk.insert(it->path().lexically_normal().string());
      }
    }
    if (ec) complete = false;
    if (complete) {
      listedFolders.push_back(root);
    } else {
      summary.problems.push_back(root + ": " + (ec ? ec.message() : std::string("not listed completely")));
    }
  }

  // What the catalogue knows under those folders and of those files.
  std::map<std::string, KnownFile> known;
  auto remember = [&](const SqlRows& rows) {
    for (const SqlRow& r : rows) {
      known[AsText(r[0])] = {{AsInt(r[1]), AsInt(r[2])}, AsText(r[3]), AsInt(r[4]) != 0};
    }
  };
  for (const std::string& folder : listedFolders) {
    const SqlValue like[] = {LikePrefix(FolderPrefix(folder))};
    auto rows = db.Run("SELECT path, size, mtime_ns, sha256, damaged FROM catalogue_files"
                       " WHERE path LIKE ? ESCAPE '\\'", like);
    if (!rows) return Error{rows.error()};
    remember(*rows);
  }
  for (const std::string& file : singleFiles) {
    const SqlValue path[] = {file};
    auto rows = db.Run("SELECT path, size, mtime_ns, sha256, damaged FROM catalogue_files WHERE path = ?", path);
    if (!rows) return Error{rows.error()};
    remember(*rows);
  }

  // Files whose size and time are as the catalogue has them are not read; the others are
  // read, digested and evaluated by worker threads while this thread writes what they found.
  struct Job {
    std::string path;
    FileStamp stamp;
    std::optional<KnownFile> known;
  };
  std::vector<Job> jobs;
  std::size_t done = 0;
  for (const std::string& path : onDisk) {
    auto stamp = StampOf(path);
    if (!stamp) continue;  // gone between listing and reading: dropped below with the other vanished files
    auto seen = known.find(path);
    std::optional<KnownFile> before;
    if (seen != known.end()) {
      before = seen->second;
      known.erase(seen);  // what is left in known has vanished
    }
    if (before && !before->damaged && before->stamp.size == stamp->size &&
        before->stamp.mtimeNs == stamp->mtimeNs) {
      ++summary.unchanged;
      ++done;
      continue;
    }
    jobs.push_back({path, *stamp, std::move(before)});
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
                                   auto sha = FileSha256(job.path);
                                   if (sha && job.known && !job.known->damaged && *sha == job.known->sha256) {
                                     return TouchFile{job.path, job.stamp};
                                   }
                                   if (!sha) {
                                     FileEntry entry;
                                     entry.path = job.path;
                                     entry.stamp = job.stamp;
                                     entry.damaged = true;
                                     entry.reason = sha.error();
                                     return entry;
                                   }
                                   return ReadFileEntry(job.path, job.stamp, *sha, contexts[worker]);
                                 });

  std::vector<Change> pending;
  std::size_t pendingFiles = 0, pendingMembers = 0;
  auto flush = [&]() -> Status {
    pendingFiles = pendingMembers = 0;
    return Commit(db, pending);
  };
  for (std::size_t i = 0; i < jobs.size(); ++i) {
    if (options.cancelled && options.cancelled()) {
      summary.cancelled = true;
      break;
    }
    Change change = workers.Take();
    if (auto* entry = std::get_if<FileEntry>(&change)) {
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
      if (onDisk.count(path) && StampOf(path)) continue;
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
  for (const std::string& folder : listedFolders) {
    if (Status s = listDamaged("SELECT path, reason FROM catalogue_files WHERE damaged = 1 AND"
                               " path LIKE ? ESCAPE '\\' ORDER BY path",
                               LikePrefix(FolderPrefix(folder)));
        !s) {
      return Error{s.error()};
    }
  }
  for (const std::string& file : singleFiles) {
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
  return {};
}

}  // namespace korvane
