/*
 * Builds project files for the catalogue tests and works out what the catalogue should say about
 * them. It runs the command-line program's demo command, then rewrites fixed-width GBK text fields
 * at byte offsets in the written file. ExpectedMembers reads those same offsets back and loads
 * each file in process, so the expected rows come from the files and not from the values passed
 * in. Every patch reads the whole file, changes it and writes it back, so a project must exist
 * before any Set or Drop call on it.
 */
#include "catalogue/project_fixture.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <chrono>
#include <cstdio>
#include <cstring>
#include <regex>

#include "calc/carbonation.h"
#include "cli/cli_process.h"
#include "records/gbk_text.h"
#include "support/test_support.h"

namespace korvane::test {
namespace {

// Byte offsets and widths in a project file; a member field sits at kMembersAt + member * kRecord
// + its own offset, e.g. member 2's grade at 3000 + 2 * 4044 + 104 = 11192.
constexpr std::size_t kProjectAt = 800, kNameAt = 0, kNameWidth = 110, kReportAt = 360,
                      kReportWidth = 30, kMembersAt = 3000, kRecord = 4044, kGradeAt = 104,
                      kGradeWidth = 4, kTestDateAt = 80, kTestDateWidth = 24, kDepthsAt = 1838,
                      kDepthSlots = 75, kReadingsAt = 1538;
// The national standard's valid strength range (what the demonstration projects use).
constexpr double kLow = 10.0, kHigh = 60.0;

// Zero-fills the whole field before copying the GBK bytes in; the strict less-than keeps at least
// one zero byte after the text, which Text's strnlen relies on to find where the text ends.
void PutText(std::vector<char>& bytes, std::size_t at, std::size_t width, const std::string& utf8) {
  auto gbk = Utf8ToGbk(utf8);
  ASSERT_TRUE(gbk.ok());
  ASSERT_LT(gbk->size(), width);
  std::memset(bytes.data() + at, 0, width);
  std::memcpy(bytes.data() + at, gbk->data(), gbk->size());
}

// Rewrites the whole file with one field replaced; the size assertion keeps the patch inside the
// file's bytes.
void Patch(const std::string& path, std::size_t at, std::size_t width, const std::string& utf8) {
  auto bytes = ReadBytes(path);
  ASSERT_GE(bytes.size(), at + width);
  PutText(bytes, at, width, utf8);
  WriteBytes(path, bytes);
}

// Takes up to width bytes, stopping at the first zero, and converts them lossily so that bytes
// which are not valid GBK still give a string.
std::string Text(const char* p, std::size_t width) {
  return GbkToUtf8Lossy(std::string_view(p, strnlen(p, width)));
}

// Only a whole-string match gives a date, e.g. 2023年05月06日 becomes 2023-05-06; any other text, an
// empty field included, gives no date.
std::optional<std::string> Iso(const std::string& utf8) {
  static const std::regex date(R"((\d{4})年(\d{1,2})月(\d{1,2})日)");
  std::smatch m;
  if (!std::regex_match(utf8, m, date)) return std::nullopt;
  char buf[16];
  std::snprintf(buf, sizeof buf, "%04d-%02d-%02d", std::stoi(m[1]), std::stoi(m[2]), std::stoi(m[3]));
  return std::string(buf);
}

}  // namespace

void MakeProject(const std::string& path, int members, int seed, const std::string& projectUtf8,
                 const std::string& reportNo) {
  auto run = RunCli({"demo", path, "--members", std::to_string(members), "--seed", std::to_string(seed)});
  ASSERT_EQ(run.exitCode, 0) << run.err;
  // The demo command must have written the file before these patches read it back.
  Patch(path, kProjectAt + kNameAt, kNameWidth, projectUtf8);
  Patch(path, kProjectAt + kReportAt, kReportWidth, reportNo);
}

void SetMemberGrade(const std::string& path, int member, const std::string& grade) {
  Patch(path, kMembersAt + member * kRecord + kGradeAt, kGradeWidth, grade);
}

void SetMemberTestDate(const std::string& path, int member, int year, int month, int day) {
  char text[32];
  std::snprintf(text, sizeof text, "%04d年%02d月%02d日", year, month, day);
  Patch(path, kMembersAt + member * kRecord + kTestDateAt, kTestDateWidth, text);
}

void DropMemberCarbonation(const std::string& path, int member) {
  auto bytes = ReadBytes(path);
  // Zeros kDepthSlots four-byte readings and sets every depth slot byte to 0xff, for the one
  // member only.
  std::memset(bytes.data() + kMembersAt + member * kRecord + kReadingsAt, 0, kDepthSlots * 4);
  std::memset(bytes.data() + kMembersAt + member * kRecord + kDepthsAt, 0xff, kDepthSlots);
  WriteBytes(path, bytes);
}

void BumpModificationTime(const std::string& path, int seconds) {
  auto t = std::filesystem::last_write_time(path);
  // The new time is relative to the file's current time, not to the clock.
  std::filesystem::last_write_time(path, t + std::chrono::seconds(seconds));
}

std::vector<ExpectedMember> ExpectedMembers(const std::vector<std::string>& files) {
  std::vector<ExpectedMember> out;
  for (const std::string& file : files) {
    auto bytes = ReadBytes(file);
    // The member list comes from an in-process load, while the project name and report number are
    // read straight from the bytes at the fixture's offsets.
    Document doc = LoadEvaluatedInProcess(file);
    const std::string project = Text(bytes.data() + kProjectAt + kNameAt, kNameWidth);
    const std::string reportNo = Text(bytes.data() + kProjectAt + kReportAt, kReportWidth);
    for (int i = 0; i < doc.members().GetSize(); ++i) {
      const MemberRecord& m = doc.members().ElementAt(i);
      ExpectedMember e;
      e.file = file;
      e.member = i;
      e.project = project;
      e.reportNo = reportNo;
      e.name = FieldUtf8(m.name);
      e.grade = FieldUtf8(m.designGrade);
      e.kind = m.kind;
      e.standard = m.standard;
      e.areas = m.areaCount;
      e.testDate = Iso(FieldUtf8(m.testDate));
      // Shown unless the carbonation data break the rules ("---" in the views).
      if (CarbonationClass(m) > 2) e.estimated = m.estimatedStrength;
      std::smatch g;
      static const std::regex grade(R"(C(\d+))");
      // A verdict needs a shown estimate and a grade from C15 to C80: C30 with 25 fails, any
      // estimate below kLow fails, and above kHigh only the cap counts, so 65 passes C60 but fails
      // C70; C-- or C90 leaves the verdict empty.
      if (e.estimated && std::regex_match(e.grade, g, grade)) {
        const int number = std::stoi(g[1]);
        if (number >= 15 && number <= 80) {
          e.meetsGrade = *e.estimated >= kLow && *e.estimated >= number;
          if (*e.estimated > kHigh) e.meetsGrade = kHigh >= number;
        }
      }
      out.push_back(e);
    }
  }
  return out;
}

ProjectFolder MakeProjectFolder(const std::filesystem::path& root) {
  namespace fs = std::filesystem;
  ProjectFolder f;
  f.root = root;
  fs::create_directories(root / "2024" / "deeper");
  f.p1 = (root / "p1.KVRA").string();
  f.p2 = (root / "2024" / "p2.KVRA").string();
  f.p3 = (root / "2024" / "deeper" / "p3.kvra").string();
  f.p4 = (root / "p4.KVRA").string();
  f.broken = (root / "2024" / "broken.KVRA").string();
  // p3 has a lower-case extension, broken holds 25 bytes that are not a project, and readme.txt is
  // a plain text file; p2's patches give a missing grade, missing carbonation, an older test date
  // and a higher grade.
  MakeProject(f.p1, 12, 1, "滨江花园3#住宅楼", "HT2024-0315");
  MakeProject(f.p2, 9, 2, "江州大桥引桥", "HT2024-0316");
  SetMemberGrade(f.p2, 0, "C--");       // no grade: no verdict
  DropMemberCarbonation(f.p2, 1);       // no shown estimate: no verdict
  SetMemberTestDate(f.p2, 2, 2023, 5, 6);
  SetMemberGrade(f.p2, 3, "C60");
  MakeProject(f.p3, 6, 3, "城南小学教学楼", "HT2024-0315");  // the report number again
  MakeProject(f.p4, 15, 4, "滨江花园5#楼", "HT2023-0100");
  for (int i = 0; i < 5; ++i) SetMemberTestDate(f.p4, i, 2023, 3 + i, 10 + i);
  WriteBytes(f.broken, std::string("MOLB not really a project").data(), 25);
  WriteBytes((root / "readme.txt").string(), std::string("notes").data(), 5);
  return f;
}

}  // namespace korvane::test
