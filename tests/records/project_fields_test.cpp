#include "records/project_fields.h"

#include <gtest/gtest.h>

#include <cstring>
#include <set>

#include "records/gbk_text.h"
#include "support/test_support.h"

namespace korvane {
namespace {

TEST(ProjectFields, TwentyDistinctFieldsInsideTheRecord) {
  auto fields = ProjectFields();
  ASSERT_EQ(fields.size(), 20u);
  std::set<std::size_t> offsets;
  std::set<int> controls;
  for (const auto& f : fields) {
    EXPECT_LE(f.offset + f.width, sizeof(ProjectInfo));
    EXPECT_LT(static_cast<std::size_t>(f.limit), f.width) << f.control;
    offsets.insert(f.offset);
    controls.insert(f.control);
  }
  EXPECT_EQ(offsets.size(), 20u);
  EXPECT_EQ(controls.size(), 20u);
  const ProjectField* report = FindProjectField(1050);
  ASSERT_NE(report, nullptr);
  EXPECT_EQ(report->offset, offsetof(ProjectInfo, reportNo));
  EXPECT_EQ(report->limit, 19);
  EXPECT_EQ(FindProjectField(1066)->unit, "%");
}

TEST(ProjectFields, TextIsCutAtTheLimit) {
  ProjectInfo info{};
  const ProjectField& report = *FindProjectField(1050);  // 30 bytes wide, 19 accepted
  SetProjectFieldText(info, report, std::string(28, 'x'));
  EXPECT_EQ(ProjectFieldText(info, report), std::string(19, 'x'));
  EXPECT_EQ(info.reportNo[19], 0);
  EXPECT_EQ(info.reportNo[27], 0);
  SetProjectFieldText(info, report, "R-1");
  EXPECT_EQ(ProjectFieldText(info, report), "R-1");
}

TEST(ProjectFields, ImportReadsOffset800AndAShortFileGivesEmptyFields) {
  test::TempDir dir;
  std::vector<char> bytes(1605, 0);
  ProjectInfo info{};
  (void)SetFieldUtf8(info.projectName, "教学楼");
  (void)SetFieldUtf8(info.humidity, "60");
  std::memcpy(bytes.data() + 800, &info, sizeof info);
  test::WriteBytes(dir.file("full.KVRA"), bytes);
  auto full = ReadProjectInfoFrom(dir.file("full.KVRA"));
  ASSERT_TRUE(full.ok());
  EXPECT_EQ(FieldUtf8(full->projectName), "教学楼");
  EXPECT_EQ(FieldUtf8(full->humidity), "60");

  // Cut inside the project address: the name is there, the fields after it are empty.
  bytes.resize(800 + 120);
  test::WriteBytes(dir.file("short.KVRA"), bytes);
  auto part = ReadProjectInfoFrom(dir.file("short.KVRA"));
  ASSERT_TRUE(part.ok());
  EXPECT_EQ(FieldUtf8(part->projectName), "教学楼");
  EXPECT_EQ(FieldUtf8(part->humidity), "");

  EXPECT_FALSE(ReadProjectInfoFrom(dir.file("none.KVRA")).ok());
}

}  // namespace
}  // namespace korvane
