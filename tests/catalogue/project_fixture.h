#pragma once
// A folder of generated projects with known contents for the catalogue tests, and what the
// catalogue should say about them, worked out here from the files themselves.

#include <filesystem>
#include <map>
#include <optional>
#include <string>
#include <vector>

namespace korvane::test {

// One member as the files say it (evaluated as the window evaluates on opening).
struct ExpectedMember {
  std::string file;
  int member = 0;
  std::string project;
  std::string reportNo;
  std::string name;
  std::string grade;
  int kind = 0;
  int standard = 0;
  int areas = 0;
  std::optional<float> estimated;
  std::optional<bool> meetsGrade;
  std::optional<std::string> testDate;  // YYYY-MM-DD
};

// Writes a demonstration project and gives it its own project name and report number.
void MakeProject(const std::string& path, int members, int seed, const std::string& projectUtf8,
                 const std::string& reportNo);
// Byte patches of a written project (texts in UTF-8, stored as GBK).
void SetMemberGrade(const std::string& path, int member, const std::string& grade);
void SetMemberTestDate(const std::string& path, int member, int year, int month, int day);
void DropMemberCarbonation(const std::string& path, int member);
// A later modification time, so that a change within the same clock tick is still seen.
void BumpModificationTime(const std::string& path, int seconds);

// Every member of the given project files, in file and member order.
std::vector<ExpectedMember> ExpectedMembers(const std::vector<std::string>& files);

// The standard fixture: five projects in nested folders (two share a report number), a file
// that is not a project, a damaged project file and a text file.
struct ProjectFolder {
  std::filesystem::path root;
  std::string p1, p2, p3, p4, broken;
};
ProjectFolder MakeProjectFolder(const std::filesystem::path& root);

}  // namespace korvane::test
