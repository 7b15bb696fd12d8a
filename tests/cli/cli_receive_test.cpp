// korvane-cli receive and simulate-hammer as separate programs talking over a
// pseudo-terminal, and receive against an instrument played by the test.

#include <gtest/gtest.h>
#include <unistd.h>

#include <cstdlib>
#include <cstring>
#include <filesystem>
#include <thread>

#include "cli/cli_process.h"
#include "datafile/member_file.h"
#include "records/gbk_text.h"
#include "serial/pseudo_terminal.h"
#include "support/test_support.h"
#include "upload/record_bytes.h"
#include "upload/transmission_encoder.h"
#include "upload/upload_protocol.h"

namespace korvane {
namespace {

using namespace std::chrono_literals;
using test::RunCli;

// Polls every 10 ms for at most 500 tries, about five seconds; symlink_status makes a link count
// as present even while its target does not exist.
bool WaitForPath(const std::string& path) {
  for (int i = 0; i < 500; ++i) {
    if (std::filesystem::exists(std::filesystem::symlink_status(path))) return true;
    std::this_thread::sleep_for(10ms);
  }
  return false;
}

// The instrument played from this process: once the receiver opens the line, bytes go out.
class PlayedInstrument {
 public:
  // The thread waits up to 10 s for the receiver to open the slave side and writes nothing if it
  // never does; otherwise it pauses 50 ms, writes the bytes once and keeps the line up until the
  // slave closes.
  explicit PlayedInstrument(std::vector<std::uint8_t> bytes) {
    auto pty = PseudoTerminal::Create();
    EXPECT_TRUE(pty.ok());
    pty_ = std::move(*pty);
    thread_ = std::thread([this, bytes = std::move(bytes)] {
      if (!pty_.WaitForSlaveOpen(10000ms)) return;
      std::this_thread::sleep_for(50ms);
      (void)pty_.Write(bytes);
      pty_.WaitForSlaveClosed(10000ms);
    });
  }
  // Joining here keeps the played line alive for the whole receive run; the thread ends within
  // about 20 s even if nothing opens the port.
  ~PlayedInstrument() { thread_.join(); }
  const std::string& path() const { return pty_.slavePath(); }

 private:
  PseudoTerminal pty_;
  std::thread thread_;
};

TEST(CliReceive, ReceivesWhatTheSimulatedHammerSends) {
  test::TempDir dir;
  ASSERT_EQ(RunCli({"demo", dir.file("demo.KVRA"), "--members", "4"}).exitCode, 0);
  std::string link = dir.file("hammer");
  test::CliRun sim;
  // RunCli blocks until the program exits, so the simulator needs its own thread while receive
  // runs in this one.
  std::thread simulator([&] {
    sim = RunCli({"simulate-hammer", dir.file("demo.KVRA"), "--link", link, "--delay", "0.1"});
  });
  // Receive starts only once the link exists; before that, opening the port would fail.
  ASSERT_TRUE(WaitForPath(link));
  test::CliRun rx = RunCli({"receive", "--port", link, "-o", dir.file("got.KVRA"), "--timeout", "10"});
  simulator.join();
  ASSERT_EQ(rx.exitCode, 0) << rx.err;
  EXPECT_EQ(sim.exitCode, 0) << sim.err;
  EXPECT_EQ(sim.out, link + "\n");
  // The simulator prints its link path and removes the link when it is done.
  EXPECT_FALSE(std::filesystem::exists(std::filesystem::symlink_status(link)));
  EXPECT_NE(rx.err.find("开始接收数据"), std::string::npos);
  EXPECT_NE(rx.err.find("准备接收构件个数(4)"), std::string::npos);
  EXPECT_NE(rx.err.find("已经接收(100%)"), std::string::npos);
  EXPECT_NE(rx.err.find("接收数据完成"), std::string::npos);
  EXPECT_NE(rx.out.find("4 members received"), std::string::npos);

  auto sent = ReadMemberFileContent(dir.file("demo.KVRA"));
  auto got = ReadMemberFileContent(dir.file("got.KVRA"));
  ASSERT_TRUE(sent.ok() && got.ok());
  ASSERT_EQ(got->members.size(), 4u);
  for (std::size_t i = 0; i < 4; ++i) {
    const MemberRecord& a = sent->members[i];
    const MemberRecord& b = got->members[i];
    EXPECT_EQ(b.areaCount, a.areaCount);
    EXPECT_EQ(b.angle, a.angle);
    // Each area's readings take 16 bytes, so only the areas in use are compared.
    EXPECT_EQ(0, std::memcmp(a.readings, b.readings, 16u * a.areaCount)) << i;
  }
  // No personnel in a received file.
  StaffNames none{};
  EXPECT_EQ(0, std::memcmp(&got->staff, &none, sizeof none));
}

TEST(CliReceive, ScansTheListedPorts) {
  test::TempDir dir;
  std::vector<MemberRecord> members(2, MakeEmptyMember());
  for (auto& m : members) m.areaCount = 3;
  SetFieldGbk(members[0].name, "AB001");
  SetFieldGbk(members[1].name, "AB002");
  PlayedInstrument hammer(EncodeTransmission(members));
  std::string ports = dir.file("absent") + "," + hammer.path();
  ::setenv("KORVANE_SERIAL_PORTS", ports.c_str(), 1);
  test::CliRun rx = RunCli({"receive", "-o", dir.file("got.KVRA"), "--timeout", "10"});
  ::unsetenv("KORVANE_SERIAL_PORTS");
  ASSERT_EQ(rx.exitCode, 0) << rx.err;
  auto got = ReadMemberFileContent(dir.file("got.KVRA"));
  ASSERT_TRUE(got.ok());
  ASSERT_EQ(got->members.size(), 2u);
  EXPECT_EQ(FieldText(got->members[1].name), "AB002");
}

TEST(CliReceive, NothingAcceptableWritesNoFile) {
  struct Case {
    const char* what;
    std::vector<std::uint8_t> bytes;
    const char* says;
  } cases[] = {
      {"silence", {}, "no instrument identified itself"},
      {"old identification", EncodeTransmissionStart(1, "V0.999"), "no instrument identified itself"},
      {"no members", EncodeTransmissionStart(0), "sent no members"},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.what);
    test::TempDir dir;
    PlayedInstrument hammer(c.bytes);
    test::CliRun rx = RunCli({"receive", "--port", hammer.path(), "-o", dir.file("x.KVRA"),
                              "--timeout", "1"});
    EXPECT_EQ(rx.exitCode, 1);
    EXPECT_NE(rx.err.find(c.says), std::string::npos) << rx.err;
    // Whatever precedes the "korvane-cli receive:" line, the message from that point holds exactly
    // one newline, its last character.
    EXPECT_EQ(rx.err.substr(rx.err.find("korvane-cli receive:")).find('\n'),
              rx.err.substr(rx.err.find("korvane-cli receive:")).size() - 1);
    EXPECT_FALSE(std::filesystem::exists(dir.file("x.KVRA")));
  }
}

// 10 MB of noise after a valid identification and header: refused with the reason; the
// members before it are written, none made of the noise.
TEST(CliReceive, NoiseAfterAValidHeaderIsRefusedWithTheReason) {
  for (int good : {0, 1}) {
    SCOPED_TRACE(good);
    test::TempDir dir;
    std::vector<MemberRecord> members(static_cast<std::size_t>(good), MakeEmptyMember());
    for (auto& m : members) m.areaCount = 2;
    std::vector<std::uint8_t> bytes = EncodeTransmission(members);
    bytes[kIdentificationSize + 9] = 3;
    // 10 << 20 is 10,485,760 bytes of noise.
    test::Append(bytes, test::NoiseBytes(10 << 20));
    auto pty = PseudoTerminal::Create();
    ASSERT_TRUE(pty.ok());
    // Written in 64 KiB pieces with 200 ms each and stopping once the receiver closes the slave,
    // so this thread cannot block on a line nobody reads.
    std::thread line([&] {
      if (!pty->WaitForSlaveOpen(10000ms)) return;
      std::this_thread::sleep_for(50ms);
      constexpr std::size_t kPiece = 1 << 16;
      for (std::size_t at = 0; at < bytes.size() && pty->SlaveOpen(); at += kPiece) {
        const std::size_t n = std::min(kPiece, bytes.size() - at);
        (void)pty->Write(std::span<const std::uint8_t>(bytes).subspan(at, n), 200ms);
      }
    });
    test::CliRun rx = RunCli({"receive", "--port", pty->slavePath(), "-o", dir.file("x.KVRA"), "--timeout", "10"});
    line.join();
    EXPECT_EQ(rx.exitCode, 1) << rx.err;
    // The refused record is the one right after the good ones: record 1 when none is good, record
    // 2 when one is.
    EXPECT_NE(rx.err.find("record " + std::to_string(good + 1) + " is not what a rebound hammer sends"),
              std::string::npos) << rx.err;
    EXPECT_NE(rx.err.find("个构件的数据不合理"), std::string::npos) << rx.err;
    // With no acceptable member no file is written; with one, the file holds that member alone.
    if (good == 0) {
      EXPECT_FALSE(std::filesystem::exists(dir.file("x.KVRA")));
      continue;
    }
    auto got = ReadMemberFileContent(dir.file("x.KVRA"));
    ASSERT_TRUE(got.ok()) << got.error();
    EXPECT_EQ(got->members.size(), 1u);
  }
}

TEST(CliReceive, BadUsage) {
  // Usage errors (a missing output or port, a timeout that is not a number, a missing project)
  // exit 2; failures of the run itself exit 1.
  EXPECT_EQ(RunCli({"receive"}).exitCode, 2);
  EXPECT_EQ(RunCli({"receive", "-o", "x.KVRA", "--timeout", "soon"}).exitCode, 2);
  EXPECT_EQ(RunCli({"simulate-hammer"}).exitCode, 2);
  test::TempDir dir;
  test::WriteBytes(dir.file("bad.KVRA"), std::vector<char>(10, 'x'));
  auto sim = RunCli({"simulate-hammer", dir.file("bad.KVRA")});
  EXPECT_EQ(sim.exitCode, 1);
  EXPECT_NE(sim.err.find("读取文件错误。"), std::string::npos);
  // A real file is never replaced by the link.
  test::WriteBytes(dir.file("keep"), std::vector<char>{'k'});
  ASSERT_EQ(RunCli({"demo", dir.file("d.KVRA"), "--members", "1"}).exitCode, 0);
  // The link path names an existing regular file, so the simulator must refuse and leave its one
  // byte unchanged.
  auto refused = RunCli({"simulate-hammer", dir.file("d.KVRA"), "--link", dir.file("keep")});
  EXPECT_EQ(refused.exitCode, 1);
  EXPECT_EQ(test::ReadBytes(dir.file("keep")), std::vector<char>{'k'});
}

}  // namespace
}  // namespace korvane
