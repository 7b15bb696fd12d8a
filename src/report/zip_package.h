#pragma once
// An Office Open XML package held in memory: its parts by name, read from a .docx/.xlsx and
// written back as a new zip, replacing the output file only when it is complete.

#include <map>
#include <string>
#include <string_view>

#include "records/result.h"

struct zip;  // the zip library's archive

namespace korvane {

class ZipPackage {
 public:
  // A package whose part names could reach outside it ("..", absolute, backslashes) is
  // refused; errors start with path.
  static Result<ZipPackage> Read(const std::string& path);
  // The same from bytes in memory; name stands for the file in errors.
  static Result<ZipPackage> FromBytes(std::string_view bytes, const std::string& name);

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
  static Result<ZipPackage> ReadArchive(::zip* archive, const std::string& path);
  std::map<std::string, std::string> parts_;
};

}  // namespace korvane
