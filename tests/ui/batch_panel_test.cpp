// The batch evaluation panel: layouts by basis, the batch computed from the ticked members
// only after a file was opened, and the "--" rejections.

#include <gtest/gtest.h>

#include <QCheckBox>
#include <QComboBox>
#include <QLabel>
#include <QLineEdit>

#include "calc/batch_evaluation.h"
#include "model/command_ids.h"
#include "pane_fixture.h"
#include "ui/panes/batch_notes.h"

namespace korvane {
namespace {

using test::Panes;
using test::ReadBytes;
using test::TableMember;

// A member whose stored conversion strengths are the given values (as a loaded file would
// hold them; the batch reads the stored results).
void SetStrengths(Panes& p, int member, const std::vector<double>& values) {
  // The member is changed in place through the reference, and areaCount follows the number of
  // values so only these areas are read.
  MemberRecord& m = p.app.document().members().ElementAt(member);
  m.areaCount = static_cast<uint8_t>(values.size());
  for (std::size_t i = 0; i < values.size(); ++i) {
    m.convertedStrength[i] = static_cast<float>(values[i]);
    // Cores are cleared to -1.0, unlike the 32.0 set in CoresOfTheBatchCorrectEveryArea, so these
    // areas carry no core correction.
    m.coreStrength[i] = -1.0f;
  }
}

// Two values with the given rounded mean and sample deviation.
std::vector<double> MeanAndDeviation(double mean, double deviation) {
  // Values mean ± d/√2 keep the mean and give a sample deviation (n−1 = 1) of exactly d; for 24.0
  // and 4.6 they are about 20.747 and 27.253.
  const double half = deviation / std::sqrt(2.0);
  return {mean - half, mean + half};
}

QString Box(Panes& p, const char* name) { return p.batch->findChild<QLineEdit*>(name)->text(); }
bool Shown(Panes& p, const char* name) { return p.batch->findChild<QWidget*>(name)->isVisible(); }
QComboBox* Combo(Panes& p, const char* name) { return p.batch->findChild<QComboBox*>(name); }

struct BatchPanes : Panes {
  // Setting fileOpened and batchEnabled lets computations run, unlike the plain Panes of
  // NothingIsComputedBeforeAFileWasOpened.
  explicit BatchPanes(int members) : Panes(std::vector<MemberRecord>(members, TableMember("批", 2))) {
    app.state().fileOpened = true;
    app.state().batchEnabled = true;
  }
};

TEST(BatchPanel, BasisLaysOutTheEstimateOrTheLimitsAndIsWrittenToTarnIni) {
  Panes p({TableMember("梁1", 2)});
  // Under the default basis index 0 the estimate box and 1103 are shown, the limit boxes hidden
  // and the confidence and quantile combos disabled.
  EXPECT_TRUE(Shown(p, "1321"));
  EXPECT_TRUE(Shown(p, "1103"));
  for (const char* hidden : {"1318", "1322", "1323", "1324"}) EXPECT_FALSE(Shown(p, hidden)) << hidden;
  EXPECT_FALSE(Combo(p, "1325")->isEnabled());
  EXPECT_FALSE(Combo(p, "1327")->isEnabled());
  EXPECT_EQ(Combo(p, "1316")->count(), 3);
  EXPECT_EQ(Combo(p, "1316")->itemText(2), "GB/T 50784-2013");

  // The indices are set in memory before switching basis so the enabled combos then show index 2
  // as "0.8" and index 1 as "0.05".
  p.app.settings().confidenceIndex = 2;
  p.app.settings().quantileIndex = 1;
  Combo(p, "1316")->setCurrentIndex(1);
  for (const char* shown : {"1318", "1322", "1323", "1324"}) EXPECT_TRUE(Shown(p, shown)) << shown;
  EXPECT_FALSE(Shown(p, "1321"));
  EXPECT_FALSE(Shown(p, "1103"));
  EXPECT_TRUE(Combo(p, "1325")->isEnabled());
  EXPECT_EQ(Combo(p, "1325")->currentText(), "0.8");
  EXPECT_EQ(Combo(p, "1327")->currentText(), "0.05");
  EXPECT_TRUE(p.batch->batchMode());
  EXPECT_TRUE(p.batch->findChild<QCheckBox*>("1328")->isChecked());
  // Byte 6 of tarn.ini follows the basis combo at once: 1 here, 2 after the next change.
  EXPECT_EQ(ReadBytes(p.appDir + "tarn.ini")[6], 1);
  Combo(p, "1316")->setCurrentIndex(2);
  EXPECT_EQ(ReadBytes(p.appDir + "tarn.ini")[6], 2);
  // Confidence and quantile change the record in memory only.
  Combo(p, "1325")->setCurrentIndex(0);
  EXPECT_EQ(p.app.settings().confidenceIndex, 0);
  // Byte 7 still holds the 2 written with the basis change, while memory now holds 0.
  EXPECT_EQ(ReadBytes(p.appDir + "tarn.ini")[7], 2);
  Combo(p, "1316")->setCurrentIndex(0);
  EXPECT_TRUE(Shown(p, "1321"));
  EXPECT_FALSE(Combo(p, "1325")->isEnabled());
}

TEST(BatchPanel, NothingIsComputedBeforeAFileWasOpened) {
  Panes p({TableMember("梁1", 2), TableMember("梁2", 2)});
  SetStrengths(p, 0, {30.0, 32.0});
  p.app.SetAllTicked(true);
  Combo(p, "1316")->setCurrentIndex(1);
  EXPECT_TRUE(Shown(p, "1322"));
  // Without fileOpened the mean box keeps "0.0" and the limit box stays empty, even after
  // RunBatchCommand below.
  EXPECT_EQ(Box(p, "1015"), "0.0");
  EXPECT_EQ(Box(p, "1322"), "");
  p.batch->RunBatchCommand();
  EXPECT_EQ(Box(p, "1015"), "0.0");
  EXPECT_EQ(Box(p, "1319"), "0.00");
}

TEST(BatchPanel, TickedMembersFormTheBatch) {
  BatchPanes p(3);
  SetStrengths(p, 0, {30.0, 34.0});
  SetStrengths(p, 1, {90.0, 90.0});  // not ticked
  SetStrengths(p, 2, {32.0, 36.0});
  p.app.SetTicked(0, true);
  p.app.SetTicked(2, true);
  p.view->RunCommand(cmd::kBatchEvaluate);
  EXPECT_TRUE(p.batch->batchMode());
  // The four values 30, 34, 32, 36: mean 33.0, deviation sqrt(20/3).
  const double s = std::round(std::sqrt(20.0 / 3.0) * 100.0) / 100.0;
  // The minimum is 30.0; the unticked 90.0 values would change both the minimum and the mean if
  // they were read.
  EXPECT_EQ(Box(p, "1013"), "30.0");
  EXPECT_EQ(Box(p, "1015"), "33.0");
  EXPECT_EQ(Box(p, "1012"), QString::asprintf("%.2f", s));
  EXPECT_EQ(Box(p, "1319"), "0.00");
  EXPECT_EQ(Box(p, "1321"), QString::asprintf("%.1f", std::round((33.0 - 1.645 * s) * 10.0) / 10.0));
  EXPECT_EQ(p.batch->values().mean, 33.0);
}

TEST(BatchPanel, JgjRejectsTheBatchesTheStandardRejects) {
  struct Case {
    double mean;
    double deviation;
    bool rejected;
  } cases[] = {{24.0, 4.6, true}, {25.0, 6.0, true}, {54.0, 6.0, true},
               {54.0, 5.4, false}, {26.0, 5.4, false}, {25.0, 5.0, false}};
  for (const auto& c : cases) {
    BatchPanes p(1);
    SetStrengths(p, 0, MeanAndDeviation(c.mean, c.deviation));
    p.app.SetTicked(0, true);
    p.batch->RunBatchCommand();
    ASSERT_EQ(Box(p, "1015"), QString::asprintf("%.1f", c.mean));
    ASSERT_EQ(Box(p, "1012"), QString::asprintf("%.2f", c.deviation));
    if (c.rejected) {
      EXPECT_EQ(Box(p, "1321"), "--") << c.mean << " " << c.deviation;
    } else {
      EXPECT_EQ(Box(p, "1321"), QString::asprintf("%.1f", p.batch->values().estimated)) << c.mean;
      // The 0.051 tolerance allows for the mean and deviation being rounded to one and two
      // decimals before the estimate is made.
      EXPECT_NEAR(p.batch->values().estimated, c.mean - 1.645 * c.deviation, 0.051);
    }
  }
  // A mean above 60.0 needs areas above the curve's range: no estimate at all.
  BatchPanes p(1);
  SetStrengths(p, 0, MeanAndDeviation(60.1, 6.0));
  p.app.SetTicked(0, true);
  p.batch->RunBatchCommand();
  // Three dashes mark out of range here, apart from the two-dash rejection of the cases above.
  EXPECT_EQ(Box(p, "1015"), "---");
  EXPECT_EQ(Box(p, "1321"), "---");
}

TEST(BatchPanel, JgjTestsTheMeanAndDeviationOfTheLastComputation) {
  BatchPanes p(2);
  SetStrengths(p, 0, MeanAndDeviation(24.0, 4.6));  // rejected
  SetStrengths(p, 1, MeanAndDeviation(40.0, 2.0));  // accepted
  p.app.SetTicked(0, true);
  p.batch->RunBatchCommand();
  ASSERT_EQ(Box(p, "1321"), "--");
  // Another batch, shown again without a new computation: the stored numbers decide.
  p.app.SetTicked(0, false);
  p.app.SetTicked(1, true);
  // Switching the basis away and back redraws the boxes from the stored 24.0 and 4.6 instead of
  // computing the newly ticked member.
  Combo(p, "1316")->setCurrentIndex(1);
  Combo(p, "1316")->setCurrentIndex(0);
  EXPECT_EQ(Box(p, "1321"), "--");
  EXPECT_EQ(Box(p, "1015"), "24.0");
  // Computed again, the new batch is accepted; then the first one is shown with the
  // accepted numbers stored, and its own estimate appears.
  p.batch->RunBatchCommand();
  // The accepted batch gives 40.0 − 1.645·2.0 = 36.71, shown as "36.7".
  ASSERT_EQ(Box(p, "1321"), "36.7");
  p.app.SetTicked(1, false);
  p.app.SetTicked(0, true);
  Combo(p, "1316")->setCurrentIndex(2);
  Combo(p, "1316")->setCurrentIndex(0);
  // The rejection test now uses the stored 40.0 and 2.0, which pass, so 24.0 − 1.645·4.6 = 16.43
  // is shown as "16.4".
  EXPECT_EQ(Box(p, "1321"), QString::asprintf("%.1f", 24.0 - 1.645 * 4.6));
  EXPECT_EQ(p.batch->values().estimated, Box(p, "1321").toDouble());
}

TEST(BatchPanel, LimitsOfTheInterval) {
  BatchPanes p(1);
  // Ten values of mean 30.0 and deviation near 3.0.
  std::vector<double> values;
  // Ten values ±a around 30.0 have a sample deviation of a·√(10/9); 2.846·1.0541 ≈ 3.000, shown as
  // "3.00".
  for (int i = 0; i < 5; ++i) {
    values.push_back(30.0 - 2.846);
    values.push_back(30.0 + 2.846);
  }
  SetStrengths(p, 0, values);
  p.app.SetTicked(0, true);
  p.app.settings().confidenceIndex = 0;
  p.app.settings().quantileIndex = 1;
  Combo(p, "1316")->setCurrentIndex(1);
  ASSERT_EQ(Box(p, "1015"), "0.0");  // the boxes of the statistics show the last ComputeBatch
  p.batch->RunBatchCommand();
  ASSERT_EQ(Box(p, "1015"), "30.0");
  ASSERT_EQ(Box(p, "1012"), "3.00");
  // Quantile 0.05 at confidence 0.9, n = 10: k1 = 1.0173, k2 = 2.91096.
  EXPECT_EQ(Box(p, "1322"), "26.9");
  EXPECT_EQ(Box(p, "1324"), "21.3");
  // Quantile 0.5: the upper limit lies above the mean.
  Combo(p, "1327")->setCurrentIndex(0);
  EXPECT_GT(Box(p, "1322").toDouble(), 30.0);
  EXPECT_LT(Box(p, "1324").toDouble(), 30.0);
}

TEST(BatchPanel, LimitsAreRejectedWhenTheRoundedUpperFallsBelowTheLower) {
  // 568 areas (row n = 500) of mean 30.0 and deviation 0.05, confidence 0.8, quantile 0.05:
  // upper = RoundHalfEven(30.0 - 1.56017 * 0.05, 1) = 29.9 < lower = 30.0 - 1.73641 * 0.05.
  BatchPanes p(8);
  // Eight members of 71 areas each make the 568 areas of the case above.
  for (int member = 0; member < 8; ++member) {
    std::vector<double> values;
    for (int i = 0; i < 71; ++i) values.push_back(i % 2 ? 30.05 : 29.95);
    if (member % 2) std::reverse(values.begin(), values.end());
    SetStrengths(p, member, values);
  }
  p.app.SetAllTicked(true);
  p.app.settings().confidenceIndex = 2;
  p.app.settings().quantileIndex = 1;
  p.app.settings().basisIndex = 1;
  // The indices are set in memory and not through the combos, so the run alone fills the boxes.
  p.batch->RunBatchCommand();
  ASSERT_EQ(Box(p, "1012"), "0.05");
  EXPECT_EQ(Box(p, "1322"), "--");
  EXPECT_EQ(Box(p, "1324"), "--");
}

TEST(BatchPanel, ChangesWithoutTickedMembersLeaveTheBoxes) {
  BatchPanes p(2);
  SetStrengths(p, 0, {30.0, 34.0});
  p.app.SetTicked(0, true);
  p.batch->RunBatchCommand();
  QStringList before;
  for (const char* name : {"1013", "1015", "1319", "1012", "1321", "1322", "1324"}) before << Box(p, name);
  // With nothing ticked, the basis, confidence and quantile changes below must leave all seven
  // boxes as the run left them.
  p.app.SetAllTicked(false);
  Combo(p, "1316")->setCurrentIndex(1);
  Combo(p, "1325")->setCurrentIndex(1);
  Combo(p, "1327")->setCurrentIndex(1);
  QStringList after;
  for (const char* name : {"1013", "1015", "1319", "1012", "1321", "1322", "1324"}) after << Box(p, name);
  EXPECT_EQ(before, after);
}

// All seven value boxes, in the order of the form.
QStringList Boxes(Panes& p) {
  QStringList texts;
  for (const char* name : {"1013", "1015", "1319", "1012", "1321", "1322", "1324"}) texts << Box(p, name);
  return texts;
}

TEST(BatchPanel, TickingTheBoxShowsWhatTheBatchCommandShows) {
  // An accepted batch, a rejected one, and one whose core correction is not a short binary
  // fraction; under each of the three bases.
  const std::vector<std::vector<double>> batches = {
      {30.0, 34.0, 33.0}, MeanAndDeviation(24.0, 4.6), {20.3, 21.2, 22.9, 19.8}};
  // Each of the three batches is run under each basis by command and by the check box; the inner
  // scope gives each path a fresh fixture.
  for (int basis = 0; basis < 3; ++basis) {
    for (const auto& values : batches) {
      QStringList byCommand;
      {
        BatchPanes p(1);
        p.app.settings().basisIndex = static_cast<uint8_t>(basis);
        SetStrengths(p, 0, values);
        p.app.SetTicked(0, true);
        p.view->RunCommand(cmd::kBatchEvaluate);
        byCommand = Boxes(p);
      }
      BatchPanes p(1);
      p.app.settings().basisIndex = static_cast<uint8_t>(basis);
      SetStrengths(p, 0, values);
      p.app.SetTicked(0, true);
      auto* mode = p.batch->findChild<QCheckBox*>("1328");
      // The first click computes as the command does and enters batch mode; the second click
      // leaves it.
      mode->click();
      EXPECT_TRUE(p.batch->batchMode());
      EXPECT_EQ(Boxes(p), byCommand) << "basis " << basis << " mean " << values[0];
      mode->click();
      EXPECT_FALSE(p.batch->batchMode());
    }
  }
  // The rejected batch shows "--" and says why.
  BatchPanes p(1);
  SetStrengths(p, 0, MeanAndDeviation(24.0, 4.6));
  p.app.SetTicked(0, true);
  p.batch->findChild<QCheckBox*>("1328")->click();
  EXPECT_EQ(Box(p, "1321"), "--");
  EXPECT_EQ(p.batch->findChild<QLabel*>("batchNote")->text().toStdString(),
            "不能按批推定：平均值 24.0 MPa 小于 25.0 MPa，标准差 4.60 MPa 大于 4.50 MPa");
}

TEST(BatchPanel, ANoteSaysWhyABatchIsRejectedOrThatItsMembersDiffer) {
  struct Case { double mean; double deviation; int basis; const char* note; };
  const Case cases[] = {
      {24.0, 4.6, 0, "不能按批推定：平均值 24.0 MPa 小于 25.0 MPa，标准差 4.60 MPa 大于 4.50 MPa"},
      {40.0, 5.6, 0, "不能按批推定：平均值 40.0 MPa 在 25.0～60.0 MPa 之间，标准差 5.60 MPa 大于 5.50 MPa"},
      {40.0, 5.4, 0, ""},
      {40.0, 5.4, 1, ""},
  };
  for (const auto& c : cases) {
    // BatchRejectionReason is called directly on hand-filled statistics; basis 0 and 1 give an
    // empty note for 40.0 with 5.4.
    BatchStatisticsResult stats;
    stats.areaCount = 2;
    stats.mean = c.mean;
    stats.stdDev = c.deviation;
    EXPECT_EQ(BatchRejectionReason(stats, BatchSettings{c.basis, 0, 0}), c.note) << c.mean;
  }
  BatchStatisticsResult single;
  single.areaCount = 1;
  single.mean = 30.0;
  // One area with deviation −1.0 gives the one-area note under basis 2.
  single.stdDev = -1.0;
  EXPECT_EQ(BatchRejectionReason(single, BatchSettings{2, 0, 0}), "不能按批推定：只有一个测区，没有标准差");

  // Members of different grades or standards: the panel warns.
  BatchPanes p(3);
  // Member 1 differs in grade and member 2 in standard, so ticking 0 and 1 names the grade only
  // and adding 2 names both.
  SetFieldGbk(p.app.document().members().ElementAt(1).designGrade, "C40");
  p.app.document().members().ElementAt(2).standard = 9;
  for (int i = 0; i < 3; ++i) SetStrengths(p, i, {30.0, 34.0});
  p.app.SetTicked(0, true);
  p.app.SetTicked(1, true);
  p.view->RunCommand(cmd::kBatchEvaluate);
  EXPECT_EQ(p.batch->findChild<QLabel*>("batchNote")->text().toStdString(), "注意：所选构件的设计等级不同");
  p.app.SetTicked(2, true);
  p.view->RunCommand(cmd::kBatchEvaluate);
  EXPECT_EQ(p.batch->findChild<QLabel*>("batchNote")->text().toStdString(),
            "注意：所选构件的设计等级和规程不同");
}

TEST(BatchPanel, AnAreaOutsideTheRangeLeavesTheBatchWithoutEstimateInEveryBasis) {
  BatchPanes p(2);
  SetStrengths(p, 0, {30.0, 34.0, 28.0});
  // Areas at 0.0 give a minimum of "<10.0" and "---" for the mean, the deviation and each estimate
  // box of the basis.
  SetStrengths(p, 1, {0.0, 0.0});  // both areas converted below the curve
  p.app.SetTicked(0, true);
  p.app.SetTicked(1, true);
  for (int basis : {0, 1, 2}) {
    p.app.settings().basisIndex = static_cast<uint8_t>(basis);
    p.view->RunCommand(cmd::kBatchEvaluate);
    EXPECT_EQ(Box(p, "1013"), "<10.0") << basis;
    EXPECT_EQ(Box(p, "1015"), "---") << basis;
    EXPECT_EQ(Box(p, "1012"), "---") << basis;
    for (const char* estimate : basis == 0 ? std::vector<const char*>{"1321"}
                                           : std::vector<const char*>{"1322", "1324"}) {
      EXPECT_EQ(Box(p, estimate), "---") << basis << estimate;
    }
    EXPECT_EQ(p.batch->findChild<QLabel*>("batchNote")->text().toStdString(),
              "不能按批推定：测区强度超出换算范围")
        << basis;
  }
  // Without the member below the range the batch is evaluated again.
  p.app.SetTicked(1, false);
  p.app.settings().basisIndex = 0;
  p.view->RunCommand(cmd::kBatchEvaluate);
  // Only 30, 34 and 28 remain: mean 30.67 gives "30.7", squared deviations 18.67 over 2 give
  // 3.055, shown as "3.06".
  EXPECT_EQ(Box(p, "1013"), "28.0");
  EXPECT_EQ(Box(p, "1015"), "30.7");
  EXPECT_EQ(Box(p, "1012"), "3.06");
}

TEST(BatchPanel, OpeningOrCreatingAnotherDocumentClearsThePanel) {
  for (bool create : {false, true}) {
    BatchPanes p(2);
    // The member file is written first so OpenRecent has a real file to open.
    std::string path = p.dir.file("other.KVRA");
    ASSERT_TRUE(p.app.document().WriteMemberFile(path));
    SetStrengths(p, 0, {30.0, 34.0});
    SetStrengths(p, 1, {31.0, 35.0});
    p.app.SetTicked(0, true);
    p.app.SetTicked(1, true);
    p.app.settings().basisIndex = 0;
    p.view->RunCommand(cmd::kBatchEvaluate);
    ASSERT_NE(Box(p, "1015"), "0.0");
    if (create) {
      ASSERT_TRUE(p.app.commands().NewDocument());
    } else {
      ASSERT_TRUE(p.app.commands().OpenRecent(path));
    }
    EXPECT_FALSE(p.batch->batchMode()) << create;
    EXPECT_FALSE(p.batch->findChild<QCheckBox*>("1328")->isChecked()) << create;
    // Each of the seven boxes returns to its zero text and the note is emptied, whether a file was
    // opened or a document created.
    EXPECT_EQ(Boxes(p), QStringList({"0.0", "0.0", "0.00", "0.00", "0.0", "0.0", "0.0"})) << create;
    EXPECT_EQ(p.batch->values().mean, 0.0);
    EXPECT_EQ(p.batch->findChild<QLabel*>("batchNote")->text(), "");
  }
}

TEST(BatchPanel, CoresOfTheBatchCorrectEveryArea) {
  BatchPanes p(2);
  std::vector<double> values(6, 30.0);
  SetStrengths(p, 0, values);
  SetStrengths(p, 1, {28.0, 32.0});
  MemberRecord& first = p.app.document().members().ElementAt(0);
  first.correctionMode = 0;
  // Six cores of 32.0 over areas of 30.0 give a correction of 2.00, which is also added to member
  // 1's areas: mean (6·32 + 30 + 34)/8 = 32.0.
  for (int i = 0; i < 6; ++i) first.coreStrength[i] = 32.0f;
  p.app.SetAllTicked(true);
  p.batch->RunBatchCommand();
  EXPECT_EQ(Box(p, "1319"), "2.00");
  EXPECT_EQ(Box(p, "1013"), "30.0");  // 28.0 + 2.0, a member without cores
  EXPECT_EQ(Box(p, "1015"), "32.0");
}

}  // namespace
}  // namespace korvane
