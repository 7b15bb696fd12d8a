#pragma once
// Loaded rule files kept between evaluations. The system never writes rule files, so a file
// whose identity, size and modification time are unchanged holds the same tables; any change
// on disk gives a new stamp and the file is read again.

#include <cstdint>
#include <map>
#include <memory>
#include <string>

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
  // Tables stored for key (path and how the loader named them) with this stamp, or null.
  std::shared_ptr<const RuleTables> Find(const std::string& key, const RuleFileStamp& stamp) const;
  void Store(const std::string& key, const RuleFileStamp& stamp,
             std::shared_ptr<const RuleTables> tables);
  std::size_t size() const { return entries_.size(); }
  int hits() const { return hits_; }

 private:
  struct Entry {
    RuleFileStamp stamp;
    std::shared_ptr<const RuleTables> tables;
  };
  std::map<std::string, Entry> entries_;
  mutable int hits_ = 0;
};

}  // namespace korvane
