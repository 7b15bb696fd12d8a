#pragma once
// The receiving side of the hammer upload, on a worker thread of its own: scan the ports,
// wait for an identification, read the header and the data until the line falls silent,
// then decode the member records. The window and the command line both drive it; neither
// touches a port itself.

#include <atomic>
#include <chrono>
#include <cstddef>
#include <functional>
#include <optional>
#include <string>
#include <thread>
#include <vector>

#include "records/member_record.h"
#include "serial/port_list.h"
#include "serial/read_interrupt.h"
#include "upload/upload_protocol.h"

namespace korvane {

enum class ReceivePhase { Scanning, WaitingForInstrument, ReceivingHeader, ReceivingData, Parsing, Finished };

struct ReceiveEvent {
  ReceivePhase phase = ReceivePhase::Scanning;
  std::string text;       // the progress text to show now; empty: keep the current one
  int percent = -1;       // share of the announced members received, then decoded
  bool warning = false;   // text is told in addition to the progress text
  // A member whose record has just arrived whole: its 1-based number and name (GBK bytes).
  int memberNumber = 0;
  std::string memberName;
};

struct ReceiveResult {
  std::vector<MemberRecord> members;
  std::string identification;
  int announced = 0;
  int port = 0;              // number of the port the instrument answered on; 0: none
  std::string device;
  int portsRefused = 0;      // ports that could not be opened for lack of permission
  std::string permissionGroup;
  bool cancelled = false;
  bool timedOut = false;     // no identification within the wait limit
  bool noPort = false;       // no port could be opened (only reported with stopWithoutPorts)
  bool endMark = false;
  bool bufferFull = false;   // more data came than the receive buffer holds
  // The data ended inside a record (hang-up, silence, Stop, full buffer): it is left out.
  bool lastRecordCut = false;
  bool stopped = false;      // Stop ended the data before the line fell silent
  int areasDropped = 0;
  // The first record that cannot be what a hammer sent (1-based; 0: none) and why (UTF-8):
  // the data phase ends there, and it and what followed are left out.
  int refusedRecord = 0;
  std::string refusedReason;
  std::size_t bytesReceived = 0;
  std::chrono::steady_clock::time_point lastByteAt{};
};

struct ReceiverConfig {
  std::vector<PortEntry> ports;
  // Give up waiting for an identification after this long (the window waits until Cancel).
  std::optional<std::chrono::milliseconds> waitLimit;
  // End at once when no port opens instead of waiting for Cancel.
  bool stopWithoutPorts = false;
  std::size_t bufferSize = kReceiveBufferSize;
  // Called on the worker thread.
  std::function<void(const ReceiveEvent&)> onEvent;
  std::function<void(int portNumber)> onPortClosed;
  // While waiting for the instrument, the port list is asked for again this often and
  // ports that were not open yet are tried (an adapter plugged in after the start).
  std::function<std::vector<PortEntry>()> rescan;
  std::chrono::milliseconds rescanInterval{1000};
};

class UploadReceiver {
 public:
  explicit UploadReceiver(ReceiverConfig config) : config_(std::move(config)) {}
  // Cancels and joins a worker still running.
  ~UploadReceiver();
  UploadReceiver(const UploadReceiver&) = delete;
  UploadReceiver& operator=(const UploadReceiver&) = delete;

  // Starts the worker thread (once).
  void Start();
  // Runs the reception on the calling thread.
  void Run();
  // Ends the reception as soon as possible and discards what was received.
  void Cancel();
  // Ends the reading now but keeps and decodes what has arrived.
  void Stop();
  bool finished() const { return finished_.load(); }
  ReceivePhase phase() const { return phase_.load(); }
  // Members whose record has arrived whole so far; what Stop would keep.
  int completeMembers() const { return completeMembers_.load(); }
  void Join();
  // Valid once finished.
  const ReceiveResult& result() const { return result_; }

 private:
  struct OpenPort;
  void Body();
  void Emit(ReceivePhase phase, std::string text = {}, int percent = -1, bool warning = false);
  void ClosePort(OpenPort& p);
  // Reports the members that became whole since before.
  void TellArrived(std::span<const std::uint8_t> data, const CompleteRecordCounter& complete, int before);
  void OpenPorts(const std::vector<PortEntry>& ports, std::vector<OpenPort>& table, bool countRefused);

  ReceiverConfig config_;
  ReadInterrupt interrupt_;
  std::atomic<bool> cancelled_{false};
  std::atomic<bool> finished_{false};
  std::atomic<ReceivePhase> phase_{ReceivePhase::Scanning};
  std::atomic<int> completeMembers_{0};
  std::thread worker_;
  ReceiveResult result_;
};

}  // namespace korvane
