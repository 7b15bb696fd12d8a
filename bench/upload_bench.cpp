// Time from the last byte of an upload to the received file on disk, for 50 members of ten
// test areas sent over a pseudo-terminal. The receiver ends the data after 300 ms of silence
// (the protocol's end of a transmission), so that wait is part of the figure; the second
// benchmark shows decoding and writing alone.

#include <benchmark/benchmark.h>

#include <chrono>
#include <filesystem>
#include <string>
#include <thread>
#include <vector>

#include "records/gbk_text.h"
#include "serial/pseudo_terminal.h"
#include "upload/received_file.h"
#include "upload/transmission_encoder.h"
#include "upload/upload_protocol.h"
#include "upload/upload_receiver.h"

namespace korvane {
namespace {

using Clock = std::chrono::steady_clock;

std::vector<std::uint8_t> FiftyMembers() {
  std::vector<MemberRecord> members(50, MakeEmptyMember());
  for (int i = 0; i < 50; ++i) {
    MemberRecord& m = members[static_cast<std::size_t>(i)];
    SetFieldGbk(m.name, "KL" + std::to_string(100 + i));
    m.areaCount = 10;
    m.angle = 4;
    SetFieldGbk(m.testDate, "2024-03-05 10:20:30");
    for (int a = 0; a < 10; ++a) {
      m.areaCarbonation[a] = 6;
      for (int k = 0; k < 16; ++k) m.readings[a][k] = static_cast<std::uint8_t>(30 + (a * 7 + k + i) % 15);
    }
  }
  return EncodeTransmission(members);
}

std::string OutputPath() {
  return (std::filesystem::temp_directory_path() / "korvane-upload-bench.KVRA").string();
}

void BM_LastByteToFileWritten(benchmark::State& state) {
  const std::vector<std::uint8_t> bytes = FiftyMembers();
  const std::string out = OutputPath();
  for (auto _ : state) {
    auto pty = PseudoTerminal::Create();
    if (!pty) {
      state.SkipWithError(pty.error().c_str());
      return;
    }
    ReceiverConfig config;
    config.ports = {{1, pty->slavePath()}};
    UploadReceiver receiver(std::move(config));
    receiver.Start();
    pty->WaitForSlaveOpen(std::chrono::milliseconds(5000));
    std::this_thread::sleep_for(std::chrono::milliseconds(20));
    (void)pty->Write(bytes);
    receiver.Join();
    Status written = WriteReceivedMembers(out, ProjectInfo{}, receiver.result().members);
    auto done = Clock::now();
    if (!written || receiver.result().members.size() != 50) {
      state.SkipWithError("upload incomplete");
      return;
    }
    state.SetIterationTime(std::chrono::duration<double>(done - receiver.result().lastByteAt).count());
  }
  std::filesystem::remove(out);
}
BENCHMARK(BM_LastByteToFileWritten)->UseManualTime()->Iterations(5)->Unit(benchmark::kMillisecond);

void BM_DecodeAndWrite50(benchmark::State& state) {
  const std::vector<std::uint8_t> bytes = FiftyMembers();
  const std::string out = OutputPath();
  for (auto _ : state) {
    DecodedStream s = DecodeUploadStream(bytes);
    Status written = WriteReceivedMembers(out, ProjectInfo{}, s.decoded.members);
    benchmark::DoNotOptimize(written.ok());
  }
  std::filesystem::remove(out);
}
BENCHMARK(BM_DecodeAndWrite50)->Unit(benchmark::kMillisecond);

}  // namespace
}  // namespace korvane

BENCHMARK_MAIN();
