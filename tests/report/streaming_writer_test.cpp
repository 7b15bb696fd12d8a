// The streaming report writer against the tree-based filling it replaced: for every format,
// on the demonstration project and on random projects of all standards, the unpacked parts
// of the written package equal those the tree-based filling gives for the same values.

#include <gtest/gtest.h>

#include <random>
#include <sstream>

#include "calc/standards_catalogue.h"
#include "cli/cli.h"
#include "cli/demo_project.h"
#include "datafile/member_file.h"
#include "records/gbk_text.h"
#include "report/docx_fill.h"
#include "report/make_report.h"
#include "report/report_catalogue.h"
#include "report/report_test_support.h"
#include "report/spreadsheet_formats.h"
#include "report/xlsx_sheet.h"
#include "report/zip_package.h"
#include "tree_docx_fill.h"

namespace korvane {
namespace {

// The values with every list read whole, as the tree-based filling takes them.
FillData Materialized(const FillData& data) {
  FillData whole;
  whole.fields = data.fields;
  whole.merges = data.merges;
  whole.pictures = data.pictures;
  for (const auto& [name, items] : data.lists) {
    for (const FillData& item : items) whole.lists[name].push_back(Materialized(item));
    whole.lists[name];
  }
  for (const auto& [name, open] : data.streams) {
    auto& items = whole.lists[name];
    ListReader read = open();
    std::vector<FillData> piece;
    while (true) {
      auto more = read(piece);
      EXPECT_TRUE(more.ok()) << name;
      if (!more || !*more) break;
      for (const FillData& item : piece) items.push_back(Materialized(item));
    }
  }
  return whole;
}

// Writes a project of count members to path: the demonstration's, the first four named by
// building, floor and kind (as the building summaries need); with allStandards every
// member's standard drawn at random from all of them, and more names of that kind.
void WriteProject(const std::string& path, int count, std::uint32_t seed, bool allStandards) {
  cli::DemoProject demo = cli::MakeDemoProject(count, seed);
  std::mt19937 rng(seed);
  const char* kinds = "ZLQ";
  const char* first[] = {"1#1FZ101", "1#1FL102", "1#2FQ103", "1#2FZ104"};
  for (std::size_t i = 0; i < demo.members.size(); ++i) {
    MemberRecord& m = demo.members[i];
    if (i < 4) SET_UTF8(m.name, first[i]);
    if (!allStandards) continue;
    m.standard = static_cast<int8_t>(rng() % kStandardCount);
    if (i >= 4 && i % 2 == 0) {
      std::string name = "1#" + std::to_string(1 + rng() % 3) + "F" + kinds[rng() % 3] + std::to_string(100 + i);
      SET_UTF8(m.name, name);
    }
  }
  // The summary by kind (format 8) takes members whose names start with their kind's letter.
  if (demo.members.size() > 5) SET_UTF8(demo.members[5].name, "Q105");
  ASSERT_TRUE(WriteMemberFile(path, demo.staff, demo.project, demo.members).ok());
}

struct Project {
  std::unique_ptr<cli::LoadedProject> loaded;
  std::string label;
};

class StreamingWriter : public ::testing::Test {
 protected:
  Project Load(const std::string& path, const std::string& label) {
    std::ostringstream err;
    auto loaded = cli::LoadEvaluated(path, test::BuiltAppDir(), false, err, /*allowRuleFaults=*/true);
    EXPECT_TRUE(loaded.ok()) << label << ": " << (loaded ? err.str() : loaded.error());
    return Project{loaded ? std::move(*loaded) : nullptr, label};
  }

  // The input of a report of the chosen members, or nullopt when the format refuses them.
  std::optional<ReportInput> Input(const cli::LoadedProject& p, int format, const std::vector<int>& chosen) {
    const MemberList& members = p.document.members();
    ReportInput in;
    in.members = &members;
    in.ticked.assign(static_cast<std::size_t>(members.GetSize()), 0);
    for (int i : chosen) in.ticked[static_cast<std::size_t>(i)] = 1;
    in.project = &p.document.project();
    in.today = CivilDate{2026, 12, 14};
    in.range = [&p, &members](const MemberRecord& m) {
      auto i = static_cast<std::size_t>(&m - members.data());
      return i < p.ranges.size() ? StrengthRange{p.ranges[i].first, p.ranges[i].second} : StrengthRange{};
    };
    if (!CheckReport(format, in)) return std::nullopt;
    return in;
  }

  // Members a format may take: all, else those of ten areas, else those of five or fewer,
  // else those named by building, floor and kind.
  std::optional<ReportInput> AnyInput(const cli::LoadedProject& p, int format) {
    const MemberList& members = p.document.members();
    std::vector<int> all, ten, few, named;
    for (int i = 0; i < members.GetSize(); ++i) {
      all.push_back(i);
      if (members.ElementAt(i).areaCount == 10) ten.push_back(i);
      if (members.ElementAt(i).areaCount <= 5) few.push_back(i);
      if (i < 4) named.push_back(i);
    }
    for (const auto* chosen : {&all, &ten, &few, &named}) {
      if (chosen->empty()) continue;
      if (auto in = Input(p, format, *chosen)) return in;
    }
    return std::nullopt;
  }

  // Writes one word-processor format both ways and compares every part.
  void CompareWord(const Project& p, int format, bool withPicture) {
    auto in = AnyInput(*p.loaded, format);
    if (!in) return;
    ++covered[format];
    std::string templatePath = ReportTemplatePath(test::BuiltAppDir(), format, in->commonAreaCount);
    auto data = BuildWordReport(format, *in);
    ASSERT_TRUE(data.ok()) << data.error();
    if (withPicture) data->pictures[std::string(kQrField)] = std::string("\x89PNG-stand-in", 13);
    FillData whole = Materialized(*data);

    auto tree = ZipPackage::Read(templatePath);
    ASSERT_TRUE(tree.ok()) << tree.error();
    Status treeFilled = tree::TreeFillDocx(*tree, whole);

    auto streamed = ZipPackage::Read(templatePath);
    ASSERT_TRUE(streamed.ok());
    std::string out = dir.file("out.docx");
    Status written = WriteFilledDocx(*streamed, *data, out, "t");
    ASSERT_EQ(treeFilled.ok(), written.ok()) << p.label << " format " << format << ": "
                                             << (treeFilled ? written.error() : treeFilled.error());
    if (!written) return;
    auto reread = ZipPackage::Read(out);
    ASSERT_TRUE(reread.ok()) << reread.error();
    ComparePackages(tree->parts(), reread->parts(), p.label + " format " + std::to_string(format));
  }

  // Writes one spreadsheet format both ways: the sheet filled in memory with a copy of the
  // block for each member, and block by block into the file.
  void CompareSheet(const Project& p, int format, bool withPicture) {
    auto in = AnyInput(*p.loaded, format);
    if (!in) return;
    ++covered[format];
    std::string templatePath = ReportTemplatePath(test::BuiltAppDir(), format, in->commonAreaCount);
    const std::string qr = "{{qr}}";
    const std::string png("\x89PNG-stand-in", 13);
    auto tree = ZipPackage::Read(templatePath);
    ASSERT_TRUE(tree.ok()) << tree.error();
    auto treeSheet = XlsxSheet::Open(std::move(*tree));
    ASSERT_TRUE(treeSheet.ok()) << treeSheet.error();
    ASSERT_TRUE(FillSpreadsheetReport(format, *treeSheet, *in).ok());
    std::vector<std::string> qrCells = treeSheet->FindCells(qr);
    for (const auto& cell : qrCells) treeSheet->SetText(cell, "");
    if (withPicture && !qrCells.empty()) ASSERT_TRUE(treeSheet->AddPicture(qrCells.front(), png, 1080000).ok());
    ASSERT_TRUE(treeSheet->Save(dir.file("tree.xlsx")).ok());

    auto streamed = ZipPackage::Read(templatePath);
    ASSERT_TRUE(streamed.ok());
    auto sheet = XlsxSheet::Open(std::move(*streamed));
    ASSERT_TRUE(sheet.ok());
    std::vector<std::string> templateQr = sheet->FindCells(qr);
    if (withPicture && !templateQr.empty()) ASSERT_TRUE(sheet->AddPicture(templateQr.front(), png, 1080000).ok());
    Status written = WriteSpreadsheetReport(format, *sheet, *in, dir.file("streamed.xlsx"), qr);
    ASSERT_TRUE(written.ok()) << written.error();
    auto a = ZipPackage::Read(dir.file("tree.xlsx"));
    auto b = ZipPackage::Read(dir.file("streamed.xlsx"));
    ASSERT_TRUE(a.ok() && b.ok());
    ComparePackages(a->parts(), b->parts(), p.label + " format " + std::to_string(format));
  }

  static void ComparePackages(const std::map<std::string, std::string>& expected,
                              const std::map<std::string, std::string>& got, const std::string& label) {
    std::vector<std::string> names, gotNames;
    for (const auto& e : expected) names.push_back(e.first);
    for (const auto& e : got) gotNames.push_back(e.first);
    ASSERT_EQ(gotNames, names) << label;
    for (const auto& [name, bytes] : expected) {
      const std::string& other = got.at(name);
      if (other == bytes) continue;
      std::size_t at = 0;
      while (at < bytes.size() && at < other.size() && bytes[at] == other[at]) ++at;
      std::size_t from = at > 80 ? at - 80 : 0;
      ADD_FAILURE() << label << ": " << name << " differs at byte " << at << " of " << bytes.size() << "/"
                    << other.size() << "\n tree:     " << bytes.substr(from, 200) << "\n streamed: "
                    << other.substr(from, 200);
      return;
    }
  }

  test::TempDir dir;
  std::map<int, int> covered;  // projects each format was written for
};

TEST_F(StreamingWriter, EveryFormatWritesTheSamePartsAsTheTreeBasedFilling) {
  std::string demo = dir.file("演示.KVRA");
  WriteProject(demo, 12, 1, false);
  std::vector<Project> projects;
  projects.push_back(Load(demo, "demonstration"));
  for (std::uint32_t seed = 1; seed <= 20; ++seed) {
    std::string path = dir.file("random" + std::to_string(seed) + ".KVRA");
    WriteProject(path, 6, seed, true);
    projects.push_back(Load(path, "random project " + std::to_string(seed)));
  }
  for (const Project& p : projects) {
    ASSERT_TRUE(p.loaded) << p.label;
    for (int format = 0; format < kReportFormatCount; ++format) {
      if (FindReportFormat(format)->engine == ReportEngine::Word) CompareWord(p, format, &p == &projects.front());
      else CompareSheet(p, format, &p == &projects.front());
      if (HasFatalFailure()) return;
    }
  }
  for (int format = 0; format < kReportFormatCount; ++format) {
    EXPECT_GT(covered[format], 0) << "format " << format << " was never written";
  }
}

}  // namespace
}  // namespace korvane
