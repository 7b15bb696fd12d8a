// Members without strengths in every report format: a slab tested upwards on its bottom face
// whose readings all lie below the conversion table, and a slab without readings. The stored
// markers (-1 mean and deviation, strengths under the range) never appear as numbers; the
// documents say "<10.0" and "---" as the window does.

#include <gtest/gtest.h>

#include <regex>
#include <sstream>

#include "cli/cli.h"
#include "document/document.h"
#include "records/member_helpers.h"
#include "report/report_catalogue.h"
#include "report/report_test_support.h"
#include "report/zip_package.h"
#include "support/test_support.h"

namespace korvane {
namespace {

// The texts of every part of a package, without the XML markup.
std::string PackageText(const std::string& path) {
  auto package = ZipPackage::Read(path);
  EXPECT_TRUE(package.ok()) << path;
  if (!package) return {};
  static const std::regex tag("<[^>]*>");
  std::string text;
  for (const auto& [name, bytes] : package->parts()) {
    if (name.ends_with(".xml")) text += std::regex_replace(bytes, tag, " ") + "\n";
  }
  return text;
}

class OutOfRangeTexts : public ::testing::Test {
 protected:
  void SetUp() override {
    std::ostringstream out, err;
    std::string demo = dir.file("demo.KVRA");
    ASSERT_EQ(cli::Run({"demo", demo, "--members", "12"}, out, err), 0) << err.str();
    test::RecordingUi ui;
    Document doc;
    ASSERT_TRUE(doc.ReadMemberFile(demo, false, ui, {}));
    // Members 3 and 9 are slabs of five areas tested upwards on their bottom face; their names
    // follow the naming rule of format 5.
    MemberRecord low = doc.members().GetAt(3);
    MemberRecord empty = doc.members().GetAt(9);
    ASSERT_EQ(low.surface, 2);
    ASSERT_EQ(AreaCount(low), 5);
    ASSERT_EQ(AreaCount(empty), 5);
    for (int a = 0; a < kMaxAreas; ++a) {
      for (int r = 0; r < kReadingsPerArea; ++r) {
        low.readings[a][r] = 20;
        empty.readings[a][r] = 0;
      }
      // No carbonation measured either.
      empty.areaCarbonation[a] = -1;
      for (auto& q : empty.carbonationReadings[a]) q = 0;
    }
    ASSERT_TRUE(NameNewMemberUtf8(low, "1#1FL301").ok());
    ASSERT_TRUE(NameNewMemberUtf8(empty, "1#2FL302").ok());
    doc.members().SetAt(3, low);
    doc.members().SetAt(9, empty);
    project = dir.file("低.KVRA");
    ASSERT_TRUE(doc.WriteMembersTo(project, std::vector<int>{3, 9}).ok());
  }
  test::TempDir dir;
  std::string project;
};

TEST_F(OutOfRangeTexts, NoFormatPrintsAStoredMarkerAsANumber) {
  // The members are evaluated as the command evaluates them: below the range everywhere.
  std::ostringstream out, err;
  ASSERT_EQ(cli::Run({"evaluate", project, "--app-dir", test::BuiltAppDir()}, out, err), 0) << err.str();
  EXPECT_EQ(out.str().find("-1."), std::string::npos) << out.str();
  EXPECT_NE(out.str().find("<10.0"), std::string::npos) << out.str();

  for (int format = 0; format < kReportFormatCount; ++format) {
    SCOPED_TRACE("format " + std::to_string(format));
    const ReportFormat* f = FindReportFormat(format);
    std::string output = dir.file("r" + std::to_string(format));
    std::ostringstream o, e;
    if (format == 8) {
      // No name begins with the kind letter: the summary would hold no member and is refused,
      // with the reason.
      EXPECT_EQ(cli::Run({"report", project, "--format", "8", "-o", output, "--app-dir", test::BuiltAppDir()}, o, e),
                1);
      EXPECT_NE(e.str().find("没有名称以Z（柱）、L（梁）或Q（墙）开头的构件"), std::string::npos) << e.str();
      continue;
    }
    ASSERT_EQ(cli::Run({"report", project, "--format", std::to_string(format), "-o", output, "--app-dir",
                        test::BuiltAppDir()},
                       o, e),
              0)
        << e.str();
    std::string text = PackageText(output + "." + std::string(ReportExtension(*f)));
    for (const char* marker : {"-1.0", "-1.00", "−1", "-1 ", ">-1<"}) {
      EXPECT_EQ(text.find(marker), std::string::npos) << marker;
    }
    // Formats 0, 15 and 21 print no strengths.
    if (format != 0 && format != 15 && format != 21) {
      bool below = text.find("&lt;10.0") != std::string::npos || text.find("&lt; 10.0") != std::string::npos;
      EXPECT_TRUE(below) << "no <10.0";
    }
  }
}

TEST_F(OutOfRangeTexts, EvaluateGivesNullAndTheShownTextWhereTheTableShowsAMark) {
  std::ostringstream json, jsonErr;
  ASSERT_EQ(cli::Run({"evaluate", project, "--app-dir", test::BuiltAppDir(), "--json"}, json, jsonErr), 0)
      << jsonErr.str();
  const std::string j = json.str();
  // The slab below the table: no mean, no deviation, minimum and estimate below the range.
  for (const char* expected : {"\"meanStrength\":null,\"meanStrengthText\":\"---\"",
                               "\"stdDev\":null,\"stdDevText\":\"---\"",
                               "\"minStrength\":null,\"minStrengthText\":\"<10.0\"",
                               "\"estimatedStrength\":null,\"estimatedStrengthText\":\"<10.0\"",
                               "\"convertedStrength\":null,\"convertedStrengthText\":\"<10.0\"",
                               "\"meanCarbonation\":null,\"meanCarbonationText\":\"--\""}) {
    EXPECT_NE(j.find(expected), std::string::npos) << expected << "\n" << j;
  }
  // No stored marker as a number.
  for (const char* marker : {"Strength\":-", "stdDev\":-", "meanCarbonation\":-"}) {
    EXPECT_EQ(j.find(marker), std::string::npos) << marker;
  }

  std::ostringstream csv, csvErr;
  ASSERT_EQ(cli::Run({"evaluate", project, "--app-dir", test::BuiltAppDir(), "--csv"}, csv, csvErr), 0)
      << csvErr.str();
  std::istringstream lines(csv.str());
  std::string header, first;
  std::getline(lines, header);
  std::getline(lines, first);
  // index,name,standard,areaCount,pumped,meanCarbonation,minStrength,meanStrength,stdDev,estimatedStrength,...
  EXPECT_NE(first.find(",<10.0,---,---,<10.0,"), std::string::npos) << first;
  EXPECT_EQ(csv.str().find(",-1,"), std::string::npos) << csv.str();
  EXPECT_EQ(csv.str().find(",-1\n"), std::string::npos) << csv.str();
}

}  // namespace
}  // namespace korvane
