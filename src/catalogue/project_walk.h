#pragma once
// The project files under the folders given to the indexer, and what could not be looked at.
// Symbolic links are not followed: a link to a file inside the folders names a file that is
// found under its own name anyway, and one that leads out of them would put a file of a
// folder closed to others into the catalogue every inspector reads, so it is named and passed
// over. A folder that cannot be read, and a path longer than the system takes, are named; the
// catalogue keeps what it knew under them.

#include <map>
#include <span>
#include <string>
#include <vector>

namespace korvane {

struct ProjectWalk {
  // Catalogue name (valid UTF-8, see EscapeInvalidUtf8) to the path on disk, of each regular
  // .KVRA file found.
  std::map<std::string, std::string> files;
  // Folders listed completely, and single files given: catalogue entries under them that are
  // no longer found are dropped (catalogue names, folders without a trailing '/').
  std::vector<std::string> listedFolders;
  std::vector<std::string> singleFiles;
  // Catalogue names of folders and files that could not be looked at: their entries are kept.
  std::vector<std::string> keep;
  // One line for each of those, and for each link passed over.
  std::vector<std::string> problems;
};

ProjectWalk WalkProjectFolders(std::span<const std::string> roots);

}  // namespace korvane
