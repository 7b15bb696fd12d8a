#pragma once
// 传输数据: the upload dialog, then the received file opened as the document.

class QWidget;

namespace korvane {

class OpenProject;

void RunUploadCommand(OpenProject& app, QWidget* parent);

}  // namespace korvane
