#pragma once
// An Office Open XML package held in memory: its parts by name, read from a .docx/.xlsx and
// written back as a new zip, replacing the output file only when it is complete.

#include <map>
#include <string>

#include "records/result.h"

namespace korvane {

class ZipPackage {
 public:
  static Result<ZipPackage> Read(const std::string& path);

  bool Has(const std::string& part) const { return parts_.count(part) > 0; }
  const std::string* Find(const std::string& part) const;
  void Put(const std::string& part, std::string bytes) { parts_[part] = std::move(bytes); }
  void Remove(const std::string& part) { parts_.erase(part); }
  const std::map<std::string, std::string>& parts() const { return parts_; }

  // The zip bytes of the package ([Content_Types].xml first, as readers expect).
  Result<std::string> Serialize() const;
  // Writes the package to path through a temporary file renamed into place.
  Status Save(const std::string& path) const;

 private:
  std::map<std::string, std::string> parts_;
};

}  // namespace korvane
