/*
 * Holds the menu text, tooltip and status prompt of each command in one constant array that is
 * looked up by id. A second array of ids gives the order of the toolbar buttons. Both arrays live
 * in static storage, so the spans and pointers the functions hand out stay valid for the whole
 * run.
 */
#include "model/command_table.h"

#include <algorithm>
#include <array>

#include "model/command_ids.h"

namespace korvane {
namespace {

using namespace cmd;

// In a menu text, & marks the access letter and the part after a tab is the shortcut shown beside
// the item. An empty string means the command has no text of that kind, and kCut keeps an entry
// with all three empty.
constexpr std::array kCommands = std::to_array<CommandText>({
    {kNew, "新建(&N)\tCtrl+N", "新建", "建立新文档"},
    {kOpen, "打开(&O)...\tCtrl+O", "打开", "打开一个现有文档"},
    {kSave, "保存(&S)\tCtrl+S", "保存", "保存活动文档"},
    {kSaveAs, "另存为(&A)...", "", ""},
    {kPrint, "打印(&P)...\tCtrl+P", "打印", "打印活动文档"},
    {kPrintPreview, "打印预览(&V)", "打印预览", "打印预览"},
    {kPrintSetup, "打印设置(&R)...", "", ""},
    {kClearRecent, "清除最近文件", "", ""},
    {kExit, "退出(&X)", "退出", "退出应用程序；提示保存文档"},
    {kCopy, "复制构件信息", "复制构件信息", ""},
    {kPaste, "粘贴", "粘贴", "插入剪贴板内容"},
    {kDeleteMembers, "删除构件", "删除构件", ""},
    {kToggleTeaching, "切换版本", "", ""},
    {kStaff, "人员信息", "人员信息", ""},
    {kComplete10, "补全10个测区", "", ""},
    {kComplete15, "补全15个测区", "", ""},
    {kComplete20, "补全20个测区", "", ""},
    {kImportReadings, "导入回弹值(CSV)...", "", "从CSV文件导入当前构件的回弹值：每行一个测区，16个回弹值，可加碳化深度"},
    {kPasteReadings, "粘贴回弹值", "", "把从电子表格复制的回弹值（每行一个测区）粘贴到当前构件"},
    {kViewToolbar, "工具栏(&T)", "显隐工具栏", "显示或隐藏工具栏"},
    {kViewStatusBar, "状态栏(&S)", "显隐状态栏", "显示或隐藏状态栏"},
    {kHighlightDiscarded, "剔除数据", "", ""},
    {kAgeCorrection, "龄期修正", "", ""},
    {kStrengthCorrection, "强度修正", "", ""},
    {kCalibration, "率定值", "", ""},
    {kMakeReport, "生成报告", "生成报告", ""},
    {kRunReportProgram, "调用报告", "调用报告", ""},
    {kUpload, "传输数据", "", ""},
    {kBatchEvaluate, "计算批构件", "", ""},
    {kAbout, "关于 Korvane(&A)...", "关于", "显示程序信息，版本号和版权"},
    {kUpgrade, "软件升级", "", ""},
    {kAddMember, "增加构件", "添加构件", ""},
    {kBatchAdd, "批量添加构件", "批量添加构件", ""},
    {kAddArea, "增加测区", "增加测区", ""},
    {kDeleteArea, "删除测区", "删除测区", ""},
    {kAdd5Areas, "增加5个测区", "", ""},
    {kAdd10Areas, "增加10个测区", "", ""},
    {kAdd20Areas, "增加20个测区", "", ""},
    {kReadingsInput, "回弹值与碳化值输入...", "", "输入当前构件的回弹值和碳化深度（教学版本）"},
    {kProjectInfo, "", "工程信息", ""},
    {kChooseStandard, "", "选择规程", "为当前构件选择规程曲线"},
    {kDefaultStandardCmd, "", "全国规程", "当前构件改用全国规程 JGJ/T 23-2011"},
    {kTickAll, "全选", "", ""},
    {kToggleTicks, "有效性修改", "", ""},
    {kImportFile, "导入文件", "", ""},
    {kSaveTicked, "另存选中构件", "", ""},
    {kRenameMember, "修改构件名称", "", ""},
    {kNextPane, "下一窗格\tF6", "下一窗格", "切换到下一个窗格"},
    {kPrevPane, "前一窗格\tShift+F6", "前一窗格", "切换回前一个窗格"},
    {kUndo, "撤销(&U)\tCtrl+Z", "撤销", "撤销最后一步操作"},
    {kRedo, "重做(&R)\tCtrl+Y", "重做", "重做上次撤销的操作"},
    {kCut, "", "", ""},
});

// Zeros are separators between button groups. With separators at positions 3, 6, 9 and 19, the 23
// slots give 19 buttons.
constexpr std::array kToolbar = std::to_array<int>({
    kNew, kOpen, kSave, 0, kCopy, kPaste, 0, kPrintPreview, kPrint, 0, kAddMember, kBatchAdd,
    kDeleteMembers, kAddArea, kDeleteArea, kProjectInfo, kChooseStandard, kDefaultStandardCmd,
    kStaff, 0, kMakeReport, kRunReportProgram, kAbout,
});

}  // namespace

// The span views the static array directly, so callers iterate the table itself in its declared
// order.
std::span<const CommandText> AllCommandTexts() { return kCommands; }

// Scans the table in order and returns the first entry with a matching id. An id with no entry,
// such as kFocusMemberFilter or kViewMemberChart, gives nullptr, which callers must handle.
const CommandText* FindCommandText(int id) {
  auto it = std::find_if(kCommands.begin(), kCommands.end(),
                         [id](const CommandText& c) { return c.id == id; });
  return it == kCommands.end() ? nullptr : &*it;
}

std::span<const int> ToolbarLayout() { return kToolbar; }

}  // namespace korvane
