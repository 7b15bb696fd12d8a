// The receiver against pseudo-terminals playing the instrument: whole transmissions, the end
// of the data, noise, two instruments, hang-ups, Cancel in every phase.

#include <grp.h>
#include <gtest/gtest.h>

#include <algorithm>
#include <tuple>
#include <sys/stat.h>
#include <sys/wait.h>
#include <unistd.h>

#include <algorithm>
#include <atomic>
#include <cstring>
#include <ctime>

#include "datafile/member_file.h"
#include "records/gbk_text.h"
#include "support/test_support.h"
#include "upload/received_file.h"
#include "upload/record_plausibility.h"
#include "upload/receiver_fixture.h"
#include "upload/record_bytes.h"
#include "upload/upload_texts.h"

namespace korvane {
namespace {

using namespace std::chrono_literals;
using test::NewInstrument;
using test::Receiving;
using test::RecordBytes;
using test::Send;
using Clock = std::chrono::steady_clock;

// Builds a whole transmission. test::Start gives the identification and a header announcing count,
// then one record follows per member, numbered from 1. letter sets the first name letter, so 'K'
// yields KL001, KL002 and so on.
std::vector<std::uint8_t> Transmission(int count, char letter = 'K', int areas = 10,
                                       const std::string& id = "V1.000") {
  std::vector<std::uint8_t> bytes = test::Start(count, id);
  for (int i = 1; i <= count; ++i) {
    RecordBytes r;
    r.letters[0] = letter;
    r.number = i;
    r.areas = areas;
    test::Append(bytes, r.Bytes());
  }
  return bytes;
}

bool Contains(const std::vector<std::string>& texts, std::string_view text) {
  return std::find(texts.begin(), texts.end(), text) != texts.end();
}

TEST(UploadReceiver, MultiMemberTransmissionIsReceivedAndSaved) {
  PseudoTerminal hammer = NewInstrument();
  Receiving rx({&hammer});
  rx.Start();
  ASSERT_TRUE(rx.WaitPhase(ReceivePhase::WaitingForInstrument));
  Send(hammer, Transmission(3));
  ASSERT_TRUE(rx.WaitFinished());

  const ReceiveResult& r = rx.result();
  EXPECT_EQ(r.port, 1);
  EXPECT_EQ(r.identification, "V1.000");
  EXPECT_EQ(r.announced, 3);
  ASSERT_EQ(r.members.size(), 3u);
  EXPECT_EQ(FieldText(r.members[0].name), "KL001");
  EXPECT_EQ(FieldText(r.members[2].name), "KL003");
  EXPECT_FALSE(r.lastRecordCut);
  EXPECT_FALSE(r.cancelled);
  auto texts = rx.Texts();
  EXPECT_EQ(texts.front(), kUploadTextStart);
  EXPECT_TRUE(Contains(texts, "串口打开成功, 准备接收构件个数(3)，接收中。。。"));
  // The texts round the share: member 2 of 3 is 66.7 and is told as 67. The per-member events
  // checked below carry 66.
  EXPECT_TRUE(Contains(texts, "已经接收(33%)"));
  EXPECT_TRUE(Contains(texts, "已经接收(67%)"));
  EXPECT_TRUE(Contains(texts, "已经接收(100%)"));
  EXPECT_EQ(texts.back(), kUploadTextDone);
  EXPECT_EQ(std::count(texts.begin(), texts.end(), "已经接收(100%)"), 1);
  // Port 1 is closed exactly once, and no one still holds its slave side open.
  EXPECT_EQ(rx.Closes(), (std::map<int, int>{{1, 1}}));
  EXPECT_FALSE(hammer.SlaveOpen());

  // Each member is told once, as its record arrives whole, with the share of the announced.
  std::vector<std::tuple<int, std::string, int>> arrived;
  for (const ReceiveEvent& e : rx.Events()) {
    if (e.memberNumber > 0) arrived.emplace_back(e.memberNumber, e.memberName, e.percent);
  }
  EXPECT_EQ(arrived, (std::vector<std::tuple<int, std::string, int>>{
                         {1, "KL001", 33}, {2, "KL002", 66}, {3, "KL003", 100}}));

  // Saved: the project of the open document, no personnel, the members as received.
  test::TempDir dir;
  ProjectInfo project{};
  std::strcpy(project.projectName, "P1");
  ASSERT_TRUE(WriteReceivedMembers(dir.file("up.KVRA"), project, r.members).ok());
  auto file = ReadMemberFileContent(dir.file("up.KVRA"));
  ASSERT_TRUE(file.ok()) << file.error();
  EXPECT_EQ(file->members.size(), 3u);
  EXPECT_EQ(std::string(file->project.projectName), "P1");
  StaffNames none{};
  EXPECT_EQ(0, std::memcmp(&file->staff, &none, sizeof none));
  EXPECT_EQ(0, std::memcmp(&file->members[1], &r.members[1], sizeof(MemberRecord)));
  // A fixed 3000 bytes come ahead of the members and 4044 bytes per member follow: 3000 + 3 * 4044
  // = 15132.
  EXPECT_EQ(test::ReadBytes(dir.file("up.KVRA")).size(), 3000u + 3u * 4044u);
}

TEST(UploadReceiver, NothingReceivedWritesNoFile) {
  test::TempDir dir;
  Status s = WriteReceivedMembers(dir.file("none.KVRA"), ProjectInfo{}, {});
  EXPECT_FALSE(s.ok());
  EXPECT_EQ(s.error(), kUploadTextNothingToSave);
  EXPECT_FALSE(std::filesystem::exists(dir.file("none.KVRA")));
}

TEST(UploadReceiver, IdentificationsAcceptedOrRefusedOnTheLine) {
  struct Case {
    std::string id;
    bool accepted;
  } cases[] = {{"V1.000", true}, {"v1.000", true}, {"V1.200", true}, {"V2.000", true}, {"V0.999", false}};
  for (const auto& c : cases) {
    SCOPED_TRACE(c.id);
    PseudoTerminal hammer = NewInstrument();
    Receiving rx({&hammer}, [](ReceiverConfig& config) { config.waitLimit = 900ms; });
    rx.Start();
    ASSERT_TRUE(rx.WaitPhase(ReceivePhase::WaitingForInstrument));
    Send(hammer, Transmission(1, 'K', 10, c.id));
    ASSERT_TRUE(rx.WaitFinished());
    EXPECT_EQ(rx.result().members.size(), c.accepted ? 1u : 0u);
    EXPECT_EQ(rx.result().timedOut, !c.accepted);
    EXPECT_EQ(rx.Closes(), (std::map<int, int>{{1, 1}}));
  }
}

TEST(UploadReceiver, EndByteStopsTheMembers) {
  PseudoTerminal hammer = NewInstrument();
  Receiving rx({&hammer});
  rx.Start();
  ASSERT_TRUE(rx.WaitPhase(ReceivePhase::WaitingForInstrument));
  auto bytes = Transmission(2);
  // The byte 9 past the 6 identification bytes holds the announced count in the header. The 0xFE
  // after the second record ends the data, so the record after it must not be read.
  bytes[6 + 9] = 5;  // five announced
  bytes.push_back(0xFE);
  test::Append(bytes, RecordBytes{}.Bytes());
  Send(hammer, bytes);
  ASSERT_TRUE(rx.WaitFinished());
  EXPECT_EQ(rx.result().announced, 5);
  EXPECT_EQ(rx.result().members.size(), 2u);
  EXPECT_TRUE(rx.result().endMark);
}

TEST(UploadReceiver, APauseOf150msIsPartOfTheTransmission) {
  PseudoTerminal hammer = NewInstrument();
  Receiving rx({&hammer});
  rx.Start();
  ASSERT_TRUE(rx.WaitPhase(ReceivePhase::WaitingForInstrument));
  auto bytes = Transmission(3);
  // 16 bytes of identification and header, one whole 186-byte record and 90 bytes of the second,
  // so the pause falls inside a record.
  std::size_t half = 16 + 186 + 90;
  Send(hammer, {bytes.begin(), bytes.begin() + static_cast<long>(half)});
  std::this_thread::sleep_for(150ms);
  Send(hammer, {bytes.begin() + static_cast<long>(half), bytes.end()});
  ASSERT_TRUE(rx.WaitFinished());
  ASSERT_EQ(rx.result().members.size(), 3u);
  EXPECT_FALSE(rx.result().lastRecordCut);
  // The test records hold 30 + (area + slot) % 20, so [9][15] is 30 + 24 % 20 = 34. It proves that
  // the second record was joined across the pause.
  EXPECT_EQ(rx.result().members[1].readings[9][15], 30 + (9 + 15) % 20);
}

TEST(UploadReceiver, APauseOf700msEndsTheDataAndTheCutRecordIsLeftOut) {
  PseudoTerminal hammer = NewInstrument();
  Receiving rx({&hammer});
  rx.Start();
  ASSERT_TRUE(rx.WaitPhase(ReceivePhase::WaitingForInstrument));
  auto bytes = Transmission(3);
  // The data stops 100 bytes into the second record, and the rest is never sent.
  std::size_t part = 16 + 186 + 100;
  Send(hammer, {bytes.begin(), bytes.begin() + static_cast<long>(part)});
  ASSERT_TRUE(rx.WaitPhase(ReceivePhase::Parsing, 3000ms));
  // The rest comes too late: the receiver has let go of the port.
  std::this_thread::sleep_for(400ms);
  EXPECT_FALSE(hammer.SlaveOpen());
  ASSERT_TRUE(rx.WaitFinished());
  const ReceiveResult& r = rx.result();
  // Zeros in place of the readings that never came would pass for measurements.
  ASSERT_EQ(r.members.size(), 1u);
  EXPECT_EQ(r.announced, 3);
  EXPECT_TRUE(r.lastRecordCut);
  EXPECT_EQ(r.members[0].areaCount, 10);
  EXPECT_EQ(r.members[0].readings[9][15], 30 + (9 + 15) % 20);
  EXPECT_TRUE(Contains(rx.Texts(), kUploadTextRecordCut));
}

TEST(UploadReceiver, NinetyAreasAreCutTo71) {
  PseudoTerminal hammer = NewInstrument();
  Receiving rx({&hammer});
  rx.Start();
  ASSERT_TRUE(rx.WaitPhase(ReceivePhase::WaitingForInstrument));
  auto bytes = test::Start(2);
  RecordBytes wide;
  wide.areas = 90;
  test::Append(bytes, wide.Bytes());
  RecordBytes next;
  next.number = 2;
  test::Append(bytes, next.Bytes());
  Send(hammer, bytes);
  ASSERT_TRUE(rx.WaitFinished());
  ASSERT_EQ(rx.result().members.size(), 2u);
  EXPECT_EQ(rx.result().members[0].areaCount, 71);
  EXPECT_EQ(FieldText(rx.result().members[1].name), "KL002");
  // 90 areas are sent and 71 kept, so 19 are dropped. The next record is still read whole, so all
  // 90 areas were consumed.
  EXPECT_EQ(rx.result().areasDropped, 19);
}

TEST(UploadReceiver, NoiseBeforeTheIdentificationIsSkipped) {
  PseudoTerminal hammer = NewInstrument();
  Receiving rx({&hammer});
  rx.Start();
  ASSERT_TRUE(rx.WaitPhase(ReceivePhase::WaitingForInstrument));
  // A refused identification V0.999 and a lone V sit among the noise; both must be passed over
  // before the real identification.
  Send(hammer, {0x00, 0xFF, 'V', '0', '.', '9', '9', '9', 'z', 0x13, 0x11, 'V', 0xFE});
  std::this_thread::sleep_for(60ms);
  Send(hammer, Transmission(2));
  ASSERT_TRUE(rx.WaitFinished());
  ASSERT_EQ(rx.result().members.size(), 2u);
  EXPECT_EQ(FieldText(rx.result().members[0].name), "KL001");
}

// 10 MB of noise after a valid identification and header (a loose cable, another device on
// the port): no member is made of it, the reason is told, and the receiver stops reading at
// the first record no hammer can send instead of taking in the rest.
TEST(UploadReceiver, NoiseAfterAValidHeaderIsRefusedWithTheReason) {
  // good = 0 puts the noise where the first record should be; good = 2 puts it after two valid
  // records.
  for (int good : {0, 2}) {
    SCOPED_TRACE(good);
    PseudoTerminal hammer = NewInstrument();
    Receiving rx({&hammer});
    rx.Start();
    ASSERT_TRUE(rx.WaitPhase(ReceivePhase::WaitingForInstrument));
    std::vector<std::uint8_t> bytes = Transmission(good);
    // Announcing three makes the noise stand where records are still due.
    bytes[kIdentificationSize + 9] = 3;  // three announced
    test::Append(bytes, test::NoiseBytes(10 << 20));
    // Writes in 64 KiB pieces, each with a 200 ms limit, and stops once the receiver has finished,
    // so the writer does not hang on a port that nobody reads.
    std::thread line([&] {
      constexpr std::size_t kPiece = 1 << 16;
      for (std::size_t at = 0; at < bytes.size() && !rx.receiver->finished(); at += kPiece) {
        const std::size_t n = std::min(kPiece, bytes.size() - at);
        (void)hammer.Write(std::span<const std::uint8_t>(bytes).subspan(at, n), 200ms);
      }
    });
    const bool finished = rx.WaitFinished(20000ms);
    line.join();
    ASSERT_TRUE(finished);
    const ReceiveResult& r = rx.result();
    EXPECT_EQ(r.announced, 3);
    EXPECT_EQ(r.members.size(), static_cast<std::size_t>(good));
    EXPECT_EQ(r.refusedRecord, good + 1);
    EXPECT_FALSE(r.refusedReason.empty());
    // Less than 1 MiB of the 10 MiB is taken in: reading ended at the refused record.
    EXPECT_LT(r.bytesReceived, std::size_t{1} << 20);
    EXPECT_FALSE(r.bufferFull);
    const std::string told = ImplausibleRecordText(good + 1, r.refusedReason);
    EXPECT_TRUE(Contains(rx.Texts(), told));
    EXPECT_NE(told.find("第" + std::to_string(good + 1) + "个构件的数据不合理"), std::string::npos);
    // Only whole, plausible members were listed while they arrived.
    int listed = 0;
    for (const ReceiveEvent& e : rx.Events()) listed += e.memberNumber > 0;
    EXPECT_EQ(listed, good);
  }
}

TEST(UploadReceiver, TwoPortsAnsweringInOnePassTheLowerNumberWins) {
  PseudoTerminal first = NewInstrument();
  PseudoTerminal second = NewInstrument();
  Receiving rx({&first, &second});
  rx.Start();
  ASSERT_TRUE(rx.WaitPhase(ReceivePhase::WaitingForInstrument));
  // The higher port even starts a moment earlier.
  Send(second, Transmission(1, 'B'));
  Send(first, Transmission(1, 'A'));
  ASSERT_TRUE(rx.WaitFinished());
  EXPECT_EQ(rx.result().port, 1);
  ASSERT_EQ(rx.result().members.size(), 1u);
  EXPECT_EQ(FieldText(rx.result().members[0].name), "AL001");
  // The losing port is closed too, once.
  EXPECT_EQ(rx.Closes(), (std::map<int, int>{{1, 1}, {2, 1}}));
  EXPECT_FALSE(first.SlaveOpen());
  EXPECT_FALSE(second.SlaveOpen());
}

TEST(UploadReceiver, APortThatHangsUpIsClosedAndNotSpunOn) {
  PseudoTerminal gone = NewInstrument();
  PseudoTerminal hammer = NewInstrument();
  Receiving rx({&gone, &hammer});
  rx.Start();
  ASSERT_TRUE(rx.WaitPhase(ReceivePhase::WaitingForInstrument));
  gone.CloseMaster();
  // std::clock measures this process's CPU time, so busy-looping on the hung-up port would show
  // close to 800 ms here.
  std::clock_t cpu = std::clock();
  std::this_thread::sleep_for(800ms);
  double cpuMs = 1000.0 * static_cast<double>(std::clock() - cpu) / CLOCKS_PER_SEC;
  EXPECT_LT(cpuMs, 400.0);  // a loop on the hung-up port would take the whole 800 ms
  // The hung-up port is closed before any data comes on the other port.
  EXPECT_EQ(rx.Closes()[1], 1);
  Send(hammer, Transmission(2));
  ASSERT_TRUE(rx.WaitFinished());
  EXPECT_EQ(rx.result().port, 2);
  EXPECT_EQ(rx.result().members.size(), 2u);
  EXPECT_EQ(rx.Closes(), (std::map<int, int>{{1, 1}, {2, 1}}));
}

TEST(UploadReceiver, DataStopsAtTheEndOfTheReceiveBuffer) {
  PseudoTerminal hammer = NewInstrument();
  Receiving rx({&hammer}, [](ReceiverConfig& config) { config.bufferSize = 500; });
  rx.Start();
  ASSERT_TRUE(rx.WaitPhase(ReceivePhase::WaitingForInstrument));
  // 2 * 186 = 372, so the 500 bytes end 128 bytes into the third record.
  Send(hammer, Transmission(4));  // 4 * 186 bytes of records
  ASSERT_TRUE(rx.WaitFinished());
  const ReceiveResult& r = rx.result();
  EXPECT_TRUE(r.bufferFull);
  EXPECT_EQ(r.bytesReceived, 500u);
  ASSERT_EQ(r.members.size(), 2u);  // two whole; the third, cut at byte 128, is left out
  EXPECT_TRUE(r.lastRecordCut);
  EXPECT_TRUE(Contains(rx.Texts(), kUploadTextBufferFull));
}

TEST(UploadReceiver, CancelInEveryPhaseEndsPromptlyWithEveryPortClosedOnce) {
  // Cancel is called from the worker thread the first time the chosen phase is reported; exchange
  // keeps it to one call.
  for (ReceivePhase phase : {ReceivePhase::Scanning, ReceivePhase::WaitingForInstrument,
                             ReceivePhase::ReceivingHeader, ReceivePhase::ReceivingData,
                             ReceivePhase::Parsing}) {
    SCOPED_TRACE(static_cast<int>(phase));
    PseudoTerminal hammer = NewInstrument();
    PseudoTerminal idle = NewInstrument();
    Receiving rx({&hammer, &idle});
    std::atomic<bool> cancelled{false};
    Clock::time_point cancelledAt;
    rx.onEvent = [&](const ReceiveEvent& e) {
      if (e.phase == phase && !cancelled.exchange(true)) {
        cancelledAt = Clock::now();
        rx.receiver->Cancel();
      }
    };
    rx.Start();
    // Scanning is reported before any data, so that case sends nothing.
    if (phase != ReceivePhase::Scanning) {
      ASSERT_TRUE(rx.WaitPhase(ReceivePhase::WaitingForInstrument));
      Send(hammer, Transmission(3));
    }
    ASSERT_TRUE(rx.WaitFinished(3000ms));
    ASSERT_TRUE(cancelled);
    // The receiver must end within 250 ms of the Cancel call.
    EXPECT_LT(std::chrono::duration_cast<std::chrono::milliseconds>(Clock::now() - cancelledAt).count(), 250);
    EXPECT_TRUE(rx.result().cancelled);
    EXPECT_TRUE(rx.result().members.empty());
    auto closes = rx.Closes();
    // The idle port, which never sent anything, must also be closed exactly once.
    for (const auto& [port, count] : closes) EXPECT_EQ(count, 1) << port;
    EXPECT_EQ(closes.size(), 2u);
    EXPECT_FALSE(hammer.SlaveOpen());
    EXPECT_FALSE(idle.SlaveOpen());
  }
}

TEST(UploadReceiver, CancelFromAnotherThreadWakesAWaitingOrReadingReceiver) {
  for (bool inData : {false, true}) {
    SCOPED_TRACE(inData ? "data" : "waiting");
    PseudoTerminal hammer = NewInstrument();
    Receiving rx({&hammer});
    rx.Start();
    ASSERT_TRUE(rx.WaitPhase(ReceivePhase::WaitingForInstrument));
    std::atomic<bool> stop{false};
    std::thread trickle;
    if (inData) {
      Send(hammer, Transmission(1));
      // A slow instrument: one byte every 100 ms keeps the data phase going.
      trickle = std::thread([&] {
        // Stops when the test says so or when the receiver has closed the port.
        while (!stop && hammer.SlaveOpen()) {
          (void)hammer.Write(std::vector<std::uint8_t>{0x41}, 100ms);
          std::this_thread::sleep_for(100ms);
        }
      });
      ASSERT_TRUE(rx.WaitPhase(ReceivePhase::ReceivingData));
    }
    // Lets the receiver settle in its wait or read before Cancel comes from this thread.
    std::this_thread::sleep_for(250ms);
    auto t = Clock::now();
    rx.receiver->Cancel();
    ASSERT_TRUE(rx.WaitFinished(2000ms));
    // Within 150 ms of Cancel even though the slow instrument is still sending, so the wait or
    // read must be woken rather than run out its time.
    EXPECT_LT(std::chrono::duration_cast<std::chrono::milliseconds>(Clock::now() - t).count(), 150);
    stop = true;
    if (trickle.joinable()) trickle.join();
    EXPECT_TRUE(rx.result().cancelled);
    EXPECT_TRUE(rx.result().members.empty());
    EXPECT_EQ(rx.Closes(), (std::map<int, int>{{1, 1}}));
  }
}

// Stop keeps the members that arrived whole; a record it cuts short is left out, not kept
// with zeros (the instrument still holds that member).
TEST(UploadReceiver, StopKeepsWhatHasArrived) {
  for (std::size_t partial : {std::size_t{0}, std::size_t{100}}) {
    SCOPED_TRACE(partial);
    PseudoTerminal hammer = NewInstrument();
    Receiving rx({&hammer});
    rx.Start();
    ASSERT_TRUE(rx.WaitPhase(ReceivePhase::WaitingForInstrument));
    EXPECT_EQ(rx.receiver->completeMembers(), 0);
    auto bytes = Transmission(5);
    // 16 bytes of identification and header, two whole 186-byte records, then partial bytes of the
    // third.
    bytes.resize(16 + 2 * 186 + partial);  // two of five so far, and the line stays busy
    Send(hammer, bytes);
    ASSERT_TRUE(rx.WaitPhase(ReceivePhase::ReceivingData));
    const auto until = Clock::now() + 2s;
    // Polls for up to 2 s until both records are counted as complete before calling Stop.
    while (rx.receiver->completeMembers() < 2 && Clock::now() < until) {
      std::this_thread::sleep_for(10ms);
    }
    EXPECT_EQ(rx.receiver->completeMembers(), 2);
    rx.receiver->Stop();
    ASSERT_TRUE(rx.WaitFinished(2000ms));
    const ReceiveResult& r = rx.result();
    EXPECT_FALSE(r.cancelled);
    EXPECT_TRUE(r.stopped);
    EXPECT_EQ(r.lastRecordCut, partial > 0);
    ASSERT_EQ(r.members.size(), 2u);
    EXPECT_EQ(r.members[1].readings[9][15], 30 + (9 + 15) % 20);
    // No cut-record notice is given on Stop, even when partial is 100 and lastRecordCut is set.
    EXPECT_FALSE(Contains(rx.Texts(), kUploadTextRecordCut));
    EXPECT_EQ(rx.Closes(), (std::map<int, int>{{1, 1}}));
  }
}

TEST(UploadReceiver, NoPortForLackOfPermissionNamesTheGroup) {
  PseudoTerminal hammer = NewInstrument();
  group* dialout = ::getgrnam("dialout");
  ASSERT_NE(dialout, nullptr);
  // Hands the slave device to group dialout with mode 0660, so only root and that group may open
  // it. The chown itself needs root.
  ASSERT_EQ(::chown(hammer.slavePath().c_str(), 0, dialout->gr_gid), 0);
  ASSERT_EQ(::chmod(hammer.slavePath().c_str(), 0660), 0);
  // Root opens anything: the scan runs as an unprivileged user in a child process.
  pid_t pid = ::fork();
  if (pid == 0) {
    // Drops to user and group 65534; exit code 99 marks a drop that failed.
    if (::setgid(65534) != 0 || ::setuid(65534) != 0) ::_exit(99);
    std::string text;
    ReceiverConfig config;
    config.ports = {{1, hammer.slavePath()}};
    // The child expects Run to return with noPort set once the scan opens no port.
    config.stopWithoutPorts = true;
    config.onEvent = [&](const ReceiveEvent& e) {
      if (e.warning) text = e.text;
    };
    UploadReceiver receiver(std::move(config));
    receiver.Run();
    const ReceiveResult& r = receiver.result();
    // A failed check in the child would not reach the parent's test report, so the outcome goes
    // back as the exit status.
    bool ok = r.noPort && r.portsRefused == 1 && text.find("dialout") != std::string::npos;
    ::_exit(ok ? 0 : 1);
  }
  int status = 0;
  ::waitpid(pid, &status, 0);
  ASSERT_TRUE(WIFEXITED(status));
  EXPECT_EQ(WEXITSTATUS(status), 0);
  EXPECT_EQ(UploadPermissionText("dialout").find("没有打开串口的权限"), 0u);
}

}  // namespace
}  // namespace korvane
