// Every report format made from the demonstration project through the command line and read
// back: each field of the template carries a value, and the readings of every test area
// (carbonation readings too) stand in the row of that area, compared with the member file.
// The Word templates are copied with each field wrapped in ⟦name:…⟧, so the filled document
// shows which value each field received.

#include <gtest/gtest.h>

#include <cstdio>
#include <filesystem>
#include <map>
#include <regex>
#include <set>
#include <sstream>

#include "cli/cli.h"
#include "document/document.h"
#include "records/member_helpers.h"
#include "report/report_catalogue.h"
#include "report/report_test_support.h"
#include "report/zip_package.h"
#include "support/test_support.h"

namespace korvane {
namespace {

namespace fs = std::filesystem;

std::string Text(const char* format, double v) {
  char buf[32];
  std::snprintf(buf, sizeof buf, format, v);
  return buf;
}

// One field as the filled document shows it.
struct FieldValue {
  std::string name;
  std::string value;
};

// The ⟦name:value⟧ marks of a text, in order.
std::vector<FieldValue> Marks(const std::string& text) {
  static const std::regex mark("⟦([A-Za-z0-9_]+):((?:(?!⟧)[\\s\\S])*)⟧");
  std::vector<FieldValue> out;
  for (std::sregex_iterator it(text.begin(), text.end(), mark), end; it != end; ++it) {
    out.push_back({(*it)[1].str(), (*it)[2].str()});
  }
  return out;
}

// The application folder of the build with its Report/ templates replaced by marked copies.
std::string MarkedAppDir(const test::TempDir& dir) {
  fs::path app = dir.path() / "app";
  fs::create_directories(app / "Report");
  fs::path built = test::BuiltAppDir();
  for (const auto& entry : fs::directory_iterator(built)) {
    if (entry.path().filename() != "Report") fs::create_symlink(entry.path(), app / entry.path().filename());
  }
  static const std::regex field("\\{\\{([A-Za-z0-9_]+)\\}\\}");
  for (const auto& entry : fs::directory_iterator(built / "Report")) {
    fs::path target = app / "Report" / entry.path().filename();
    if (entry.path().extension() != ".docx") {
      fs::copy_file(entry.path(), target);
      continue;
    }
    auto package = ZipPackage::Read(entry.path().string());
    EXPECT_TRUE(package.ok()) << entry.path();
    if (!package) continue;
    for (const auto& [name, bytes] : std::map<std::string, std::string>(package->parts())) {
      if (name.starts_with("word/") && name.ends_with(".xml")) {
        package->Put(name, std::regex_replace(bytes, field, "⟦$1:{{$1}}⟧"));
      }
    }
    EXPECT_TRUE(package->Save(target.string()).ok());
  }
  return app.string() + "/";
}

// The fields of a test-area row.
bool IsAreaField(const std::string& name) {
  static const std::set<std::string> names = {
      "r1", "r2", "r3", "r4", "r5", "r6", "r7", "r8", "r9", "r10", "r11", "r12", "r13", "r14", "r15", "r16",
      "c1", "c2", "c3", "no", "mean", "angleCorrection", "angleCorrected", "surfaceCorrection",
      "surfaceCorrected", "corrected", "carbonation", "converted", "convertedSp", "pumpedCorrection", "core",
      "final"};
  return names.count(name) > 0;
}

// Fields that may stay empty, and when.
bool MayBeEmpty(const std::string& field, const std::map<std::string, std::string>& row) {
  // A core strength only where a core was drilled; carbonation readings only in the areas
  // where the carbonation was measured.
  if (field == "core" || field == "c1" || field == "c2" || field == "c3") return true;
  // The grade of a building summary's grade group, written once into its merged cell.
  if (field == "grade") return true;
  // Rows of a record page after the member's last area.
  auto no = row.find("no");
  return no != row.end() && no->second.empty() && row.count("r1");
}

class FormatFill : public ::testing::Test {
 protected:
  void SetUp() override {
    std::ostringstream out, err;
    project = dir.file("演示工程.KVRA");
    ASSERT_EQ(cli::Run({"demo", project, "--members", "12"}, out, err), 0) << err.str();
    test::RecordingUi ui;
    ASSERT_TRUE(doc.ReadMemberFile(project, false, ui, {}));
    // The naming rule of format 5: building, floor, kind and axis.
    building = dir.file("楼.KVRA");
    Document named;
    ASSERT_TRUE(named.ReadMemberFile(project, false, ui, {}));
    const char* names[] = {"1#1FZ101", "1#1FL102", "1#2FQ103", "1#2FZ104"};
    for (int i = 0; i < 4; ++i) {
      MemberRecord m = named.members().GetAt(i);
      ASSERT_TRUE(NameNewMemberUtf8(m, names[i]).ok());
      named.members().SetAt(i, m);
    }
    ASSERT_TRUE(named.WriteMembersTo(building, std::vector<int>{0, 1, 2, 3}).ok());
    // Format 8: the kind letter first, then the location.
    const char* kindFirst[] = {"Z101", "L102", "Q103", "Z104"};
    for (int i = 0; i < 4; ++i) {
      MemberRecord m = named.members().GetAt(i);
      ASSERT_TRUE(NameNewMemberUtf8(m, kindFirst[i]).ok());
      named.members().SetAt(i, m);
    }
    kindLetters = dir.file("类.KVRA");
    ASSERT_TRUE(named.WriteMembersTo(kindLetters, std::vector<int>{0, 1, 2, 3}).ok());
    appDir = MarkedAppDir(dir);
  }

  // Members 2 (cored), 3 (five areas, slab tested upwards), 7 (carbonation in every area);
  // a format that needs one area count or has room for five areas gets members of one count.
  static std::vector<int> MembersFor(int format, int variant) {
    if (format == 5 || format == 8) return {0, 1, 2, 3};
    if (format == 6 || format == 7) return variant == 0 ? std::vector<int>{2, 7} : std::vector<int>{3, 9};
    if (format == 33) return {3, 9};
    return {2, 3, 7};
  }

  std::string Produce(int format, const std::vector<int>& members, const std::string& name) {
    std::string list;
    for (int i : members) list += (list.empty() ? "" : ",") + std::to_string(i);
    std::string out = dir.file(name);
    std::ostringstream o, e;
    const std::string& file = format == 5 ? building : format == 8 ? kindLetters : project;
    int rc = cli::Run({"report", file, "--format", std::to_string(format), "-o", out,
                       "--members", list, "--app-dir", appDir},
                      o, e);
    EXPECT_EQ(rc, 0) << format << ": " << e.str();
    return out + "." + std::string(ReportExtension(*FindReportFormat(format)));
  }

  // In document order, the rows of tables that hold readings: the fields of each row.
  static std::vector<std::map<std::string, std::string>> AreaRows(const test::Docx& d) {
    std::vector<std::map<std::string, std::string>> rows;
    for (const auto& table : d.tables) {
      for (const auto& cells : table) {
        std::string joined;
        for (const auto& c : cells) joined += c;
        std::map<std::string, std::string> fields;
        for (const auto& f : Marks(joined)) fields[f.name] = f.value;
        if (fields.count("r1") && !fields["no"].empty()) rows.push_back(fields);
      }
    }
    return rows;
  }

  void CheckWord(int format, const std::vector<int>& members, const std::string& path) {
    test::Docx d;
    test::OpenDocx(path, d);
    int marks = 0;
    std::vector<std::string> texts = d.paragraphs;  // the paragraphs of table cells too
    texts.push_back(d.headerText);
    for (const auto& t : texts) {
      EXPECT_EQ(t.find("{{"), std::string::npos) << format << ": " << t;
      for (const auto& f : Marks(t)) {
        ++marks;
        // Table rows are judged row by row below. The signed code is a picture, never text
        // (checked in report_qr_test). A batch with an estimate has no reason to give.
        EXPECT_TRUE(!f.value.empty() || IsAreaField(f.name) || f.name == "grade" || f.name == "qr" ||
                    f.name == "batchReason")
            << format << ": {{" << f.name << "}} empty";
      }
    }
    // Area fields, row by row: empty only where MayBeEmpty says so.
    for (const auto& table : d.tables) {
      for (const auto& cells : table) {
        std::string joined;
        for (const auto& c : cells) joined += c;
        std::map<std::string, std::string> row;
        for (const auto& f : Marks(joined)) row[f.name] = f.value;
        for (const auto& [name, value] : row) {
          EXPECT_TRUE(!value.empty() || MayBeEmpty(name, row)) << format << ": {{" << name << "}} empty in a row";
        }
      }
    }
    EXPECT_GT(marks, 0) << format;

    // Readings: exactly the members' areas, in order, each in its own row.
    auto rows = AreaRows(d);
    if (rows.empty()) return;  // a summary format
    bool carbonationReadings = rows.front().count("c1") > 0;
    std::size_t k = 0;
    for (int i : members) {
      const MemberRecord& m = doc.members().ElementAt(i);
      for (int a = 0; a < AreaCount(m); ++a, ++k) {
        ASSERT_LT(k, rows.size()) << format << ": member " << i << " area " << a + 1 << " has no row";
        auto& row = rows[k];
        EXPECT_EQ(row["no"], std::to_string(a + 1)) << format << " member " << i;
        for (int r = 0; r < kReadingsPerArea; ++r) {
          EXPECT_EQ(row["r" + std::to_string(r + 1)], std::to_string(m.readings[a][r]))
              << format << ": member " << i << " area " << a + 1 << " reading " << r + 1;
        }
        if (!carbonationReadings) continue;
        for (int c = 0; c < 3; ++c) {
          std::string expected = m.areaCarbonation[a] < 0 ? "" : Text("%.2f", m.carbonationReadings[a][c] * 0.25);
          EXPECT_EQ(row["c" + std::to_string(c + 1)], expected)
              << format << ": member " << i << " area " << a + 1 << " carbonation " << c + 1;
        }
      }
    }
    EXPECT_EQ(k, rows.size()) << format << ": rows beyond the members' areas";
  }

  // A spreadsheet: each area's sixteen readings in sixteen neighbouring cells of one row, the
  // areas in order, each member's areas in rows below the previous member's.
  void CheckSheet(int format, const std::vector<int>& members, const std::string& path) {
    test::Xlsx x;
    test::OpenXlsx(path, x);
    std::map<int, std::map<int, std::string>> grid;  // row, column
    for (const auto& [address, value] : x.cells) {
      std::size_t digits = address.find_first_of("0123456789");
      int col = 0;
      for (std::size_t i = 0; i < digits; ++i) col = col * 26 + (address[i] - 'A' + 1);
      grid[std::stoi(address.substr(digits))][col] = value;
    }
    int lastRow = 0;
    for (int i : members) {
      const MemberRecord& m = doc.members().ElementAt(i);
      for (int a = 0; a < AreaCount(m); ++a) {
        int found = 0;
        for (const auto& [row, cols] : grid) {
          if (row <= lastRow) continue;
          for (const auto& [col, value] : cols) {
            bool all = true;
            for (int r = 0; r < kReadingsPerArea && all; ++r) {
              auto it = cols.find(col + r);
              all = it != cols.end() && it->second == std::to_string(m.readings[a][r]);
            }
            if (all) found = row;
          }
          if (found) break;
        }
        ASSERT_NE(found, 0) << format << ": member " << i << " area " << a + 1 << " has no row of its readings";
        lastRow = found;
      }
    }
  }

  test::TempDir dir;
  Document doc;
  std::string project, building, kindLetters, appDir;
};

TEST_F(FormatFill, EveryFieldOfEveryFormatIsFilledAndEachAreaHoldsItsReadings) {
  for (int format = 0; format < kReportFormatCount; ++format) {
    const ReportFormat* f = FindReportFormat(format);
    for (int variant = 0; variant < (f->byAreaCount ? 2 : 1); ++variant) {
      SCOPED_TRACE("format " + std::to_string(format) + " variant " + std::to_string(variant));
      std::vector<int> members = MembersFor(format, variant);
      std::string path = Produce(format, members, "f" + std::to_string(format) + "-" + std::to_string(variant));
      if (f->engine == ReportEngine::Word) {
        // Formats 5 and 8 report the members of renamed copies: the same readings.
        CheckWord(format, members, path);
      } else {
        CheckSheet(format, members, path);
      }
    }
  }
}

}  // namespace
}  // namespace korvane
