#pragma once
// The values a report format hands to its template: named fields, and named lists whose items
// fill a repeated table row or a repeated block (for example one page per member).

#include <functional>
#include <map>
#include <memory>
#include <string>
#include <vector>

#include "records/result.h"

namespace korvane {

// A repeated row may join the cells of one column downwards (one grade over several rows).
enum class CellMerge { None, Start, Continue };

struct FillData;

// Reads a long list a piece at a time (the items of one member): replaces items with the next
// piece and answers true, or answers false at the end. An error (a cancelled report) stops
// the document.
using ListReader = std::function<Result<bool>(std::vector<FillData>& items)>;

struct FillData {
  std::map<std::string, std::string> fields;
  std::map<std::string, std::vector<FillData>> lists;
  std::map<std::string, CellMerge> merges;  // by the field the cell holds
  // Picture fields (PNG bytes by field name). A template may leave them out, and a template's
  // picture field without a picture is left empty (a report made without a signing key).
  std::map<std::string, std::string> pictures;

  // Lists made while the document is written, so that a report of many members never holds
  // all their values at once; each use of the list in a template opens a new reader.
  std::map<std::string, std::function<ListReader()>> streams;

  void Set(const std::string& name, std::string value) { fields[name] = std::move(value); }
  void Stream(const std::string& list, std::function<ListReader()> open) { streams[list] = std::move(open); }
  FillData& Add(const std::string& list) { return lists[list].emplace_back(); }
  // Declares a list that may stay empty, so the template must still carry it.
  std::vector<FillData>& List(const std::string& list) { return lists[list]; }
};

// A list read one member at a time: make appends the items of the k-th of the members (list
// indexes) to items; its error stops the list.
inline std::function<ListReader()> MemberStream(
    std::vector<int> members, std::function<Status(std::size_t k, int member, std::vector<FillData>& items)> make) {
  struct Source {
    std::vector<int> members;
    std::function<Status(std::size_t, int, std::vector<FillData>&)> make;
  };
  auto source = std::make_shared<const Source>(Source{std::move(members), std::move(make)});
  return [source]() -> ListReader {
    return [source, k = std::size_t{0}](std::vector<FillData>& items) mutable -> Result<bool> {
      items.clear();
      if (k >= source->members.size()) return false;
      if (Status s = source->make(k, source->members[k], items); !s) return Error{s.error()};
      ++k;
      return true;
    };
  };
}

}  // namespace korvane
