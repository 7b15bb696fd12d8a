#pragma once
// 生成报告 and 调用报告 of the 工具 menu.

#include <functional>
#include <string>
#include <string_view>

class QWidget;

namespace korvane {

class OpenProject;

// Said in the status line when the project changed while its report was made.
inline constexpr std::string_view kReportFromSnapshotStatus = "报告按开始生成时的工程写成，其间的修改不在报告中。";

// The report command: dialog 136, the format's checks, the report written off the window's
// thread from a copy of the project, with a progress dialog (取消 stops it: no file is
// written and an existing one stays as it was), then the document opened through open.
void RunReportCommand(OpenProject& app, QWidget* parent, const std::function<void(const std::string&)>& open);

// Opens a document with the desktop's default application.
void OpenWithDesktop(const std::string& path);

// 调用报告: the separate report program REPORT/Report of the application folder when it is
// there, else the Report folder in the file manager.
void OpenReportTool(OpenProject& app);

}  // namespace korvane
