#pragma once
// The document's ordered list of member records.

#include <vector>

#include "records/member_record.h"

namespace korvane {

class MemberList {
 public:
  int GetSize() const { return static_cast<int>(members_.size()); }
  MemberRecord GetAt(int i) const { return members_.at(i); }
  MemberRecord& ElementAt(int i) { return members_.at(i); }
  const MemberRecord& ElementAt(int i) const { return members_.at(i); }
  void Add(const MemberRecord& record) { members_.push_back(record); }
  void SetAt(int i, const MemberRecord& record) { members_.at(i) = record; }
  void RemoveAt(int i) { members_.erase(members_.begin() + i); }
  void RemoveAll() { members_.clear(); }
  void Reserve(int n) { members_.reserve(n); }
  const MemberRecord* data() const { return members_.data(); }

  auto begin() const { return members_.begin(); }
  auto end() const { return members_.end(); }
  auto begin() { return members_.begin(); }
  auto end() { return members_.end(); }

 private:
  std::vector<MemberRecord> members_;
};

}  // namespace korvane
