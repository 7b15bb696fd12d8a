/*
 * Runs simulate-hammer: reads a member data file, encodes its members as one upload, creates a
 * pseudo-terminal, optionally links a path to it, and plays the upload to the receiver through
 * RunHammerSimulation. SIGINT and SIGTERM are routed to a ReadInterrupt only for the span of that
 * run, so the wait can be stopped and the link is still removed.
 */
#include <signal.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <cstring>

#include "cli/cli.h"
#include "cli/load_failure.h"
#include "cli/options.h"
#include "cli/seconds_option.h"
#include "datafile/member_file.h"
#include "serial/pseudo_terminal.h"
#include "serial/read_interrupt.h"
#include "upload/hammer_simulator.h"
#include "upload/transmission_encoder.h"

namespace korvane::cli {
namespace {

constexpr const char* kSimulateUsage =
    "usage: korvane-cli simulate-hammer FILE.KVRA [--link PATH] [--delay S]\n"
    "Plays a rebound hammer on a pseudo-terminal: prints the terminal's path on stdout (and\n"
    "makes PATH a symbolic link to it), waits until a receiver opens it, sends the members of\n"
    "FILE the way the instrument uploads them, paced at 9600 baud, and exits once the receiver\n"
    "has closed the port.\n"
    "  --link PATH   symbolic link to the terminal (an existing link is replaced)\n"
    "  --delay S     seconds between the receiver opening the port and the first byte (0.5)\n"
    "  --fast        send without pacing\n";

// Ctrl-C ends the wait cleanly so the link is removed. A signal handler can only reach
// what it is given before it runs.
ReadInterrupt* gStopOnSignal = nullptr;

// Only calls Trigger on the registered interrupt; with none registered the signal does nothing.
void OnSignal(int) {
  if (gStopOnSignal) gStopOnSignal->Trigger();
}

}  // namespace

int RunSimulateHammer(const std::vector<std::string>& args, std::ostream& out, std::ostream& err) {
  auto parsed = ParseOptions(args, {{"--link", "--delay"}, {"--fast"}});
  if (!parsed) {
    err << "korvane-cli simulate-hammer: " << parsed.error() << "\n" << kSimulateUsage;
    return kExitUsage;
  }
  if (parsed->help) {
    out << kSimulateUsage;
    return kExitOk;
  }
  if (parsed->positional.size() != 1) {
    err << kSimulateUsage;
    return kExitUsage;
  }
  HammerSimulation sim;
  // --delay takes 0 to 3600 seconds; without it the HammerSimulation default stays.
  if (auto v = parsed->Value("--delay")) {
    auto d = ParseSecondsOption("--delay", *v, 0, 3600);
    if (!d) {
      err << "korvane-cli simulate-hammer: " << d.error() << "\n";
      return kExitUsage;
    }
    sim.delay = *d;
  }
  // A zero per-byte time drops the 9600 baud pacing.
  if (parsed->Has("--fast")) sim.byteTime = std::chrono::microseconds(0);

  const std::string& path = parsed->positional[0];
  auto content = ReadMemberFileContent(path);
  if (!content) {
    err << LoadFailureLine(path, content.error()) << "\n";
    return kExitBadInput;
  }
  // More than 0xFFFF (65535) members are refused before encoding.
  if (content->members.size() > 0xFFFF) {
    err << path << ": more members than one upload can carry (65535)\n";
    return kExitBadInput;
  }
  sim.bytes = EncodeTransmission(content->members);

  auto pty = PseudoTerminal::Create();
  if (!pty) {
    err << "korvane-cli simulate-hammer: " << pty.error() << "\n";
    return kExitBadInput;
  }
  std::string link;
  if (auto v = parsed->Value("--link")) {
    link = *v;
    struct stat st {};
    // lstat examines the link itself, not its target, so a dangling link of an earlier run is
    // still found; it is removed first because symlink fails on an existing path.
    if (::lstat(link.c_str(), &st) == 0) {
      // Only a link of an earlier run is replaced, never a real file.
      if (!S_ISLNK(st.st_mode)) {
        err << link << ": exists and is not a symbolic link\n";
        return kExitBadInput;
      }
      ::unlink(link.c_str());
    }
    if (::symlink(pty->slavePath().c_str(), link.c_str()) != 0) {
      err << link << ": " << std::strerror(errno) << "\n";
      return kExitBadInput;
    }
  }
  // The path is flushed at once so a program reading stdout can open it while this side waits.
  out << (link.empty() ? pty->slavePath() : link) << "\n" << std::flush;
  err << pty->slavePath() << ": waiting for a receiver; " << content->members.size()
      << " members to send\n" << std::flush;

  ReadInterrupt stop;
  // The pointer is set before the handlers are installed and cleared only after the old ones are
  // restored, so a handler never reaches a destroyed interrupt.
  gStopOnSignal = &stop;
  struct sigaction action {}, oldInt {}, oldTerm {};
  action.sa_handler = OnSignal;
  sigemptyset(&action.sa_mask);
  ::sigaction(SIGINT, &action, &oldInt);
  ::sigaction(SIGTERM, &action, &oldTerm);

  Status done = RunHammerSimulation(*pty, sim, &stop);

  ::sigaction(SIGINT, &oldInt, nullptr);
  ::sigaction(SIGTERM, &oldTerm, nullptr);
  gStopOnSignal = nullptr;
  // The link is removed whether the run succeeded or not.
  if (!link.empty()) ::unlink(link.c_str());
  if (!done) {
    err << "korvane-cli simulate-hammer: " << done.error() << "\n";
    return kExitBadInput;
  }
  err << sim.bytes.size() << " bytes sent\n";
  return kExitOk;
}

}  // namespace korvane::cli
