/*
 * Gives every command a fixed integer id as a compile-time constant in korvane::cmd. The text
 * table and the toolbar layout in command_table.cpp then name commands rather than numbers. The
 * ids must stay distinct and nonzero. FindCommandText returns the first entry whose id matches, so
 * a duplicate would hide the later entry's texts. ToolbarLayout reads 0 as a separator.
 */
#pragma once
// Resource numbers of the commands (menu 128, toolbar 128, context menus 135 and 130, the
// framework's standard commands).

namespace korvane::cmd {

// Framework commands.
inline constexpr int kNew = 57600;
inline constexpr int kOpen = 57601;
inline constexpr int kSave = 57603;
inline constexpr int kSaveAs = 57604;
inline constexpr int kPrintSetup = 57606;
inline constexpr int kPrint = 57607;
inline constexpr int kPrintPreview = 57609;
inline constexpr int kCopy = 57634;
inline constexpr int kCut = 57635;
inline constexpr int kPaste = 57637;
inline constexpr int kUndo = 57643;
inline constexpr int kRedo = 57644;
inline constexpr int kAbout = 57664;
inline constexpr int kExit = 57665;
inline constexpr int kNextPane = 57680;
inline constexpr int kPrevPane = 57681;
inline constexpr int kUpgrade = 57859;
inline constexpr int kViewToolbar = 59392;
inline constexpr int kViewStatusBar = 59393;

// Commands of the system.
inline constexpr int kReadingsInput = 32771;
// The project-information command has an empty menu text in command_table.cpp and appears in
// ToolbarLayout, so it is reached through its toolbar button.
inline constexpr int kProjectInfo = 32772;
inline constexpr int kStaff = 32773;
inline constexpr int kChooseStandard = 32774;
inline constexpr int kTickAll = 32777;
inline constexpr int kMakeReport = 32778;
inline constexpr int kHighlightDiscarded = 32779;
inline constexpr int kImportFile = 32780;
inline constexpr int kSaveTicked = 32781;
inline constexpr int kDeleteMembers = 32782;
inline constexpr int kBatchEvaluate = 32783;
inline constexpr int kUpload = 32784;
inline constexpr int kAddArea = 32785;
inline constexpr int kDeleteArea = 32786;
inline constexpr int kAgeCorrection = 32787;
inline constexpr int kStrengthCorrection = 32788;
inline constexpr int kToggleTeaching = 32789;
inline constexpr int kAddMember = 32790;
inline constexpr int kCalibration = 32791;
inline constexpr int kRecent1 = 32793;
inline constexpr int kRecent4 = 32796;
inline constexpr int kClearRecent = 32798;
inline constexpr int kToggleTicks = 32800;
inline constexpr int kBatchAdd = 32801;
inline constexpr int kRunReportProgram = 32803;
inline constexpr int kRenameMember = 32804;
// Like kProjectInfo and kChooseStandard, this command has only a tooltip and a prompt in the text
// table, with no menu text.
inline constexpr int kDefaultStandardCmd = 32805;
inline constexpr int kAdd5Areas = 32807;
inline constexpr int kAdd10Areas = 32809;
inline constexpr int kAdd20Areas = 32811;
// The ids do not follow the counts: 15 areas has the lowest of the three, so no id can be computed
// from its count and code must use the named constants.
inline constexpr int kComplete15 = 32815;
inline constexpr int kComplete10 = 32816;
inline constexpr int kComplete20 = 32817;
inline constexpr int kImportReadings = 32841;
inline constexpr int kFocusMemberFilter = 32842;
inline constexpr int kPasteReadings = 32843;
inline constexpr int kViewMemberChart = 32844;

}  // namespace korvane::cmd
