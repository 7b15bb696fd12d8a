/*
 * Tests AskAboutFindings with a recording UI. Notices alone, or no findings at all, return Proceed
 * and show nothing. An error plus a warning produces one message with three buttons, where choices
 * 0, 1 and 2 map to ShowFindings, Proceed and Cancel, and a choice of -1 also gives Cancel.
 */
#include <gtest/gtest.h>

#include <vector>

#include "check/check_prompt.h"
#include "support/test_support.h"

namespace korvane {
namespace {

std::vector<Finding> Findings(std::vector<Severity> severities) {
  std::vector<Finding> out;
  for (Severity s : severities) out.push_back({0, rule::kAreas, s, "x", FindingField::Readings});
  return out;
}

TEST(CheckPrompt, NoticesAloneAskNothing) {
  test::RecordingUi ui;
  EXPECT_EQ(AskAboutFindings(Findings({Severity::Notice, Severity::Notice}), ui), CheckPromptAnswer::Proceed);
  EXPECT_EQ(AskAboutFindings({}, ui), CheckPromptAnswer::Proceed);
  EXPECT_TRUE(ui.messages.empty());
}

TEST(CheckPrompt, ButtonsDecide) {
  struct Case {
    int choice;
    CheckPromptAnswer answer;
  } cases[] = {{0, CheckPromptAnswer::ShowFindings},
               {1, CheckPromptAnswer::Proceed},
               {2, CheckPromptAnswer::Cancel},
               {-1, CheckPromptAnswer::Cancel}};
  for (const Case& c : cases) {
    test::RecordingUi ui;
    ui.choices.push_back(c.choice);
    EXPECT_EQ(AskAboutFindings(Findings({Severity::Error, Severity::Warning, Severity::Notice}), ui), c.answer);
    ASSERT_EQ(ui.messages.size(), 1u);
    // The notice is not counted, so three findings make 2 problems, and the detail counts one
    // error and one warning.
    EXPECT_EQ(ui.messages[0].text, "发现2个问题");
    EXPECT_NE(ui.messages[0].detail.find("错误1个，警告1个"), std::string::npos) << ui.messages[0].detail;
    EXPECT_EQ(ui.choiceButtons, (std::vector<std::string>{"查看", "继续", "取消"}));
  }
}

}  // namespace
}  // namespace korvane
