/*
 * Implements the receive subcommand: it waits on serial ports for a rebound hammer upload through
 * UploadReceiver and writes the members that arrived whole to the output file. Options are checked
 * and the output's project lock is taken before any port is opened, and that lock is held until
 * the write. Progress texts from the receiver go to err, one line per distinct text. The exit code
 * tells a full upload apart from a partial or refused one, which is still written, and from no
 * usable data.
 */
#include <cstdio>

#include "cli/cli.h"
#include "cli/options.h"
#include "cli/project_in_use.h"
#include "cli/seconds_option.h"
#include "serial/port_list.h"
#include "upload/received_file.h"
#include "upload/upload_receiver.h"
#include "upload/upload_texts.h"

namespace korvane::cli {
namespace {

constexpr const char* kReceiveUsage =
    "usage: korvane-cli receive [--port DEV] -o OUT.KVRA [--timeout S] [--even-if-open]\n"
    "Receives one upload from a rebound hammer and writes its members as a member data file.\n"
    "Scans the first 19 serial devices (/dev/ttyS*, /dev/ttyUSB*, /dev/ttyACM*, or the\n"
    "comma-separated paths of KORVANE_SERIAL_PORTS) unless --port names one.\n"
    "  -o, --output OUT.KVRA   file to write (only when members were received)\n"
    "  --port DEV              open this device only\n"
    "  --timeout S             seconds to wait for the instrument to start sending (default 120)\n"
    "  --even-if-open          write OUT.KVRA even when a window has it open\n"
    "Progress goes to stderr. Only members that arrived whole are kept. The upload has no\n"
    "checksum, so a record no hammer can send (a name that is not two letters or digits and a\n"
    "number, a date that is no date, a reading above 99) is refused with the reason, and so is\n"
    "everything after it. Exit 0 when every announced member was written, 1 when fewer arrived\n"
    "whole or were refused (those before are still written) or nothing acceptable arrived (no\n"
    "file is written then), 2 on bad usage.\n";

}  // namespace

int RunReceive(const std::vector<std::string>& args, std::ostream& out, std::ostream& err) {
  auto parsed = ParseOptions(args, {{"--port", "-o", "--output", "--timeout"}, {kEvenIfOpen}});
  if (!parsed) {
    err << "korvane-cli receive: " << parsed.error() << "\n" << kReceiveUsage;
    return kExitUsage;
  }
  if (parsed->help) {
    out << kReceiveUsage;
    return kExitOk;
  }
  auto output = parsed->Value("-o");
  // -o takes precedence over --output when both are given.
  if (!output) output = parsed->Value("--output");
  if (!output || output->empty() || !parsed->positional.empty()) {
    err << kReceiveUsage;
    return kExitUsage;
  }
  // The default of 120000 ms matches the 120 s in the usage; --timeout must lie between 0.1 and
  // 86400 seconds.
  std::chrono::milliseconds timeout(120000);
  if (auto v = parsed->Value("--timeout")) {
    auto t = ParseSecondsOption("--timeout", *v, 0.1, 86400);
    if (!t) {
      err << "korvane-cli receive: " << t.error() << "\n";
      return kExitUsage;
    }
    timeout = *t;
  }

  // Refused before the instrument is waited for; held until the file is written.
  ProjectLock lock;
  // A false result ends the command before any port is opened; the same ProjectLock object stays
  // alive through WriteReceivedMembers.
  if (!LockForWriting(*output, parsed->Has(kEvenIfOpen), lock, err)) return kExitBadInput;

  ReceiverConfig config;
  if (auto port = parsed->Value("--port")) {
    // A named port becomes the only entry of the table, with the number 1.
    config.ports.push_back({1, *port});
  } else {
    config.ports = ScanTable(SerialDeviceList());
  }
  if (config.ports.empty()) {
    err << "korvane-cli receive: no serial device found (connect the instrument, or set "
        << kSerialPortsVariable << ")\n";
    return kExitBadInput;
  }
  config.waitLimit = timeout;
  config.stopWithoutPorts = true;
  std::string lastText;
  // err and lastText are captured by reference, which holds because receiver.Run finishes before
  // either goes out of scope.
  config.onEvent = [&err, &lastText](const ReceiveEvent& e) {
    // One line per text; the per-member percentages repeat while they round alike.
    if (e.text.empty() || e.text == lastText) return;
    lastText = e.text;
    err << e.text << "\n" << std::flush;
  };

  UploadReceiver receiver(std::move(config));
  receiver.Run();
  const ReceiveResult& r = receiver.result();
  if (r.noPort) {
    err << "korvane-cli receive: no serial port could be opened";
    if (r.portsRefused > 0) err << " (permission denied; see the message above)";
    err << "\n";
    return kExitBadInput;
  }
  // A result with port 0 is reported in the same way as a timeout.
  if (r.timedOut || r.port == 0) {
    // The millisecond count is shown in seconds, so 120000 ms prints as 120 s.
    err << "korvane-cli receive: no instrument identified itself within "
        << static_cast<double>(timeout.count()) / 1000.0 << " s\n";
    return kExitBadInput;
  }
  // No checksum protects the data: a record no hammer can send ends what is kept.
  if (r.refusedRecord > 0) {
    err << "korvane-cli receive: " << r.device << ": record " << r.refusedRecord
        << " is not what a rebound hammer sends (" << r.refusedReason
        << "); it and everything after it were left out\n";
  }
  // This is checked after the refused-record warning, so both messages appear when a refusal left
  // nothing; no file is written then.
  if (r.members.empty()) {
    err << "korvane-cli receive: " << r.device << ": the instrument sent no members ("
        << r.announced << " announced, " << r.bytesReceived << " bytes of data)\n";
    return kExitBadInput;
  }
  Status written = WriteReceivedMembers(*output, ProjectInfo{}, r.members);
  if (!written) {
    err << *output << ": " << written.error() << "\n";
    return kExitBadInput;
  }
  const int kept = static_cast<int>(r.members.size());
  // Partial upload: the file is written and the summary goes to out, but the exit code is still
  // kExitBadInput.
  if (kept < r.announced) {
    // The whole members are written all the same: the instrument may not send them again.
    out << *output << ": " << kept << " of " << r.announced << " members kept from " << r.device
        << " (" << r.identification << ")\n";
    err << "korvane-cli receive: " << r.device << ": only " << kept << " of the " << r.announced
        << " announced members arrived whole\n";
    return kExitBadInput;
  }
  out << *output << ": " << kept << " members received from " << r.device << " ("
      << r.identification << ")\n";
  return kExitOk;
}

}  // namespace korvane::cli
