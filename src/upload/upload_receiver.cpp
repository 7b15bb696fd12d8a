/*
 * Runs one upload reception, on its own worker thread or the caller's. Body opens the configured
 * ports and polls them with the interrupt descriptor until a port's scanner finds an
 * identification. It then closes the other ports, reads the header and collects data until a read
 * returns nothing, the buffer fills or a record is refused. While data arrive,
 * CompleteRecordCounter reports each record as soon as it is whole; at the end, DecodeMembers
 * fills result_. Cancel and Stop both trigger interrupt_, waking poll and reads, and only
 * cancelled_ decides whether what arrived is discarded or decoded.
 */
#include "upload/upload_receiver.h"

#include <poll.h>

#include <algorithm>
#include <cerrno>

#include "records/gbk_text.h"
#include "serial/serial_port.h"
#include "upload/record_plausibility.h"
#include "upload/upload_texts.h"

namespace korvane {
namespace {

using Clock = std::chrono::steady_clock;
using std::chrono::milliseconds;

constexpr milliseconds kSettle{10};      // lets bytes of the same moment reach every port
constexpr std::size_t kScanRead = 64;    // bytes taken per port and pass while waiting
// Data are read in blocks of at most this size, so arrived records are counted and reported after
// every block.
constexpr std::size_t kDataBlock = 100;

}  // namespace

// Each port keeps its own scanner, so bytes of different ports never mix.
struct UploadReceiver::OpenPort {
  int number = 0;
  SerialPort port;
  IdentificationScanner scanner;
};

// Cancel comes first so a worker blocked in poll or a read wakes up; joining first could block for
// as long as the wait lasts.
UploadReceiver::~UploadReceiver() {
  Cancel();
  Join();
}

void UploadReceiver::Start() {
  if (worker_.joinable() || finished_) return;
  worker_ = std::thread([this] { Run(); });
}

void UploadReceiver::Run() {
  Body();
  Emit(ReceivePhase::Finished);
  // Set only after the Finished event, so a caller that sees finished() true can read result().
  finished_ = true;
}

void UploadReceiver::Cancel() {
  cancelled_ = true;
  interrupt_.Trigger();
}

void UploadReceiver::Stop() { interrupt_.Trigger(); }

void UploadReceiver::Join() {
  // A call from the worker itself, e.g. from onEvent, is skipped: a thread cannot join itself.
  if (worker_.joinable() && worker_.get_id() != std::this_thread::get_id()) worker_.join();
}

void UploadReceiver::Emit(ReceivePhase phase, std::string text, int percent, bool warning) {
  phase_ = phase;
  if (config_.onEvent) config_.onEvent(ReceiveEvent{phase, std::move(text), percent, warning, 0, {}});
}

void UploadReceiver::ClosePort(OpenPort& p) {
  if (!p.port.isOpen()) return;
  p.port.Close();
  if (config_.onPortClosed) config_.onPortClosed(p.number);
}

void UploadReceiver::OpenPorts(const std::vector<PortEntry>& ports, std::vector<OpenPort>& table,
                               bool countRefused) {
  ReceiveResult& r = result_;
  for (const PortEntry& entry : ports) {
    // Ports are matched by device; an open match is skipped, while a closed one (it hung up) is
    // reopened in its slot with a fresh scanner, dropping the bytes it had scanned.
    auto same = std::find_if(table.begin(), table.end(),
                             [&](const OpenPort& p) { return p.port.device() == entry.device; });
    if (same != table.end() && same->port.isOpen()) continue;
    PortOpenFault fault = PortOpenFault::None;
    if (auto port = SerialPort::Open(entry.device, kLinkBaud, &fault)) {
      if (same != table.end()) {
        *same = OpenPort{entry.number, std::move(*port), {}};
      } else {
        table.push_back(OpenPort{entry.number, std::move(*port), {}});
      }
    } else if (fault == PortOpenFault::NoPermission && countRefused) {
      ++r.portsRefused;
      if (r.permissionGroup.empty()) r.permissionGroup = DeviceGroup(entry.device);
    }
  }
}

void UploadReceiver::TellArrived(std::span<const std::uint8_t> data,
                                 const CompleteRecordCounter& complete, int before) {
  const int now = static_cast<int>(complete.starts().size());
  const int announced = result_.announced;
  for (int i = before; i < now; ++i) {
    MemberRecord m = DecodeMemberRecord(data.subspan(complete.starts()[static_cast<std::size_t>(i)]));
    // Percent of the announced members, e.g. the 3rd of 8 gives 37; -1 when the header announced
    // none.
    ReceiveEvent e{ReceivePhase::ReceivingData, UploadProgressText(i + 1, announced),
                   announced > 0 ? (i + 1) * 100 / announced : -1, false, i + 1, {}};
    e.memberName = FieldText(m.name);
    phase_ = ReceivePhase::ReceivingData;
    if (config_.onEvent) config_.onEvent(e);
  }
}

void UploadReceiver::Body() {
  ReceiveResult& r = result_;
  r = ReceiveResult{};
  if (interrupt_.triggered()) {
    r.cancelled = cancelled_;
    return;
  }
  Emit(ReceivePhase::Scanning, std::string(kUploadTextStart));

  // Scan: every port that opens stays open until the instrument is found.
  std::vector<OpenPort> table;
  table.reserve(config_.ports.size());
  OpenPorts(config_.ports, table, true);
  auto closeAll = [&] {
    for (OpenPort& p : table) ClosePort(p);
  };
  if (table.empty() && r.portsRefused > 0) {
    Emit(ReceivePhase::Scanning, UploadPermissionText(r.permissionGroup), -1, true);
  }
  // Without stopWithoutPorts the wait below runs even with no port, polling only the interrupt
  // until a rescan opens one, the wait limit passes or Cancel or Stop comes.
  if (table.empty() && config_.stopWithoutPorts) {
    r.noPort = true;
    return;
  }

  // Wait for the instrument: the first port, in table order, whose bytes hold an
  // identification. Ports that hang up are closed and no longer waited on.
  Emit(ReceivePhase::WaitingForInstrument);
  const auto waitStart = Clock::now();
  OpenPort* instrument = nullptr;
  std::vector<pollfd> fds;
  std::vector<OpenPort*> polled;
  auto anyOpen = [&] {
    return std::any_of(table.begin(), table.end(), [](const OpenPort& p) { return p.port.isOpen(); });
  };
  bool toldNoPort = false;
  auto tellPorts = [&] {
    const bool none = !anyOpen();
    // Told only on a change, so the text switches between the no-port and the start text without
    // repeating at every rescan.
    if (none == toldNoPort) return;
    toldNoPort = none;
    Emit(ReceivePhase::WaitingForInstrument,
         std::string(none ? kUploadTextNoPort : kUploadTextStart));
  };
  if (config_.rescan) tellPorts();
  auto lastScan = Clock::now();
  while (!interrupt_.triggered() && !instrument) {
    milliseconds wait = kReadTimeout;
    if (config_.rescan) {
      if (Clock::now() - lastScan >= config_.rescanInterval) {
        OpenPorts(config_.rescan(), table, false);
        lastScan = Clock::now();
        tellPorts();
      }
      auto untilScan = std::chrono::ceil<milliseconds>(config_.rescanInterval - (Clock::now() - lastScan));
      wait = std::clamp(untilScan, milliseconds(1), wait);
    }
    if (config_.waitLimit) {
      auto left = std::chrono::ceil<milliseconds>(*config_.waitLimit - (Clock::now() - waitStart));
      if (left.count() <= 0) {
        r.timedOut = true;
        break;
      }
      wait = std::min(wait, left);
    }
    fds.clear();
    polled.clear();
    for (OpenPort& p : table) {
      if (!p.port.isOpen()) continue;
      fds.push_back({p.port.fd(), POLLIN, 0});
      polled.push_back(&p);
    }
    // The interrupt descriptor goes last, so fds[i] and polled[i] stay paired for every port.
    fds.push_back({interrupt_.fd(), POLLIN, 0});
    int ready = ::poll(fds.data(), fds.size(), static_cast<int>(wait.count()));
    if (ready < 0 && errno != EINTR) break;
    if (ready <= 0) continue;
    for (std::size_t i = 0; i < polled.size(); ++i) {
      // A port that hung up with nothing to read is closed; one that still has data is read first,
      // so its last bytes are scanned.
      if ((fds[i].revents & (POLLHUP | POLLERR | POLLNVAL)) && !(fds[i].revents & POLLIN)) {
        ClosePort(*polled[i]);
      }
    }
    interrupt_.WaitFor(kSettle);
    for (OpenPort& p : table) {
      if (!p.port.isOpen() || interrupt_.triggered()) continue;
      std::uint8_t buf[kScanRead];
      std::size_t n = p.port.ReadAvailable(buf, sizeof buf, &interrupt_, milliseconds(0));
      if (p.port.hungUp()) ClosePort(p);
      // The first port in table order whose scanner accepts wins; the ports after it are not read
      // in this pass.
      if (n > 0 && p.scanner.Feed({buf, n})) {
        instrument = &p;
        break;
      }
    }
  }
  for (OpenPort& p : table) {
    if (&p != instrument) ClosePort(p);
  }
  // No instrument means timeout, poll failure, Stop or Cancel; only Cancel sets cancelled, so a
  // Stop here yields an empty, uncancelled result.
  if (!instrument) {
    r.cancelled = cancelled_;
    return;
  }
  r.port = instrument->number;
  r.device = instrument->port.device();
  r.identification = instrument->scanner.identification();
  SerialPort& port = instrument->port;

  // Header: what followed the identification, completed by one read.
  Emit(ReceivePhase::ReceivingHeader);
  // A 64-byte scan read can already hold the header and some data, e.g. 6 identification bytes, 10
  // header bytes and 48 data bytes, leaving 58 in rest.
  std::vector<std::uint8_t> pending = instrument->scanner.rest();
  std::uint8_t header[kHeaderSize] = {};
  std::size_t have = std::min(pending.size(), kHeaderSize);
  std::copy_n(pending.begin(), have, header);
  pending.erase(pending.begin(), pending.begin() + static_cast<long>(have));
  if (have < kHeaderSize && !interrupt_.triggered()) {
    have += port.Read(header + have, kHeaderSize - have, &interrupt_);
  }
  // Only Cancel stops here; after Stop the data loop below does not run and what arrived is still
  // decoded.
  if (cancelled_) {
    r.cancelled = true;
    closeAll();
    return;
  }
  r.announced = HeaderMemberCount(std::span<const std::uint8_t>(header, have));
  Emit(ReceivePhase::ReceivingHeader, UploadHeaderText(r.announced));

  // Data, until 300 ms of silence (or Stop), never beyond the receive buffer.
  Emit(ReceivePhase::ReceivingData);
  std::vector<std::uint8_t> data;
  data.reserve(std::min<std::size_t>(config_.bufferSize, 1 << 16));
  std::size_t take = std::min(pending.size(), config_.bufferSize);
  data.insert(data.end(), pending.begin(), pending.begin() + static_cast<long>(take));
  if (take < pending.size()) r.bufferFull = true;
  if (!pending.empty()) r.lastByteAt = Clock::now();
  CompleteRecordCounter complete(r.announced);
  completeMembers_ = complete.Update(data);
  TellArrived(data, complete, 0);
  while (!r.bufferFull && !interrupt_.triggered() && complete.refusedRecord() == 0) {
    std::size_t room = config_.bufferSize - data.size();
    if (room == 0) {
      // Full: anything still arriving is more than can be kept.
      std::uint8_t extra = 0;
      // One more byte is tried only to tell whether more was sent; data that exactly fill the
      // buffer do not count as full.
      if (port.ReadAvailable(&extra, 1, &interrupt_) > 0) r.bufferFull = true;
      break;
    }
    std::uint8_t block[kDataBlock];
    std::size_t n = port.ReadAvailable(block, std::min(room, kDataBlock), &interrupt_);
    if (n == 0) break;
    r.lastByteAt = Clock::now();
    data.insert(data.end(), block, block + n);
    const int before = completeMembers_;
    completeMembers_ = complete.Update(data);
    TellArrived(data, complete, before);
    // Noise, not records: nothing after it can be placed, so there is no use waiting for more.
    if (complete.refusedRecord() > 0) break;
  }
  // Stop ends the data without cancelling; this flag lets the cut-record warning below be skipped.
  r.stopped = interrupt_.triggered() && !cancelled_;
  closeAll();
  r.bytesReceived = data.size();
  if (cancelled_) {
    r.cancelled = true;
    return;
  }

  Emit(ReceivePhase::Parsing);
  const int announced = r.announced;
  // The members already told while they arrived are not told a second time.
  const int told = completeMembers_;
  // DecodeMembers parses data again from the start. progress is called only after a record is
  // decoded, which needs announced to be at least 1, so the percent never divides by zero; e.g.
  // the 1st of 4 gives 25.
  DecodedMembers decoded = DecodeMembers(data, announced, [&](int done) {
    Emit(ReceivePhase::Parsing, done > told ? UploadProgressText(done, announced) : std::string(),
         done * 100 / announced);
    return !cancelled_.load();
  });
  if (cancelled_) {
    r.cancelled = true;
    return;
  }
  r.members = std::move(decoded.members);
  r.endMark = decoded.endMark;
  r.lastRecordCut = decoded.lastRecordCut;
  r.areasDropped = decoded.areasDropped;
  r.refusedRecord = decoded.refusedRecord;
  r.refusedReason = decoded.refusedReason;
  Emit(ReceivePhase::Parsing, std::string(kUploadTextDone));
  if (r.refusedRecord > 0) {
    Emit(ReceivePhase::Parsing, ImplausibleRecordText(r.refusedRecord, r.refusedReason), -1, true);
  }
  if (r.bufferFull) Emit(ReceivePhase::Parsing, std::string(kUploadTextBufferFull), -1, true);
  // A record cut short by Stop is only what had arrived when the user saved: no news.
  if (r.lastRecordCut && !r.stopped) {
    Emit(ReceivePhase::Parsing, std::string(kUploadTextRecordCut), -1, true);
  }
}

}  // namespace korvane
