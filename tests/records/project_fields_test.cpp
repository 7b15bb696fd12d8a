/*
 * Tests the project field table: twenty entries, each placing a field by offset and width inside
 * ProjectInfo with a text limit, a control number, a template name and a unit. Fields are found by
 * control number or by template name. Text is written through SetProjectFieldText and read back
 * through ProjectFieldText.
 */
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
    // A limit below the width leaves at least one byte for the terminating zero.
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

// Report templates name the fields after the record's members.
TEST(ProjectFields, FoundByTemplateName) {
  struct Case {
    const char* name;
    std::size_t offset;
    int control;
  } cases[] = {
      {"projectName", offsetof(ProjectInfo, projectName), 1052},
      {"supervisingAuthority", offsetof(ProjectInfo, supervisingAuthority), 1058},
      {"commissionDate", offsetof(ProjectInfo, commissionDate), 1063},
      {"humidity", offsetof(ProjectInfo, humidity), 1066},
  };
  for (const Case& c : cases) {
    const ProjectField* f = FindProjectField(std::string_view(c.name));
    ASSERT_NE(f, nullptr) << c.name;
    EXPECT_EQ(f->offset, c.offset);
    EXPECT_EQ(f->control, c.control);
  }
  // Lookup takes the member name used by templates, not the Chinese label.
  EXPECT_EQ(FindProjectField(std::string_view("工程名称")), nullptr);
  std::set<std::string_view> names;
  for (const auto& f : ProjectFields()) names.insert(f.name);
  EXPECT_EQ(names.size(), 20u);
}

TEST(ProjectFields, TextIsCutAtTheLimit) {
  ProjectInfo info{};
  const ProjectField& report = *FindProjectField(1050);  // 30 bytes wide, 19 accepted
  SetProjectFieldText(info, report, std::string(28, 'x'));
  EXPECT_EQ(ProjectFieldText(info, report), std::string(19, 'x'));
  // Of the 28 bytes written, only the first 19 are kept; byte 19 ends the text and byte 27 stays
  // zero.
  EXPECT_EQ(info.reportNo[19], 0);
  EXPECT_EQ(info.reportNo[27], 0);
  // A shorter text written after a longer one reads back alone, without the old x's.
  SetProjectFieldText(info, report, "R-1");
  EXPECT_EQ(ProjectFieldText(info, report), "R-1");
}

}  // namespace
}  // namespace korvane
