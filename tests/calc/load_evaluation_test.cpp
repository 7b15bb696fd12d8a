// Loading a member data file evaluates every member; saving writes the recomputed results.
#include <gtest/gtest.h>

#include <cstring>

#include "calc/calc_test_support.h"
#include "calc/evaluate_member.h"
#include "calc/load_evaluation.h"
#include "datafile/member_file.h"
#include "document/document.h"
#include "records/gbk_text.h"
#include "records/member_helpers.h"
#include "support/test_support.h"

namespace korvane {
namespace {

using test::RecordingUi;
using test::TempDir;

// Builds six members with 10 to 15 areas each, alternating between standards 5 (even i) and 9 (odd
// i). For example, member 1 gets eleven readings from 291 to 361 in steps of 7.
std::vector<MemberRecord> StaleMembers() {
  std::vector<MemberRecord> members;
  for (int i = 0; i < 6; ++i) {
    std::vector<long> rm;
    for (int a = 0; a < 10 + i; ++a) rm.push_back(280 + 7 * a + 11 * i);
    MemberRecord m = test::MemberWithRebounds(i % 2 ? 9 : 5, rm, 2 * i);
    SetFieldGbk(m.name, "member");
    SetFieldGbk(m.designGrade, "C30");
    // Only member 4 is pumped and only member 2 uses table lookup, so the set mixes these cases
    // with plain members.
    m.pumped = static_cast<uint8_t>(i == 4);
    m.tableLookup = static_cast<int8_t>(i == 2);
    // Results left over from another program version.
    m.meanStrength = 123.0f;
    m.estimatedStrength = 99.5f;
    // Only the first ten converted strengths are overwritten, although some members have up to
    // fifteen areas.
    for (int a = 0; a < 10; ++a) m.convertedStrength[a] = 1.0f;
    members.push_back(m);
  }
  return members;
}

TEST(LoadEvaluation, LoadingEvaluatesEveryMemberAndSavingWritesTheResults) {
  TempDir dir;
  test::WriteRules(dir.path().string(), "专用规程.CALC", *test::LinearConversionRules());
  const std::string in = dir.file("in.KVRA");
  const std::string out = dir.file("out.KVRA");
  const auto stale = StaleMembers();
  ASSERT_TRUE(WriteMemberFile(in, StaffNames{}, ProjectInfo{}, stale).ok());

  test::RecordingContext rc(dir.path().string());
  Document doc;
  RecordingUi ui;
  // The first hook evaluates each record as it is read. The other two hooks are left null.
  ASSERT_TRUE(doc.ReadMemberFile(in, false, ui, LoadHooks{EvaluateOnLoad(rc.ctx), nullptr, nullptr}));
  ASSERT_EQ(doc.members().GetSize(), static_cast<int>(stale.size()));

  // The expected results come from a separate context that reads the same rule file written above.
  // The trailing slash matches how appDir is built elsewhere.
  CalcContext fresh;
  fresh.appDir = dir.path().string() + "/";
  for (int i = 0; i < doc.members().GetSize(); ++i) {
    MemberRecord expected = stale[static_cast<std::size_t>(i)];
    EvaluateMember(expected, kUseStoredCorrection, fresh);
    const MemberRecord& loaded = doc.members().ElementAt(i);
    // The whole record is compared byte for byte, so loading must leave every field exactly as a
    // direct EvaluateMember call would.
    EXPECT_EQ(std::memcmp(&loaded, &expected, sizeof expected), 0) << "member " << i;
    // This confirms that the stale mean was actually replaced and did not just happen to match.
    EXPECT_NE(loaded.meanStrength, 123.0f) << "member " << i;
  }

  // This is a round trip: the saved file, read back, must hold the recomputed records unchanged.
  ASSERT_TRUE(doc.WriteMemberFile(out).ok());
  auto saved = ReadMemberFileContent(out);
  ASSERT_TRUE(saved.ok());
  for (int i = 0; i < doc.members().GetSize(); ++i) {
    EXPECT_EQ(std::memcmp(&saved->members[static_cast<std::size_t>(i)], &doc.members().ElementAt(i),
                          sizeof(MemberRecord)),
              0)
        << "member " << i;
  }
}

}  // namespace
}  // namespace korvane
