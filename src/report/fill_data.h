#pragma once
// The values a report format hands to its template: named fields, and named lists whose items
// fill a repeated table row or a repeated block (for example one page per member).

#include <map>
#include <string>
#include <vector>

namespace korvane {

// A repeated row may join the cells of one column downwards (one grade over several rows).
enum class CellMerge { None, Start, Continue };

struct FillData {
  std::map<std::string, std::string> fields;
  std::map<std::string, std::vector<FillData>> lists;
  std::map<std::string, CellMerge> merges;  // by the field the cell holds
  // Picture fields (PNG bytes by field name). A template may leave them out, and a template's
  // picture field without a picture is left empty (a report made without a signing key).
  std::map<std::string, std::string> pictures;

  void Set(const std::string& name, std::string value) { fields[name] = std::move(value); }
  FillData& Add(const std::string& list) { return lists[list].emplace_back(); }
  // Declares a list that may stay empty, so the template must still carry it.
  std::vector<FillData>& List(const std::string& list) { return lists[list]; }
};

}  // namespace korvane
