// Printed pages of members without strengths, in both layouts: a slab tested upwards on its
// bottom face whose readings all lie below the conversion table, and one without readings.
// No stored marker (-1 mean and deviation, strengths under the range) is drawn as a number.

#include <gtest/gtest.h>

#include <sstream>

#include "cli/cli.h"
#include "document/document.h"
#include "print/print_test_support.h"
#include "records/member_helpers.h"
#include "support/test_support.h"

namespace korvane {
namespace {

TEST(OutOfRangePrint, NoPageDrawsAStoredMarkerAsANumber) {
  test::TempDir dir;
  std::ostringstream out, err;
  std::string demo = dir.file("demo.KVRA");
  ASSERT_EQ(cli::Run({"demo", demo, "--members", "12"}, out, err), 0) << err.str();
  test::RecordingUi ui;
  Document doc;
  ASSERT_TRUE(doc.ReadMemberFile(demo, false, ui, {}));
  MemberRecord low = doc.members().GetAt(3);  // a slab tested upwards on its bottom face
  MemberRecord empty = doc.members().GetAt(9);
  for (int a = 0; a < kMaxAreas; ++a) {
    for (int r = 0; r < kReadingsPerArea; ++r) {
      low.readings[a][r] = 20;
      empty.readings[a][r] = 0;
    }
    // No carbonation measured either.
    empty.areaCarbonation[a] = -1;
    for (auto& q : empty.carbonationReadings[a]) q = 0;
  }
  doc.members().SetAt(3, low);
  doc.members().SetAt(9, empty);
  std::string project = dir.file("低.KVRA");
  ASSERT_TRUE(doc.WriteMembersTo(project, std::vector<int>{3, 9}).ok());
  auto loaded = cli::LoadEvaluated(project, std::string(KORVANE_BIN_DIR) + "/", false, err);
  ASSERT_TRUE(loaded.ok()) << loaded.error();
  const MemberList& members = (*loaded)->document.members();
  ASSERT_LT(members.ElementAt(0).estimatedStrength, 10.0f);
  ASSERT_LT(members.ElementAt(0).meanStrength, 0.0f);  // the stored marker the pages must not show

  for (int layout : {0, 1}) {
    SCOPED_TRACE("layout " + std::to_string(layout));
    PrintJob job = test::DefaultJob();
    job.config.printFormat = static_cast<uint8_t>(layout);
    job.config.printSummary = 1;
    job.config.printRecordTable = 1;
    job.config.printCalcTable = 1;
    for (int i = 0; i < members.GetSize(); ++i) job.members.push_back(members.ElementAt(i));
    auto composer = PageComposer::Create(job);
    ASSERT_TRUE(composer.ok()) << composer.error();
    int texts = 0;
    bool below = false;
    for (int page = 1; page <= composer->PageCount(); ++page) {
      for (const auto& call : test::DrawPage(*composer, page).Texts()) {
        ++texts;
        for (const char* marker : {"-1.0", "-1.00", "−1"}) EXPECT_EQ(call.text.find(marker), std::string::npos) << call.text;
        EXPECT_NE(call.text, "-1");
        below = below || call.text.find("<10") != std::string::npos;
      }
    }
    EXPECT_GT(texts, 0);
    EXPECT_TRUE(below);
  }
}

}  // namespace
}  // namespace korvane
