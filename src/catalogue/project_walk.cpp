#include "catalogue/project_walk.h"

#include <dirent.h>
#include <limits.h>
#include <stdlib.h>
#include <sys/stat.h>

#include <algorithm>
#include <cerrno>
#include <cstring>
#include <memory>

#include "catalogue/indexer.h"
#include "records/utf8_escape.h"

namespace korvane {
namespace {

bool IsProjectFileName(std::string_view name) {
  if (name.size() < 5) return false;
  std::string ext(name.substr(name.size() - 5));
  std::transform(ext.begin(), ext.end(), ext.begin(), [](unsigned char c) { return std::toupper(c); });
  return ext == ".KVRA";
}

std::string RealPath(const std::string& path) {
  std::unique_ptr<char, decltype(&::free)> real(::realpath(path.c_str(), nullptr), ::free);
  return real ? std::string(real.get()) : std::string();
}

bool Inside(const std::string& path, const std::vector<std::string>& folders) {
  for (const std::string& f : folders) {
    if (path == f || (path.size() > f.size() && path.starts_with(f) && (f == "/" || path[f.size()] == '/'))) {
      return true;
    }
  }
  return false;
}

// Two names whose bytes differ only where one is not UTF-8 could have the same catalogue name;
// the second is named rather than taken for the first.
void AddFile(ProjectWalk& out, const std::string& path, const std::string& diskPath) {
  auto [at, added] = out.files.emplace(EscapeInvalidUtf8(path), diskPath);
  if (!added && at->second != diskPath) {
    out.problems.push_back(at->first + ": two files have this catalogue name; only one is indexed");
  }
}

struct CloseDir {
  void operator()(DIR* d) const { ::closedir(d); }
};

class Walker {
 public:
  Walker(ProjectWalk& out, std::vector<std::string> realRoots) : out_(out), realRoots_(std::move(realRoots)) {}

  // Lists folder and the folders under it; false when something under it could not be looked at.
  bool Walk(const std::string& root) {
    bool complete = true;
    std::vector<std::string> pending = {root};
    while (!pending.empty()) {
      const std::string folder = std::move(pending.back());
      pending.pop_back();
      std::unique_ptr<DIR, CloseDir> dir(::opendir(folder.c_str()));
      if (!dir) {
        Keep(folder, std::strerror(errno));
        complete = false;
        continue;
      }
      for (;;) {
        errno = 0;
        const dirent* e = ::readdir(dir.get());
        if (!e) {
          if (errno != 0) {
            Keep(folder, std::strerror(errno));
            complete = false;
          }
          break;
        }
        const std::string_view name = e->d_name;
        if (name == "." || name == "..") continue;
        const std::string path = (folder == "/" ? folder : folder + "/") + std::string(name);
        unsigned char type = e->d_type;
        if (path.size() >= PATH_MAX) {
          // Neither this program nor the window could open it by its name.
          Keep(path, "the path is longer than the system takes (" + std::to_string(path.size()) + " bytes)");
          complete = false;
          continue;
        }
        if (type == DT_UNKNOWN) {
          struct stat st {};
          if (::lstat(path.c_str(), &st) != 0) continue;  // gone meanwhile
          type = S_ISDIR(st.st_mode) ? DT_DIR : S_ISREG(st.st_mode) ? DT_REG : S_ISLNK(st.st_mode) ? DT_LNK : DT_UNKNOWN;
        }
        if (type == DT_DIR) {
          pending.push_back(path);
        } else if (type == DT_REG && IsProjectFileName(name)) {
          AddFile(out_, path, path);
        } else if (type == DT_LNK && IsProjectFileName(name)) {
          const std::string target = RealPath(path);
          // A link to a file inside the folders: that file is found under its own name.
          if (!target.empty() && !Inside(target, realRoots_)) {
            out_.problems.push_back(EscapeInvalidUtf8(path) +
                                    ": a link to a file outside the folders indexed, not followed");
          }
        }
      }
    }
    return complete;
  }

 private:
  void Keep(const std::string& path, const std::string& reason) {
    out_.keep.push_back(EscapeInvalidUtf8(path));
    out_.problems.push_back(EscapeInvalidUtf8(path) + ": " + reason + "; its catalogue entries are kept");
  }

  ProjectWalk& out_;
  std::vector<std::string> realRoots_;
};

}  // namespace

ProjectWalk WalkProjectFolders(std::span<const std::string> roots) {
  ProjectWalk out;
  std::vector<std::string> realRoots;
  for (const std::string& r : roots) {
    std::string real = RealPath(CataloguePath(r));
    if (!real.empty()) realRoots.push_back(std::move(real));
  }
  Walker walker(out, realRoots);
  for (const std::string& rootText : roots) {
    const std::string root = CataloguePath(rootText);
    const std::string key = EscapeInvalidUtf8(root);
    struct stat st {};
    // The folders and files given are taken as given, links or not.
    if (::stat(root.c_str(), &st) != 0) {
      out.problems.push_back(key + ": " + std::strerror(errno));
      continue;
    }
    if (S_ISREG(st.st_mode)) {
      // Read where a link given leads (the window saves through the name it opened).
      const std::string real = RealPath(root);
      AddFile(out, root, real.empty() ? root : real);
      out.singleFiles.push_back(key);
      continue;
    }
    if (!S_ISDIR(st.st_mode)) {
      out.problems.push_back(key + ": not a folder");
      continue;
    }
    walker.Walk(root);
    out.listedFolders.push_back(key);
  }
  return out;
}

}  // namespace korvane
