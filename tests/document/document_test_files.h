/*
 * Builds member records with fixed, patterned contents and writes them into member data files for
 * the document tests. NamedMember fills a record that starts from MakeEmptyMember; WriteDataFile
 * turns each name into such a record and passes them to WriteMemberFile under one project name and
 * tester.
 */
#pragma once
// Member data files made by the document tests.

#include <string>
#include <vector>

#include "datafile/member_file.h"
#include "records/gbk_text.h"
#include "records/member_helpers.h"
#include "records/member_record.h"
#include "records/project_info.h"

namespace korvane::test {

inline MemberRecord NamedMember(const std::string& name, int areas = 10) {
  MemberRecord m = MakeEmptyMember();
  (void)NameNewMemberUtf8(m, name);
  (void)SetFieldUtf8(m.designGrade, "C30");
  m.areaCount = static_cast<uint8_t>(areas);
  m.standard = 5;
  m.angle = 4;
  for (int a = 0; a < areas; ++a) {
    // Readings cycle through 34..39: area 0 reading 0 is 34, and area 1 reading 5 gives (1 + 5) %
    // 6 = 0, so 34 again.
    for (int r = 0; r < 16; ++r) m.readings[a][r] = static_cast<uint8_t>(34 + (a + r) % 6);
    m.areaCarbonation[a] = 4;
    m.coreStrength[a] = -1;
  }
  return m;
}

// Writes a member data file with the given member names and project name.
inline void WriteDataFile(const std::string& path, const std::vector<std::string>& names,
                          const std::string& projectName = "工程", const std::string& tester = "") {
  StaffNames staff{};
  ProjectInfo project{};
  (void)SetFieldUtf8(project.projectName, projectName);
  (void)SetFieldUtf8(staff.slot[kTester1], tester);
  std::vector<MemberRecord> members;
  for (const auto& n : names) members.push_back(NamedMember(n));
  (void)WriteMemberFile(path, staff, project, members);
}

inline std::string MemberName(const MemberRecord& m) { return FieldUtf8(m.name); }

}  // namespace korvane::test
