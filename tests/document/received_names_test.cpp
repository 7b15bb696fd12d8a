// Members of a second hammer, or of the next day's upload, added to an open project: names
// with a prefix per instrument, numbers going on from the project's own.

#include "document/received_names.h"

#include <gtest/gtest.h>

#include "document/receive_into_project.h"
#include "document_test_files.h"
#include "records/gbk_text.h"
#include "records/member_helpers.h"

namespace korvane {
namespace {

// Each member gets 3 areas from NamedMember.
std::vector<MemberRecord> Named(const std::vector<std::string>& names) {
  std::vector<MemberRecord> members;
  for (const auto& n : names) members.push_back(test::NamedMember(n, 3));
  return members;
}

// The fixed-width name field is turned into UTF-8 so it can be compared with the cases.
std::vector<std::string> Names(std::span<const MemberRecord> members) {
  std::vector<std::string> names;
  for (const auto& m : members) names.push_back(FieldUtf8(m.name));
  return names;
}

// Views the list's storage as a span of GetSize members.
std::vector<std::string> Names(const MemberList& members) {
  return Names(std::span<const MemberRecord>(members.data(), static_cast<std::size_t>(members.GetSize())));
}

TEST(ReceivedNames, APrefixPerInstrumentAndNumbersGoingOnFromTheProject) {
  struct Case {
    const char* what;
    std::vector<std::string> project;
    std::string prefix;  // UTF-8
    bool renumber;
    std::vector<std::string> received, named;
  } cases[] = {
      {"as sent", {"GJ001"}, "", false, {"GJ001", "GJ002"}, {"GJ001", "GJ002"}},
      {"numbers go on, gaps stay", {"GJ001", "GJ002", "GJ003", "KL010", "梁1"}, "", true,
       {"GJ001", "GJ005", "KL002", "ZZ001"}, {"GJ004", "GJ008", "KL012", "ZZ001"}},
      {"the highest, not the count", {"GJ007", "GJ002"}, "", true, {"GJ001"}, {"GJ008"}},
      {"more digits when needed", {"GJ999"}, "", true, {"GJ001"}, {"GJ1000"}},
      {"a prefix", {"GJ001"}, "2号仪-", false, {"GJ001", "GJ002"}, {"2号仪-GJ001", "2号仪-GJ002"}},
      {"a prefix, numbers going on after its own", {"B-GJ001", "B-GJ002", "GJ009"}, "B-", true,
       {"GJ001"}, {"B-GJ003"}},
      {"an empty project", {}, "", true, {"GJ001"}, {"GJ001"}},
  };
  // Renumbering goes on from the project's highest number per letter group, keeping gaps. With GJ
  // highest at 3, GJ001 becomes GJ004 and GJ005 becomes GJ008, while unknown groups such as ZZ
  // keep their numbers. With a prefix, only project names carrying it count, so B-GJ002 leads to
  // B-GJ003.
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    MemberList project;
    project.Assign(Named(c.project));
    std::vector<MemberRecord> received = Named(c.received);
    // Names are stored in GBK, so the prefix is converted first and the conversion must succeed.
    auto prefix = Utf8ToGbk(c.prefix);
    ASSERT_TRUE(prefix.ok());
    NameReceivedMembers(received, project, ReceivedNaming{*prefix, c.renumber});
    EXPECT_EQ(Names(received), c.named);
    // The short name is the new full name cut to kShortNameBytes GBK bytes.
    for (const auto& m : received) EXPECT_EQ(FieldText(m.shortName), TruncateGbk(FieldText(m.name), kShortNameBytes));
  }
}

// Into the open project: appended and evaluated as one change, the document marked modified
// and its file left alone; the blank form of an untouched new project is replaced.
TEST(ReceivedNames, ReceivingIntoTheProjectAppendsWithoutWriting) {
  AppState state;
  MemberRecord blank = MakeEmptyMember();
  SetFieldGbk(blank.name, "GJ001");
  blank.areaCount = 10;
  state.document.ResetMembers({blank});
  // A single member named GJ001 with 10 areas counts as the untouched blank form.
  ASSERT_TRUE(IsUntouchedBlankProject(state.document));
  // Default naming leaves names as sent, and the blank member is replaced rather than kept; the
  // count received is returned.
  EXPECT_EQ(ReceiveIntoProject(state, Named({"QL001", "QL002"}), {}), 2);
  EXPECT_EQ(Names(state.document.members()), (std::vector<std::string>{"QL001", "QL002"}));
  EXPECT_TRUE(state.document.dataModified());
  // A positive mean rebound shows the received members were evaluated.
  EXPECT_GT(state.document.members().ElementAt(1).meanRebound[0], 0.0f);  // evaluated

  EXPECT_FALSE(IsUntouchedBlankProject(state.document));
  // The project is no longer blank, so renumbering goes on from QL002 to QL003 and QL004.
  EXPECT_EQ(ReceiveIntoProject(state, Named({"QL001", "QL002"}), ReceivedNaming{"", true}), 2);
  EXPECT_EQ(Names(state.document.members()),
            (std::vector<std::string>{"QL001", "QL002", "QL003", "QL004"}));
  // The current member becomes index 2, the first one appended.
  EXPECT_EQ(state.document.currentMember(), 2);
  EXPECT_EQ(ReceivedIntoProjectStatus(2), "已把2个构件接收到当前项目（尚未保存）。");
}

}  // namespace
}  // namespace korvane
