// Members received from the instrument keep their kind and grade "not set" through the file
// and are counted for the reminder; completed members are not.

#include <gtest/gtest.h>

#include "datafile/member_file.h"
#include "document/unset_fields.h"
#include "records/gbk_text.h"
#include "records/member_helpers.h"
#include "records/name_lists.h"
#include "support/test_support.h"
#include "upload/received_file.h"
#include "upload/record_bytes.h"
#include "upload/upload_protocol.h"

namespace korvane {
namespace {

using test::RecordBytes;

TEST(ReceivedMembers, KindAndGradeStayUnsetThroughTheFileAndAreReminded) {
  test::TempDir dir;
  std::vector<MemberRecord> members;
  for (int n : {7, 8, 9}) {
    RecordBytes r;
    r.number = n;
    members.push_back(DecodeMemberRecord(r.Bytes()));
  }
  ProjectInfo project{};
  ASSERT_TRUE(WriteReceivedMembers(dir.file("r.KVRA"), project, members).ok());
  auto content = ReadMemberFileContent(dir.file("r.KVRA"));
  ASSERT_TRUE(content.ok());
  ASSERT_EQ(content->members.size(), 3u);
  MemberList list;
  for (const MemberRecord& m : content->members) {
    EXPECT_EQ(m.kind, kKindNotSet);
    EXPECT_EQ(FieldText(m.designGrade), "C--");
    EXPECT_EQ(DesignGradeIndex(m), -1);
    EXPECT_EQ(GradeNumber(m), 0);  // no number: no percentage against a grade
    list.Add(m);
  }
  EXPECT_EQ(MembersWithUnsetFields(list), 3);
  EXPECT_EQ(UnsetFieldsReminder(list).rfind("3个构件尚未设置构件类型或设计等级", 0), 0u) << UnsetFieldsReminder(list);

  // Setting kind and grade of two members leaves one to remind of.
  for (int i : {0, 2}) {
    list.ElementAt(i).kind = 1;
    SetFieldGbk(list.ElementAt(i).designGrade, "C30");
  }
  EXPECT_EQ(MembersWithUnsetFields(list), 1);
  list.ElementAt(1).kind = 0;
  EXPECT_EQ(MembersWithUnsetFields(list), 1);  // the grade is still missing
  SetFieldGbk(list.ElementAt(1).designGrade, "C25");
  EXPECT_EQ(MembersWithUnsetFields(list), 0);
  EXPECT_EQ(UnsetFieldsReminder(list), "");
}

}  // namespace
}  // namespace korvane
