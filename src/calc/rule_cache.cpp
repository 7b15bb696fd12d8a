#include "calc/rule_cache.h"

namespace korvane {

std::shared_ptr<const RuleTables> RuleCache::Find(const std::string& key,
                                                  const RuleFileStamp& stamp) const {
  auto it = entries_.find(key);
  if (it == entries_.end() || !(it->second.stamp == stamp)) return nullptr;
  ++hits_;
  return it->second.tables;
}

void RuleCache::Store(const std::string& key, const RuleFileStamp& stamp,
                      std::shared_ptr<const RuleTables> tables) {
  entries_[key] = Entry{stamp, std::move(tables)};
}

}  // namespace korvane
