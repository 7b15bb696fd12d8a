/*
 * Tests the member data file through Document and the datafile functions. Files are built by hand
 * as a zeroed header with a magic, a version text, staff text at 300 and project text at 800, then
 * raw MemberRecord images. ReadMemberFile loads them and WriteMemberFile writes them back for byte
 * comparison. Other tests check that damaged, oversized or non-regular files are refused with an
 * exact message and leave the document and the files unchanged. The loader's clamping of
 * out-of-range fields, appending from another file, keeping permissions on save and reading only
 * the project block are covered too.
 */
#include <gtest/gtest.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cstring>
#include <random>

#include "datafile/member_file.h"
#include "document/document.h"
#include "records/gbk_text.h"
#include "records/member_helpers.h"
#include "support/test_support.h"

namespace korvane {
namespace {

using test::ReadBytes;
using test::RecordingUi;
using test::TempDir;
using test::WriteBytes;

// A named C30 member with ten areas of 16 readings and no carbonation or core values. The seed
// changes the name, the readings and the mean so that records differ, and two reserved bytes are
// set nonzero to show that they are kept.
MemberRecord SampleMember(int seed) {
  MemberRecord m = MakeEmptyMember();
  EXPECT_TRUE(NameNewMemberUtf8(m, "梁" + std::to_string(seed)).ok());
  EXPECT_TRUE(SetFieldUtf8(m.designGrade, "C30").ok());
  m.areaCount = 10;
  m.standard = 5;
  for (int a = 0; a < 10; ++a) {
    for (int r = 0; r < 16; ++r) m.readings[a][r] = static_cast<uint8_t>(30 + (a + r + seed) % 10);
    m.areaCarbonation[a] = -1;
    m.coreStrength[a] = -1;
  }
  m.meanStrength = 31.5f + seed;
  m.estimatedStrength = 28.25f;
  m.reserved72[3] = 0x5A;    // reserved bytes must survive
  m.reserved1913[30] = 0x7E;
  return m;
}

// A file image: header with the given staff/project bytes, then the records.
std::vector<char> FileImage(const std::vector<MemberRecord>& members, const char* version = "V1.44") {
  // The header is kMemberFileHeaderSize zero bytes; the version is copied without a terminator,
  // and each record is appended as the raw bytes of its struct.
  std::vector<char> bytes(kMemberFileHeaderSize, 0);
  std::memcpy(bytes.data(), "MOLB", 4);
  std::memcpy(bytes.data() + 4, version, std::strlen(version));
  std::memcpy(bytes.data() + 300, "Tester", 6);
  std::memcpy(bytes.data() + 800, "Project", 7);
  for (const auto& m : members) {
    const char* p = reinterpret_cast<const char*>(&m);
    bytes.insert(bytes.end(), p, p + sizeof m);
  }
  return bytes;
}

TEST(MemberFile, RoundTripsByteForByte) {
  TempDir dir;
  std::vector<char> image = FileImage({SampleMember(1), SampleMember(2), SampleMember(3)});
  image[20] = 0;  // header bytes outside the known blocks are written as 0
  WriteBytes(dir.file("a.KVRA"), image);

  Document doc;
  RecordingUi ui;
  // false replaces the document's members; true appends to them.
  ASSERT_TRUE(doc.ReadMemberFile(dir.file("a.KVRA"), false, ui, {}));
  EXPECT_TRUE(ui.messages.empty());
  ASSERT_EQ(doc.members().GetSize(), 3);
  ASSERT_TRUE(doc.WriteMemberFile(dir.file("b.KVRA")).ok());
  // The file written equals the image. Writing to another path leaves currentPath at the file that
  // was read and the document unmodified.
  EXPECT_EQ(ReadBytes(dir.file("b.KVRA")), image);
  EXPECT_EQ(doc.currentPath(), dir.file("a.KVRA"));
  EXPECT_FALSE(doc.dataModified());
}

// Many records of random bytes (within the loader's clamps) come back byte for byte: the
// whole file goes through the document's storage in one piece, across any block size.
TEST(MemberFile, LargeRandomProjectRoundTripsByteForByte) {
  TempDir dir;
  std::mt19937 rng(2024);
  // One record and 300 records, so the file passes through the document's storage at both sizes.
  for (std::size_t count : {1u, 300u}) {
    std::vector<MemberRecord> members(count);
    for (MemberRecord& m : members) {
      // A 4044-byte record fills 1011 random words exactly.
      std::uint32_t words[sizeof m / 4];
      for (auto& w : words) w = static_cast<std::uint32_t>(rng());
      std::memcpy(&m, words, sizeof m);
      // Only these fields are set into the ranges the loader keeps, so loading changes no byte and
      // the files can be compared.
      m.areaCount = static_cast<uint8_t>(1 + rng() % kMaxAreas);
      m.standard = static_cast<int8_t>(rng() % 29);
      m.correctionMode = static_cast<int8_t>(rng() % 2);
      m.designGrade[0] = 'C';  // an empty grade is given a default in memory
    }
    std::vector<char> image = FileImage(members);
    // Only the staff and project blocks of the header get random bytes.
    for (std::size_t k = 0; k < kMemberFileHeaderSize; ++k) {
      // Random staff and project bytes; the rest of the header is magic, version and zeros.
      if ((k >= kStaffOffset && k < kStaffOffset + sizeof(StaffNames)) ||
          (k >= kProjectOffset && k < kProjectOffset + sizeof(ProjectInfo))) {
        image[k] = static_cast<char>(rng());
      }
    }
    WriteBytes(dir.file("big.KVRA"), image);

    Document doc;
    RecordingUi ui;
    ASSERT_TRUE(doc.ReadMemberFile(dir.file("big.KVRA"), false, ui, {})) << count;
    ASSERT_EQ(doc.members().GetSize(), static_cast<int>(count));
    // The last record must match in memory before the file is compared.
    EXPECT_EQ(std::memcmp(&doc.members().ElementAt(static_cast<int>(count) - 1), &members.back(),
                          sizeof(MemberRecord)), 0) << count;
    ASSERT_TRUE(doc.WriteMemberFile(dir.file("out.KVRA")).ok());
    EXPECT_TRUE(ReadBytes(dir.file("out.KVRA")) == image) << count;
  }
}

// Each case loads good.KVRA, marks it modified, then tries the bad file; the document must be left
// as it was, with one exact message.
TEST(MemberFile, RefusalsShowTheMessageAndLeaveTheDocument) {
  TempDir dir;
  WriteBytes(dir.file("good.KVRA"), FileImage({SampleMember(1)}));
  std::vector<char> bad_magic = FileImage({SampleMember(1)});
  bad_magic[0] = 'X';
  WriteBytes(dir.file("magic.KVRA"), bad_magic);
  std::vector<char> empty = FileImage({});
  // A header with no records: 3000 bytes.
  WriteBytes(dir.file("empty.KVRA"), empty);
  std::vector<char> odd = FileImage({SampleMember(1)});
  // One extra byte gives 3000 + 4044 + 1 = 7045 bytes, which is not a whole number of records.
  odd.push_back(0);
  WriteBytes(dir.file("odd.KVRA"), odd);
  // Two bytes, shorter than the header.
  WriteBytes(dir.file("short.KVRA"), "MO", 2);
  ::mkdir(dir.file("folder.KVRA").c_str(), 0755);

  struct Case {
    std::string file;
    std::string message;
  } cases[] = {
      {"magic.KVRA", "读取文件错误。\n文件头标记不符，不是构件数据文件"},
      {"empty.KVRA", "读取文件错误。\n文件太短（3000 字节），没有构件记录"},
      {"odd.KVRA", "读取文件错误。\n文件长度（7045 字节）与构件记录的长度不符，文件可能不完整"},
      {"short.KVRA", "读取文件错误。\n文件太短（2 字节），不是构件数据文件"},
      {"missing.KVRA", "读取文件错误，文件不存在：" + dir.file("missing.KVRA")},
      {"folder.KVRA", "读取文件错误，所选的是文件夹，不是数据文件：" + dir.file("folder.KVRA")},
  };
  for (const auto& c : cases) {
    Document doc;
    RecordingUi ui;
    ASSERT_TRUE(doc.ReadMemberFile(dir.file("good.KVRA"), false, ui, {}));
    doc.SetModified(true);
    EXPECT_FALSE(doc.ReadMemberFile(dir.file(c.file), false, ui, {})) << c.file;
    ASSERT_EQ(ui.messages.size(), 1u) << c.file;
    EXPECT_EQ(ui.messages[0].text, c.message);
    EXPECT_EQ(ui.messages[0].caption, "提示");
    EXPECT_EQ(doc.members().GetSize(), 1);
    EXPECT_EQ(doc.currentPath(), dir.file("good.KVRA"));
    EXPECT_TRUE(doc.dataModified());
  }
}

// A file whose length fits whole records but would hold more members than any project is
// refused before memory is taken for it (sparse files: no disk space needed).
TEST(MemberFile, OverlongFilesAreRefusedBeforeReading) {
  TempDir dir;
  struct Case {
    std::uint64_t members;
    bool loads;
  } cases[] = {
      {3, true},
      {kMaxMembersInFile + 1, false},
      {std::uint64_t{1} << 30, false},  // about 4 TB
  };
  for (const Case& c : cases) {
    const std::string path = dir.file("sparse.KVRA");
    WriteBytes(path, FileImage({SampleMember(1)}));
    // truncate extends the file with a hole, so even 2^30 records (about 4 TB) take no disk space,
    // and the loader must refuse by length alone. The 3-member case grows one record to three, the
    // two new ones all zero.
    const std::uint64_t length = kMemberFileHeaderSize + c.members * sizeof(MemberRecord);
    ASSERT_EQ(::truncate(path.c_str(), static_cast<off_t>(length)), 0) << c.members;
    Document doc;
    RecordingUi ui;
    EXPECT_EQ(doc.ReadMemberFile(path, false, ui, {}), c.loads) << c.members;
    if (c.loads) {
      EXPECT_EQ(doc.members().GetSize(), static_cast<int>(c.members));
      EXPECT_TRUE(ui.messages.empty());
    } else {
      ASSERT_EQ(ui.messages.size(), 1u);
      // The message gives the exact length and the 100000-member limit.
      EXPECT_EQ(ui.messages[0].text, "读取文件错误。\n文件太大（" + std::to_string(length) +
                                         " 字节），超过 100000 个构件，不是构件数据文件");
    }
  }
}

TEST(MemberFile, LoaderClampsOutOfRangeFields) {
  TempDir dir;
  std::vector<MemberRecord> members(5, SampleMember(1));
  // Expected on load: standard 29 and -3 become 5, correctionMode 7 and -1 become 0, the empty
  // grade becomes "C25", and areaCount 0 becomes 1 while 200 becomes 71.
  members[0].standard = 29;
  members[1].standard = -3;
  members[2].correctionMode = 7;
  std::memset(members[3].designGrade, 0, sizeof members[3].designGrade);
  members[3].areaCount = 0;
  members[4].areaCount = 200;
  members[4].correctionMode = -1;
  WriteBytes(dir.file("a.KVRA"), FileImage(members, "V9.99"));  // version is not examined

  Document doc;
  RecordingUi ui;
  int evaluated = 0;
  LoadHooks hooks;
  // The evaluate hook is called once per loaded member.
  hooks.evaluate = [&](MemberRecord&) { ++evaluated; };
  ASSERT_TRUE(doc.ReadMemberFile(dir.file("a.KVRA"), false, ui, hooks));
  EXPECT_EQ(evaluated, 5);
  EXPECT_EQ(doc.members().ElementAt(0).standard, 5);
  EXPECT_EQ(doc.members().ElementAt(1).standard, 5);
  EXPECT_EQ(doc.members().ElementAt(2).correctionMode, 0);
  EXPECT_EQ(doc.members().ElementAt(4).correctionMode, 0);
  EXPECT_EQ(FieldUtf8(doc.members().ElementAt(3).designGrade), "C25");
  EXPECT_EQ(doc.members().ElementAt(3).areaCount, 1);
  EXPECT_EQ(doc.members().ElementAt(4).areaCount, 71);
  // The file keeps its empty grade until the next save.
  auto onDisk = ReadBytes(dir.file("a.KVRA"));
  // The offset is read here as the first grade byte of member 3 on disk (header, three records,
  // then 104); it stays 0.
  EXPECT_EQ(onDisk[3000 + 3 * 4044 + 104], 0);
}

TEST(MemberFile, AppendAddsToTheDocumentAndWritesNoFile) {
  TempDir dir;
  WriteBytes(dir.file("cur.KVRA"), FileImage({SampleMember(1), SampleMember(2), SampleMember(3)}));
  std::vector<char> other = FileImage({SampleMember(4), SampleMember(5)});
  // The other file's project name differs, to show that its project block replaces the document's.
  std::memcpy(other.data() + 800, "Other project", 13);
  WriteBytes(dir.file("other.KVRA"), other);

  Document doc;
  RecordingUi ui;
  ASSERT_TRUE(doc.ReadMemberFile(dir.file("cur.KVRA"), false, ui, {}));
  // The current member is set before appending and must still be 2 afterwards.
  doc.SetCurrent(2);
  ASSERT_TRUE(doc.ReadMemberFile(dir.file("other.KVRA"), true, ui, {}));
  EXPECT_EQ(doc.members().GetSize(), 5);
  EXPECT_EQ(FieldUtf8(doc.members().ElementAt(4).name), "梁5");
  EXPECT_EQ(FieldUtf8(doc.project().projectName), "Other project");
  EXPECT_EQ(doc.currentPath(), dir.file("cur.KVRA"));
  EXPECT_EQ(doc.currentMember(), 2);
  // The appended members wait for the user's save: the open project's file is as it was.
  EXPECT_EQ(ReadBytes(dir.file("cur.KVRA")).size(), 3000u + 3 * 4044);
  EXPECT_TRUE(doc.dataModified());

  // A document without a file takes the members all the same.
  Document fresh;
  EXPECT_TRUE(fresh.ReadMemberFile(dir.file("other.KVRA"), true, ui, {}));
  EXPECT_EQ(fresh.members().GetSize(), 2);
  EXPECT_TRUE(fresh.currentPath().empty());
}

// Members are appended to a data file only: a device or a FIFO under the name takes none.
TEST(MemberFile, AppendingToSomethingElseThanAFileIsRefused) {
  TempDir dir;
  ASSERT_EQ(::mkfifo(dir.file("fifo.KVRA").c_str(), 0644), 0);
  // A symlink to /dev/null stands under a data file's name.
  ASSERT_EQ(::symlink("/dev/null", dir.file("device.KVRA").c_str()), 0);
  for (const char* name : {"fifo.KVRA", "device.KVRA"}) {
    SCOPED_TRACE(name);
    Status s = AppendMembersToFile(dir.file(name), std::vector<MemberRecord>{SampleMember(1)});
    EXPECT_FALSE(s.ok());
  }
  // The FIFO is still a FIFO after the refused appends.
  struct stat st {};
  ASSERT_EQ(::stat(dir.file("fifo.KVRA").c_str(), &st), 0);
  EXPECT_TRUE(S_ISFIFO(st.st_mode));
  // Saving the document under such a name leaves it as it is too.
  Document doc;
  doc.AppendMember(SampleMember(2));
  for (const char* name : {"fifo.KVRA", "device.KVRA"}) {
    // Saving under either name fails with the not-a-regular-file message; the FIFO and the symlink
    // stay as they were.
    Status s = doc.WriteMemberFile(dir.file(name));
    ASSERT_FALSE(s.ok()) << name;
    EXPECT_NE(s.error().find("不是普通文件"), std::string::npos) << s.error();
  }
  ASSERT_EQ(::stat(dir.file("fifo.KVRA").c_str(), &st), 0);
  EXPECT_TRUE(S_ISFIFO(st.st_mode));
  ASSERT_EQ(::lstat(dir.file("device.KVRA").c_str(), &st), 0);
  EXPECT_TRUE(S_ISLNK(st.st_mode));
}

TEST(MemberFile, FailedSaveLeavesTheOldFileAndSaysWhy) {
  TempDir dir;
  Document doc;
  RecordingUi ui;
  WriteBytes(dir.file("a.KVRA"), FileImage({SampleMember(1)}));
  ASSERT_TRUE(doc.ReadMemberFile(dir.file("a.KVRA"), false, ui, {}));
  auto before = ReadBytes(dir.file("a.KVRA"));

  // A missing parent folder makes the save fail with a non-empty message.
  Status s = doc.WriteMemberFile(dir.file("no-such-folder/a.KVRA"));
  EXPECT_FALSE(s.ok());
  EXPECT_FALSE(s.error().empty());
  // A directory standing where the file should go cannot be replaced.
  ::mkdir(dir.file("taken.KVRA").c_str(), 0755);
  EXPECT_FALSE(doc.WriteMemberFile(dir.file("taken.KVRA")).ok());
  EXPECT_EQ(ReadBytes(dir.file("a.KVRA")), before);
  // No temporary files are left behind.
  int entries = 0;
  for (auto& e : std::filesystem::directory_iterator(dir.path())) {
    (void)e;
    ++entries;
  }
  // Only a.KVRA and the taken.KVRA folder remain in the folder.
  EXPECT_EQ(entries, 2);
}

TEST(MemberFile, SaveKeepsPermissionsOfReplacedFile) {
  TempDir dir;
  Document doc;
  doc.AppendMember(SampleMember(1));
  // A one-byte file with mode 0640 is replaced; the saved file has one full record and keeps 0640.
  WriteBytes(dir.file("a.KVRA"), "x", 1);
  ::chmod(dir.file("a.KVRA").c_str(), 0640);
  ASSERT_TRUE(doc.WriteMemberFile(dir.file("a.KVRA")).ok());
  struct stat st {};
  ::stat(dir.file("a.KVRA").c_str(), &st);
  EXPECT_EQ(st.st_mode & 0777, 0640u);
  EXPECT_EQ(ReadBytes(dir.file("a.KVRA")).size(), 3000u + 4044);
}

// Truncated, oversized and random files never crash the loader and never change the document.
TEST(MemberFile, DamagedFilesAreRefusedSafely) {
  TempDir dir;
  std::vector<char> good = FileImage({SampleMember(1), SampleMember(2)});
  std::mt19937 rng(12345);
  Document doc;
  RecordingUi ui;
  WriteBytes(dir.file("base.KVRA"), good);
  ASSERT_TRUE(doc.ReadMemberFile(dir.file("base.KVRA"), false, ui, {}));
  // The 300 rounds cycle four kinds of damage: truncation, growth padded with one random byte, 50
  // random byte writes, and random content whose magic is forced in half of those rounds (round %
  // 8 == 3).
  for (int round = 0; round < 300; ++round) {
    std::vector<char> bytes = good;
    switch (round % 4) {
      case 0: bytes.resize(rng() % good.size()); break;
      case 1: bytes.resize(good.size() + 1 + rng() % 9000, static_cast<char>(rng())); break;
      case 2:
        for (int k = 0; k < 50; ++k) bytes[rng() % bytes.size()] = static_cast<char>(rng());
        break;
      case 3:
        bytes.assign(rng() % 20000, 0);
        for (auto& b : bytes) b = static_cast<char>(rng());
        if (bytes.size() >= 4 && round % 8 == 3) std::memcpy(bytes.data(), "MOLB", 4);
        break;
    }
    WriteBytes(dir.file("f.KVRA"), bytes);
    Document probe;
    bool loaded = probe.ReadMemberFile(dir.file("f.KVRA"), false, ui, {});
    // A file counts as well formed when it is longer than the header, holds whole records and
    // starts with the magic. Every such file must load, since out-of-range fields are clamped
    // rather than refused.
    bool wellFormed = bytes.size() > 3000 && (bytes.size() - 3000) % 4044 == 0 &&
                      std::memcmp(bytes.data(), "MOLB", 4) == 0;
    EXPECT_EQ(loaded, wellFormed);
    // Whatever loads must have areaCount and standard within the clamped ranges.
    for (const auto& m : probe.members()) {
      EXPECT_GE(m.areaCount, 1);
      EXPECT_LE(m.areaCount, 71);
      EXPECT_GE(m.standard, 0);
      EXPECT_LE(m.standard, 28);
    }
  }
}

TEST(MemberFile, ProjectInfoOnlyReadsPastTheEndAsZero) {
  TempDir dir;
  // 850 bytes end 50 bytes into the project block; the fields past the end must read as zero.
  std::vector<char> bytes(850, 0);
  std::memcpy(bytes.data() + 800, "ABC", 3);
  WriteBytes(dir.file("p.bin"), bytes);
  auto info = ReadProjectInfoOnly(dir.file("p.bin"));
  ASSERT_TRUE(info.ok());
  EXPECT_EQ(FieldUtf8(info->projectName), "ABC");
  EXPECT_EQ(info->floorArea[10], 0);
}

TEST(MemberFile, ProjectImportReadsOffset800AndAShortFileGivesEmptyFields) {
  TempDir dir;
  std::vector<char> bytes(1605, 0);
  ProjectInfo info{};
  (void)SetFieldUtf8(info.projectName, "教学楼");
  (void)SetFieldUtf8(info.humidity, "60");
  // The project block is copied at offset 800, where ReadProjectInfoOnly looks for it.
  std::memcpy(bytes.data() + 800, &info, sizeof info);
  WriteBytes(dir.file("full.KVRA"), bytes);
  auto full = ReadProjectInfoOnly(dir.file("full.KVRA"));
  ASSERT_TRUE(full.ok());
  EXPECT_EQ(FieldUtf8(full->projectName), "教学楼");
  EXPECT_EQ(FieldUtf8(full->humidity), "60");

  // Cut inside the project address: the name is there, the fields after it are empty.
  bytes.resize(800 + 120);
  WriteBytes(dir.file("short.KVRA"), bytes);
  auto part = ReadProjectInfoOnly(dir.file("short.KVRA"));
  ASSERT_TRUE(part.ok());
  EXPECT_EQ(FieldUtf8(part->projectName), "教学楼");
  EXPECT_EQ(FieldUtf8(part->humidity), "");

  // Neither a missing file nor a folder is taken for an empty project.
  auto none = ReadProjectInfoOnly(dir.file("none.KVRA"));
  ASSERT_FALSE(none.ok());
  EXPECT_EQ(none.error(), std::string(kMsgFileMissing) + dir.file("none.KVRA"));
  auto folder = ReadProjectInfoOnly(dir.path());
  ASSERT_FALSE(folder.ok());
  // rfind(..., 0) == 0 tests that the error starts with kMsgNotAFile.
  EXPECT_EQ(folder.error().rfind(std::string(kMsgNotAFile), 0), 0u) << folder.error();
}

}  // namespace
}  // namespace korvane
