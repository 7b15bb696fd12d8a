#pragma once
// Brings the catalogue in step with the project files under some folders: new and changed
// files are read and evaluated as the window evaluates a project it opens, files that are
// gone are dropped, files whose size and modification time are unchanged are not read. A
// damaged file is kept as damaged with the reason; a file or folder that cannot be read keeps
// its entries and is named among the problems; neither stops the run.

#include <cstdint>
#include <functional>
#include <span>
#include <string>
#include <vector>

#include "calc/calc_context.h"
#include "catalogue/database.h"

namespace korvane {

struct IndexOptions {
  // Called after each file looked at: files done, files in all.
  std::function<void(std::size_t done, std::size_t total)> progress;
  // Asked between files; what was indexed up to then stays.
  std::function<bool()> cancelled;
  // A transaction is committed after this many files or members, whichever comes first (it
  // holds each file's rows whole either way). Larger ones write faster; while one is written
  // a second indexer waits.
  std::size_t filesPerTransaction = 500;
  std::size_t membersPerTransaction = 50000;
  // From this many members to write (and no fewer than the catalogue holds), the search
  // indexes are dropped for the load and built again after it.
  std::int64_t bulkLoadMembers = 100000;
  // Files read and evaluated ahead of the writing, at most.
  std::size_t readAhead = 64;
};

struct DamagedFile {
  std::string path;
  std::string reason;
};

struct IndexSummary {
  int added = 0;
  int updated = 0;
  int removed = 0;
  int unchanged = 0;
  std::int64_t members = 0;           // members written by this run
  std::vector<DamagedFile> damaged;   // every damaged file under the folders now
  // What could not be looked at or written (its entries kept), links passed over; one line each.
  std::vector<std::string> problems;
  bool cancelled = false;
};

// The catalogue's path of a file: absolute, without "." and ".." parts.
std::string CataloguePath(const std::string& path);

// roots are folders (a .KVRA file given directly is indexed too). Fails only when the
// database fails.
Result<IndexSummary> IndexFolders(Database& db, std::span<const std::string> roots,
                                  CalcContext& calc, const IndexOptions& options = {});

// Re-reads one project file into the catalogue (after the window saved it); a problem with it
// is the error.
Status IndexProjectFile(Database& db, const std::string& path, CalcContext& calc);

}  // namespace korvane
