#pragma once
// The document's ordered list of member records.

#include <memory>
#include <new>
#include <span>
#include <type_traits>
#include <utility>
#include <vector>

#include "records/member_record.h"

namespace korvane {

// An allocator whose value-less construct leaves a trivial record as it is: a vector resized
// for a whole file gets its bytes from the read that follows, not from clearing them first.
template <class T>
struct DefaultInitAllocator : std::allocator<T> {
  template <class U>
  struct rebind {
    using other = DefaultInitAllocator<U>;
  };
  DefaultInitAllocator() noexcept = default;
  template <class U>
  DefaultInitAllocator(const DefaultInitAllocator<U>&) noexcept {}

  template <class U>
  void construct(U* p) noexcept(std::is_nothrow_default_constructible_v<U>) {
    ::new (static_cast<void*>(p)) U;
  }
  template <class U, class... Args>
  void construct(U* p, Args&&... args) {
    std::construct_at(p, std::forward<Args>(args)...);
  }
};

// Member records in one block: what a member data file is read into and the list keeps.
// resize() does not clear new records; only code that fills them at once uses it.
using MemberStorage = std::vector<MemberRecord, DefaultInitAllocator<MemberRecord>>;

class MemberList {
 public:
  int GetSize() const { return static_cast<int>(members_.size()); }
  MemberRecord GetAt(int i) const { return members_.at(i); }
  MemberRecord& ElementAt(int i) { return members_.at(i); }
  const MemberRecord& ElementAt(int i) const { return members_.at(i); }
  void Add(const MemberRecord& record) { members_.push_back(record); }
  void Append(std::span<const MemberRecord> records) {
    members_.insert(members_.end(), records.begin(), records.end());
  }
  void SetAt(int i, const MemberRecord& record) { members_.at(i) = record; }
  void RemoveAt(int i) { members_.erase(members_.begin() + i); }
  void RemoveAll() { members_.clear(); }
  void Reserve(int n) { members_.reserve(n); }
  // Replaces the list with records copied in one go, or with the storage itself.
  void Assign(std::span<const MemberRecord> records) { members_.assign(records.begin(), records.end()); }
  void Assign(MemberStorage&& records) { members_ = std::move(records); }
  const MemberRecord* data() const { return members_.data(); }

  auto begin() const { return members_.begin(); }
  auto end() const { return members_.end(); }
  auto begin() { return members_.begin(); }
  auto end() { return members_.end(); }

 private:
  MemberStorage members_;
};

}  // namespace korvane
