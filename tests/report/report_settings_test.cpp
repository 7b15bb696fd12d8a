// korvane-cli report reads a project as print does: age correction and the evaluation basis
// from tarn.ini of the data folder, the member list by the same rules.

#include <gtest/gtest.h>

#include <filesystem>
#include <sstream>

#include "calc/batch_evaluation.h"
#include "cli/cli.h"
#include "document/document.h"
#include "records/dates.h"
#include "records/gbk_text.h"
#include "report/report_test_support.h"
#include "settings/settings_file.h"
#include "settings/settings_file_names.h"
#include "support/test_support.h"

namespace korvane {
namespace {

// Rounds to one decimal through printf, e.g. 29.66 gives "29.7", so a computed strength can be
// compared with the text of a report cell.
std::string Strength(double v) {
  char buf[32];
  std::snprintf(buf, sizeof buf, "%0.1f", v);
  return buf;
}

TEST(ReportSettings, AgeCorrectionAndBasisComeFromTheDataFolder) {
  test::TempDir work, app;
  // The app folder links Info and Report of the built application, so the settings file written
  // into it is the only file private to this test.
  for (const char* sub : {"Info", "Report"}) {
    std::filesystem::create_directory_symlink(test::BuiltAppDir() + sub, app.file(sub));
  }
  SettingsRecord settings{};
  ApplySettingsDefaults(settings);
  // Age correction on and basis 2, on top of the defaults; the record is written as its raw bytes.
  settings.ageCorrection = 1;
  settings.basisIndex = 2;
  test::WriteBytes(app.file(std::string(kSettingsFileName)), &settings, sizeof settings);

  // A member cast long before its test and carbonated deeper than 6 mm, so that age
  // correction changes its strength.
  std::string project = work.file("old.KVRA");
  std::ostringstream out, err;
  ASSERT_EQ(cli::Run({"demo", project, "--members", "2"}, out, err), 0) << err.str();
  Document doc;
  test::RecordingUi ui;
  ASSERT_TRUE(doc.ReadMemberFile(project, false, ui, {}));
  MemberRecord m = doc.members().GetAt(0);
  // A cast date years before the test, readings of 46 and carbonation over 6 mm on every area give
  // the case in which age correction moves the estimate.
  SetFieldGbk(m.castDate, FormatDateGbk({2012, 3, 1}));
  for (int a = 0; a < m.areaCount; ++a) {
    m.areaCarbonation[a] = 26;  // 6.5 mm
    for (auto& r : m.readings[a]) r = 46;
  }
  doc.members().SetAt(0, m);
  // Writes both members of the demonstration project back, with member 0 changed.
  ASSERT_TRUE(doc.WriteMembersTo(project, std::vector<int>{0, 1}).ok());

  std::ostringstream loadErr;
  // The same project is evaluated with age correction on and off.
  auto corrected = cli::LoadEvaluated(project, app.path().string(), true, loadErr);
  auto plain = cli::LoadEvaluated(project, app.path().string(), false, loadErr);
  ASSERT_TRUE(corrected.ok() && plain.ok()) << loadErr.str();
  const std::string expected = Strength((*corrected)->document.members().ElementAt(0).estimatedStrength);
  // The two strengths must differ at one decimal; otherwise the check below would pass even if the
  // report ignored the settings.
  ASSERT_NE(expected, Strength((*plain)->document.members().ElementAt(0).estimatedStrength));

  std::string docx = work.file("summary.docx");
  // Only --app-dir points to the settings, so the strength printed must come from the settings
  // file in that folder.
  ASSERT_EQ(cli::Run({"report", project, "--format", "1", "-o", docx, "--members", "0", "--app-dir",
                      app.path().string()},
                     out, err),
            0)
      << err.str();
  test::Docx d;
  test::OpenDocx(docx, d);
  bool found = false;
  for (const auto& table : d.tables) {
    for (const auto& row : table) {
      // The expected strength may sit in any cell of any table.
      for (const auto& cell : row) found = found || cell == expected;
    }
  }
  EXPECT_TRUE(found) << "estimated strength " << expected << " with age correction";
  bool basis = false;
  // The text of basis 2 must appear inside some paragraph, matching the basisIndex written above.
  for (const auto& p : d.paragraphs) basis = basis || p.find(BasisText(2)) != std::string::npos;
  EXPECT_TRUE(basis);
}

TEST(ReportSettings, MemberListsAreReadAsPrintReadsThem) {
  test::TempDir work;
  std::string project = work.file("p.KVRA");
  std::ostringstream out, err;
  ASSERT_EQ(cli::Run({"demo", project, "--members", "3"}, out, err), 0) << err.str();
  // An empty list names nobody: refused, not a report of member 0.
  for (const char* list : {"", "7", "1,x"}) {
    std::ostringstream o, e;
    EXPECT_EQ(cli::Run({"report", project, "--format", "1", "-o", work.file("r.docx"), "--members", list,
                        "--app-dir", test::BuiltAppDir()},
                       o, e),
              1)
        << list;
    // The error must start with the project path followed by ": ".
    EXPECT_EQ(e.str().find(project + ": "), 0u) << e.str();
    // The same output path is reused for each list, so a report written for one list would also
    // fail the check for the next.
    EXPECT_FALSE(std::filesystem::exists(work.file("r.docx"))) << list;
  }
}

}  // namespace
}  // namespace korvane
