/*
 * Keeps loaded rule tables keyed by name and file stamp, and records one look per rule file within
 * a pass. Nested BeginPass/EndPass calls only count depth, so looks reset at the outermost begin
 * and end, while failures survive until the next pass opens.
 */
#include "calc/rule_cache.h"

namespace korvane {

std::shared_ptr<const RuleTables> RuleCache::Find(const std::string& key,
                                                  const RuleFileStamp& stamp) const {
  auto it = entries_.find(key);
  // A stale stamp misses, so a changed file is read again.
  if (it == entries_.end() || !(it->second.stamp == stamp)) return nullptr;
  ++hits_;
  return it->second.tables;
}

void RuleCache::Store(const std::string& key, const RuleFileStamp& stamp,
                      std::shared_ptr<const RuleTables> tables) {
  entries_[key] = Entry{stamp, std::move(tables)};
}

void RuleCache::BeginPass() {
  if (passDepth_++ == 0) {
    looks_.clear();
    passFailures_.clear();
  }
}

void RuleCache::EndPass() {
  if (passDepth_ > 0 && --passDepth_ == 0) looks_.clear();
}

const RuleCache::Look* RuleCache::LookInPass(const std::string& name) const {
  if (passDepth_ == 0) return nullptr;
  auto it = looks_.find(name);
  return it == looks_.end() ? nullptr : &it->second;
}

void RuleCache::RecordLook(const std::string& name, Look look) {
  if (passDepth_ == 0) return;
  if (look.failed) passFailures_.push_back(look.failure);
  looks_[name] = std::move(look);
}

}  // namespace korvane
