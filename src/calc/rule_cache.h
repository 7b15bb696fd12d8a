#pragma once
// Loaded rule files kept between evaluations. The system never writes rule files, so a file
// whose identity, size and modification time are unchanged holds the same tables; any change
// on disk gives a new stamp and the file is read again.
//
// A pass (loading a file, evaluating a whole project) looks at each rule file on disk once:
// the first member that needs a file opens it, later members of the pass take what that look
// found, tables or failure, and a missing or damaged file is reported once. Outside a pass
// every load looks at the file, so an edit sees a file changed since the last pass.

#include <cstdint>
#include <map>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "calc/rule_tables.h"

namespace korvane {

struct RuleFileStamp {
  uint64_t device = 0;
  uint64_t inode = 0;
  int64_t size = 0;
  int64_t mtimeSeconds = 0;
  int64_t mtimeNanoseconds = 0;
  friend bool operator==(const RuleFileStamp&, const RuleFileStamp&) = default;
};

class RuleCache {
 public:
  // What the pass's look at a file found: its stamp, or the failure message.
  struct Look {
    std::string path;  // the file the name was found as (user folder or application folder)
    RuleFileStamp stamp;
    bool failed = false;
    std::string failure;
  };

  // Tables stored for key (path and how the loader named them) with this stamp, or null.
  std::shared_ptr<const RuleTables> Find(const std::string& key, const RuleFileStamp& stamp) const;
  void Store(const std::string& key, const RuleFileStamp& stamp,
             std::shared_ptr<const RuleTables> tables);

  void BeginPass();
  void EndPass();
  // The look already taken in this pass at the rule file of this name ("Info/..."), if any.
  const Look* LookInPass(const std::string& name) const;
  void RecordLook(const std::string& name, Look look);
  // Failure messages of this (or the last) pass, each file once, in the order met.
  const std::vector<std::string>& passFailures() const { return passFailures_; }

  std::size_t size() const { return entries_.size(); }
  int hits() const { return hits_; }
  // Rule files opened by loads through this cache: what a pass should keep to one per file.
  int opens() const { return opens_; }
  void CountOpen() { ++opens_; }

 private:
  struct Entry {
    RuleFileStamp stamp;
    std::shared_ptr<const RuleTables> tables;
  };
  std::map<std::string, Entry> entries_;
  std::map<std::string, Look> looks_;
  std::vector<std::string> passFailures_;
  int passDepth_ = 0;
  mutable int hits_ = 0;
  int opens_ = 0;
};

// Opens a pass on the cache for the lifetime of the object (nothing without a cache).
class RulePass {
 public:
  explicit RulePass(const std::shared_ptr<RuleCache>& cache) : cache_(cache) {
    if (cache_) cache_->BeginPass();
  }
  ~RulePass() {
    if (cache_) cache_->EndPass();
  }
  RulePass(const RulePass&) = delete;
  RulePass& operator=(const RulePass&) = delete;

 private:
  std::shared_ptr<RuleCache> cache_;
};

}  // namespace korvane
