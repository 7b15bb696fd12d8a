#pragma once
// 生成报告 and 调用报告 of the 工具 menu.

#include <functional>
#include <string>

class QWidget;

namespace korvane {

class OpenProject;

// The report command: dialog 136, the format's checks, the report written with a progress
// dialog (Cancel stops it and writes nothing), then the document opened through open.
void RunReportCommand(OpenProject& app, QWidget* parent, const std::function<void(const std::string&)>& open);

// Opens a document with the desktop's default application.
void OpenWithDesktop(const std::string& path);

// 调用报告: the separate report program REPORT/Report of the application folder when it is
// there, else the Report folder in the file manager.
void OpenReportTool(OpenProject& app);

}  // namespace korvane
