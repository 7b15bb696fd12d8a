/*
 * Builds default output paths. FileNameSafe turns a text into one file name. ProjectBaseName takes
 * the project file's stem, else the project name, else a fixed default. ProjectFolder and InFolder
 * place the result in the project file's folder, or in the fallback for a project without a file.
 */
#include "document/suggested_file_names.h"

#include <filesystem>

namespace korvane {

std::string FileNameSafe(std::string_view utf8) {
  std::string name;
  // Works byte by byte: only ASCII bytes are replaced, so multi-byte UTF-8 characters pass
  // unchanged.
  for (char c : utf8) {
    const bool refused = c == '/' || c == '\\' || c == ':' || c == '*' || c == '?' || c == '"' ||
                         c == '<' || c == '>' || c == '|' || c == '\n' || c == '\r' || c == '\t';
    name += refused ? '_' : c;
  }
  // Only spaces are trimmed, not other blanks: "  a/b " becomes "a_b", and a text of spaces alone
  // becomes empty.
  const auto first = name.find_first_not_of(' ');
  if (first == std::string::npos) return {};
  name.erase(0, first);
  // A non-space is known to exist here, so find_last_not_of never gives npos.
  name.erase(name.find_last_not_of(' ') + 1);
  // "." and ".." name folders, not files.
  if (name == "." || name == "..") return {};
  return name;
}

std::string ProjectFolder(std::string_view projectPath, std::string_view fallbackFolder) {
  if (projectPath.empty()) return std::string(fallbackFolder);
  // A path that is a bare file name has an empty parent, and InFolder then gives the name alone.
  return std::filesystem::path(projectPath).parent_path().string();
}

std::string ProjectBaseName(std::string_view projectPath, std::string_view projectNameUtf8) {
  if (!projectPath.empty()) {
    // The stem is cleaned too; one that cleans to empty falls through to the project name.
    std::string stem = FileNameSafe(std::filesystem::path(projectPath).stem().string());
    if (!stem.empty()) return stem;
  }
  std::string named = FileNameSafe(projectNameUtf8);
  return named.empty() ? std::string("回弹检测") : named;
}

namespace {

std::string InFolder(const std::string& folder, const std::string& name) {
  if (folder.empty()) return name;
  return (std::filesystem::path(folder) / name).string();
}

}  // namespace

std::string SuggestedPdfPath(std::string_view projectPath, std::string_view projectNameUtf8,
                             std::string_view fallbackFolder) {
  return InFolder(ProjectFolder(projectPath, fallbackFolder),
                  ProjectBaseName(projectPath, projectNameUtf8) + ".pdf");
}

std::string SuggestedReportPath(std::string_view projectPath, std::string_view projectNameUtf8,
                                std::string_view formatNameUtf8, std::string_view extension,
                                std::string_view fallbackFolder) {
  std::string name = ProjectBaseName(projectPath, projectNameUtf8);
  const std::string format = FileNameSafe(formatNameUtf8);
  // A project file x/桥梁.kvra with format 表A and extension xls gives x/桥梁-表A.xls. The extension is
  // appended as given, without cleaning.
  if (!format.empty()) name += "-" + format;
  name += ".";
  name += extension;
  return InFolder(ProjectFolder(projectPath, fallbackFolder), name);
}

}  // namespace korvane
