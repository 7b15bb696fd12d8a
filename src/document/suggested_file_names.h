#pragma once
// The file names offered when a project's pages or reports are written to files: beside the
// project file, named after the project, so that the output is found next to its data.

#include <string>
#include <string_view>

namespace korvane {

// A name usable as one file name: characters a file system refuses (/ \ : * ? " < > |, line
// breaks) become "_", surrounding blanks go.
std::string FileNameSafe(std::string_view utf8);

// The folder of projectPath, or fallbackFolder for a project without a file.
std::string ProjectFolder(std::string_view projectPath, std::string_view fallbackFolder);

// What a project is called in file names: the file's own name without its extension, else the
// project name (工程名称, UTF-8), else "回弹检测".
std::string ProjectBaseName(std::string_view projectPath, std::string_view projectNameUtf8);

// "<folder>/<project>.pdf" for printing to a file.
std::string SuggestedPdfPath(std::string_view projectPath, std::string_view projectNameUtf8,
                             std::string_view fallbackFolder);

// "<folder>/<project>-<format>.<extension>" for a report.
std::string SuggestedReportPath(std::string_view projectPath, std::string_view projectNameUtf8,
                                std::string_view formatNameUtf8, std::string_view extension,
                                std::string_view fallbackFolder);

}  // namespace korvane
