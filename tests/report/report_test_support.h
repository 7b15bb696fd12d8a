#pragma once
// Helpers of the report tests: members with stored results, the input of a report, and the
// produced documents opened again (unzip + XML) for their texts.

#include <gtest/gtest.h>
#include <pugixml.hpp>

#include <string>
#include <vector>

#include "records/member_list.h"
#include "records/project_info.h"
#include "report/report_input.h"
#include "support/test_support.h"

namespace korvane::test {

// The application folder of the build (its Report/ holds the built templates).
std::string BuiltAppDir();

// A member with stored readings and results: area a has readings 30 + a, mean 30 + a, etc.
MemberRecord ResultMember(const std::string& utf8Name, int areas);
void SetUtf8(char* field, std::size_t width, const std::string& utf8);
#define SET_UTF8(field, text) ::korvane::test::SetUtf8(field, sizeof(field), text)

ProjectInfo SampleProject();

struct ReportFixture {
  MemberList members;
  ProjectInfo project = SampleProject();
  std::vector<std::string> statuses;
  ReportInput Input(std::vector<int> tickedMembers, int current = 0);
};

struct Docx {
  pugi::xml_document doc;
  std::vector<std::string> paragraphs;                     // every paragraph, in order
  std::vector<std::vector<std::vector<std::string>>> tables;  // table, row, cell texts
  int pageBreaks = 0;
  std::string headerText;
};
// Opens a produced .docx; fails the test when it is not a readable package.
void OpenDocx(const std::string& path, Docx& out);
bool HasParagraph(const Docx& d, const std::string& text);

// The cells of the first sheet of a produced .xlsx by address.
struct Xlsx {
  std::vector<std::pair<std::string, std::string>> cells;  // address, value
  std::vector<std::string> merges;
  std::string Value(const std::string& address) const;
  bool Has(const std::string& address) const;
  bool IsNumber(const std::string& address) const;
  std::vector<std::string> numbers;  // addresses holding numbers
};
void OpenXlsx(const std::string& path, Xlsx& out);

// A report test: the members and project in fx, the report checked and written as the
// commands do (into a temporary folder), then opened again; a refusal fails the test.
class ReportTest : public ::testing::Test {
 protected:
  void Make(int format, ReportInput in, Docx& d) {
    if (Produce(format, in, "report.docx")) OpenDocx(dir.file("report.docx"), d);
  }
  void Make(int format, ReportInput in, Xlsx& x) {
    if (Produce(format, in, "sheet.xlsx")) OpenXlsx(dir.file("sheet.xlsx"), x);
  }
  TempDir dir;
  RecordingUi ui;
  ReportFixture fx;

 private:
  bool Produce(int format, ReportInput& in, const std::string& name);
};

}  // namespace korvane::test
