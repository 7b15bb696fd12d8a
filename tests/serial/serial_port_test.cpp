// The serial link on real pseudo-terminals: settings, read timing, interrupt, hang-up,
// exclusivity and the device list.

#include <gtest/gtest.h>
#include <fcntl.h>
#include <poll.h>
#include <sys/stat.h>
#include <sys/wait.h>
#include <termios.h>
#include <unistd.h>

#include <chrono>
#include <fstream>
#include <thread>

#include "serial/port_list.h"
#include "serial/pseudo_terminal.h"
#include "serial/read_interrupt.h"
#include "serial/serial_port.h"
#include "support/test_support.h"

namespace korvane {
namespace {

using namespace std::chrono_literals;
using Clock = std::chrono::steady_clock;

long MsSince(Clock::time_point t) {
  // Whole milliseconds elapsed, truncated.
  return static_cast<long>(std::chrono::duration_cast<std::chrono::milliseconds>(Clock::now() - t).count());
}

PseudoTerminal MakePty() {
  auto pty = PseudoTerminal::Create();
  // EXPECT rather than ASSERT, since ASSERT cannot be used in a function that returns a value.
  EXPECT_TRUE(pty.ok()) << pty.error();
  return std::move(*pty);
}

void Send(const PseudoTerminal& pty, const std::string& text) {
  // A failed ASSERT here ends only Send; the calling test goes on.
  ASSERT_TRUE(pty.Write({reinterpret_cast<const std::uint8_t*>(text.data()), text.size()}).ok());
}

// Runs body in a child process as an unprivileged user (root ignores permissions and
// TIOCEXCL); returns the child's exit code.
int AsNobody(const std::function<int()>& body) {
  // The child leaves through _exit and never returns into the test runner. The group is dropped
  // before the user, because after setuid the process can no longer change its group. Exit code 99
  // means dropping privileges failed.
  pid_t pid = ::fork();
  if (pid == 0) {
    if (::setgid(65534) != 0 || ::setuid(65534) != 0) ::_exit(99);
    ::_exit(body());
  }
  int status = 0;
  ::waitpid(pid, &status, 0);
  // -1 when the child did not exit normally, for example when it was killed by a signal.
  return WIFEXITED(status) ? WEXITSTATUS(status) : -1;
}

TEST(SerialPort, OpensWithTheLinkSettings) {
  PseudoTerminal pty = MakePty();
  auto port = SerialPort::Open(pty.slavePath());
  ASSERT_TRUE(port.has_value());
  EXPECT_TRUE(pty.SlaveOpen());
  // The assertions below check raw 8N1 at 9600 baud both ways. That means eight data bits, no
  // parity, one stop bit, no hardware or software flow control, no input or output translation,
  // and no canonical mode, echo or signals.
  termios tio{};
  ASSERT_EQ(::tcgetattr(port->fd(), &tio), 0);
  EXPECT_EQ(tio.c_cflag & CSIZE, static_cast<tcflag_t>(CS8));
  EXPECT_EQ(tio.c_cflag & (PARENB | CSTOPB | CRTSCTS), 0u);
  EXPECT_NE(tio.c_cflag & CREAD, 0u);
  EXPECT_EQ(tio.c_iflag & (IXON | IXOFF | IXANY | ICRNL | ISTRIP), 0u);
  EXPECT_EQ(tio.c_lflag & (ICANON | ECHO | ISIG | IEXTEN), 0u);
  EXPECT_EQ(tio.c_oflag & OPOST, 0u);
  EXPECT_EQ(::cfgetispeed(&tio), static_cast<speed_t>(B9600));
  EXPECT_EQ(::cfgetospeed(&tio), static_cast<speed_t>(B9600));
  // Bytes a raw line must pass unchanged: XON, XOFF, CR, Ctrl-C, 0xFF.
  Send(pty, std::string("\x11\x13\r\x03\xFF\n", 6));
  std::uint8_t buf[6] = {};
  ASSERT_EQ(port->Read(buf, 6), 6u);
  EXPECT_EQ(std::string(reinterpret_cast<char*>(buf), 6), std::string("\x11\x13\r\x03\xFF\n", 6));
}

TEST(SerialPort, RefusesWhatIsNoSerialDevice) {
  test::TempDir dir;
  PortOpenFault fault = PortOpenFault::None;
  // A path that does not exist gives NotFound; a regular file gives NotSerial.
  EXPECT_FALSE(SerialPort::Open(dir.file("absent"), kLinkBaud, &fault).has_value());
  EXPECT_EQ(fault, PortOpenFault::NotFound);
  test::WriteBytes(dir.file("plain"), std::vector<char>{'x'});
  EXPECT_FALSE(SerialPort::Open(dir.file("plain"), kLinkBaud, &fault).has_value());
  EXPECT_EQ(fault, PortOpenFault::NotSerial);
}

TEST(SerialPort, InputBeforeOpeningIsFlushed) {
  PseudoTerminal pty = MakePty();
  // Another program holds the line open; bytes arrive that nobody reads.
  int other = ::open(pty.slavePath().c_str(), O_RDWR | O_NOCTTY);
  ASSERT_GE(other, 0);
  Send(pty, "stale");
  // Waiting until the bytes are readable at the other descriptor proves they were queued before
  // Open. Reading nothing afterwards then shows that Open discarded them.
  pollfd fd{other, POLLIN, 0};
  ASSERT_EQ(::poll(&fd, 1, 1000), 1);
  auto port = SerialPort::Open(pty.slavePath());
  ASSERT_TRUE(port.has_value());
  std::uint8_t buf[16];
  EXPECT_EQ(port->ReadAvailable(buf, sizeof buf, nullptr, 50ms), 0u);
  Send(pty, "fresh");
  // Bytes sent after opening still arrive.
  EXPECT_EQ(port->Read(buf, 5), 5u);
  ::close(other);
}

TEST(SerialPort, ReadTimingFollowsTheTotalTimeout) {
  PseudoTerminal pty = MakePty();
  auto port = SerialPort::Open(pty.slavePath());
  ASSERT_TRUE(port.has_value());
  std::uint8_t buf[100];

  // Silence: 0 after about 300 ms.
  auto t = Clock::now();
  EXPECT_EQ(port->Read(buf, 10), 0u);
  // 295 allows for timer rounding; 800 leaves room for a loaded machine.
  EXPECT_GE(MsSince(t), 295);
  EXPECT_LT(MsSince(t), 800);

  // 37 of 100: returns the 37 at the timeout; bytes after them are untouched.
  std::fill(std::begin(buf), std::end(buf), 0xAA);
  Send(pty, std::string(37, 'x'));
  t = Clock::now();
  EXPECT_EQ(port->Read(buf, 100), 37u);
  EXPECT_GE(MsSince(t), 295);
  EXPECT_EQ(buf[36], 'x');
  // The 0xAA fill shows Read writes only the bytes it received.
  EXPECT_EQ(buf[37], 0xAA);

  // The requested count returns at once.
  Send(pty, "V1.000");
  t = Clock::now();
  EXPECT_EQ(port->Read(buf, 6), 6u);
  EXPECT_LT(MsSince(t), 200);

  // ReadAvailable returns with the first bytes, without waiting for the count.
  Send(pty, "abc");
  t = Clock::now();
  EXPECT_EQ(port->ReadAvailable(buf, 100), 3u);
  EXPECT_LT(MsSince(t), 200);
}

TEST(SerialPort, InterruptEndsAPendingReadAtOnce) {
  PseudoTerminal pty = MakePty();
  auto port = SerialPort::Open(pty.slavePath());
  ASSERT_TRUE(port.has_value());
  ReadInterrupt interrupt;
  // Triggered from another thread after 50 ms while Read may wait 5000 ms; finishing under 1000 ms
  // shows the interrupt ended the wait.
  std::thread canceller([&] {
    std::this_thread::sleep_for(50ms);
    interrupt.Trigger();
  });
  std::uint8_t buf[10];
  auto t = Clock::now();
  EXPECT_EQ(port->Read(buf, 10, &interrupt, std::chrono::milliseconds(5000)), 0u);
  EXPECT_LT(MsSince(t), 1000);
  canceller.join();
  // Stays triggered: later reads do not wait either.
  t = Clock::now();
  EXPECT_EQ(port->ReadAvailable(buf, 10, &interrupt, std::chrono::milliseconds(5000)), 0u);
  EXPECT_LT(MsSince(t), 100);
}

TEST(ReadInterrupt, WaitSleepsItsTimeUnlessTriggered) {
  ReadInterrupt interrupt;
  auto t = Clock::now();
  // An untriggered wait returns false after its full time.
  EXPECT_FALSE(interrupt.WaitFor(60ms));
  EXPECT_GE(MsSince(t), 60);
  std::thread trigger([&] {
    std::this_thread::sleep_for(50ms);
    interrupt.Trigger();
  });
  t = Clock::now();
  EXPECT_TRUE(interrupt.WaitFor(5000ms));
  EXPECT_LT(MsSince(t), 1000);
  trigger.join();
  t = Clock::now();
  EXPECT_TRUE(interrupt.WaitFor(5000ms));  // stays triggered
  EXPECT_LT(MsSince(t), 100);
}

// The simulator's slave wait wakes on the interrupt instead of running out its timeout.
TEST(PseudoTerminal, WaitingForTheSlaveEndsOnTheInterrupt) {
  PseudoTerminal pty = MakePty();
  ReadInterrupt interrupt;
  std::thread trigger([&] {
    std::this_thread::sleep_for(50ms);
    interrupt.Trigger();
  });
  auto t = Clock::now();
  // false: the slave was not opened before the interrupt.
  EXPECT_FALSE(pty.WaitForSlaveOpen(5000ms, &interrupt));
  EXPECT_LT(MsSince(t), 1000);
  trigger.join();
}

TEST(SerialPort, HangUpIsNoDataAndReturnsAtOnce) {
  PseudoTerminal pty = MakePty();
  auto port = SerialPort::Open(pty.slavePath());
  ASSERT_TRUE(port.has_value());
  // Closing the master end hangs up the slave.
  pty.CloseMaster();
  std::uint8_t buf[10];
  auto t = Clock::now();
  EXPECT_EQ(port->Read(buf, 10, nullptr, std::chrono::milliseconds(2000)), 0u);
  EXPECT_TRUE(port->hungUp());
  EXPECT_EQ(port->ReadAvailable(buf, 10, nullptr, std::chrono::milliseconds(2000)), 0u);
  // Both reads together take under 500 ms, although their timeouts add up to 4000 ms.
  EXPECT_LT(MsSince(t), 500);
}

TEST(SerialPort, ClosingTwiceIsHarmlessAndReleasesThePort) {
  PseudoTerminal pty = MakePty();
  auto port = SerialPort::Open(pty.slavePath());
  ASSERT_TRUE(port.has_value());
  port->Close();
  EXPECT_FALSE(port->isOpen());
  // The second Close does nothing, and the slave is no longer held open.
  port->Close();
  EXPECT_FALSE(pty.SlaveOpen());
  std::uint8_t buf[4];
  EXPECT_EQ(port->Read(buf, 4), 0u);
}

TEST(SerialPort, ASecondOpenOfABusyPortFails) {
  PseudoTerminal pty = MakePty();
  // With mode 0666, permissions cannot be why another opener is refused; only the port's
  // exclusivity can.
  ASSERT_EQ(::chmod(pty.slavePath().c_str(), 0666), 0);
  auto port = SerialPort::Open(pty.slavePath());
  ASSERT_TRUE(port.has_value());
  // Not even root takes it over.
  PortOpenFault fault = PortOpenFault::None;
  EXPECT_FALSE(SerialPort::Open(pty.slavePath(), kLinkBaud, &fault).has_value());
  EXPECT_EQ(fault, PortOpenFault::Busy);
  int code = AsNobody([&] {
    PortOpenFault fault = PortOpenFault::None;
    auto second = SerialPort::Open(pty.slavePath(), kLinkBaud, &fault);
    // 0 means refused as Busy, 1 means it opened, 2 means some other fault.
    return second ? 1 : (fault == PortOpenFault::Busy ? 0 : 2);
  });
  EXPECT_EQ(code, 0);
  // Once closed, it opens again.
  port->Close();
  // Closing releases the exclusivity, so the unprivileged child can now open the port.
  int again = AsNobody([&] { return SerialPort::Open(pty.slavePath()) ? 0 : 1; });
  EXPECT_EQ(again, 0);
}

TEST(SerialPort, MissingPermissionIsReported) {
  PseudoTerminal pty = MakePty();
  // Mode 0600 leaves only the owner able to open the slave, so the unprivileged child must get
  // NoPermission.
  ASSERT_EQ(::chmod(pty.slavePath().c_str(), 0600), 0);
  int code = AsNobody([&] {
    PortOpenFault fault = PortOpenFault::None;
    auto port = SerialPort::Open(pty.slavePath(), kLinkBaud, &fault);
    return port ? 1 : (fault == PortOpenFault::NoPermission ? 0 : 2);
  });
  EXPECT_EQ(code, 0);
}

TEST(SerialPortList, FromTheVariableOrFromTheDevices) {
  // The comma list is trimmed and empty entries are skipped.
  EXPECT_EQ(SerialDeviceList(std::string("/tmp/a, /tmp/b,,/tmp/c ")),
            (std::vector<std::string>{"/tmp/a", "/tmp/b", "/tmp/c"}));

  test::TempDir dev;
  // Names without a number or with an unlisted prefix (ttyX1, tty5, ttyS, ttyUSBx) are left out.
  // The rest are ordered by number within each prefix, so ttyS2 comes before ttyS10.
  for (const char* name : {"ttyS10", "ttyS2", "ttyUSB1", "ttyUSB0", "ttyACM0", "ttyX1", "tty5",
                           "ttyS", "ttyUSBx"}) {
    test::WriteBytes(dev.file(name), std::vector<char>{});
  }
  std::string d = dev.path().string() + "/";
  // Adapters first: many machines have more ttyS nodes than UARTs.
  EXPECT_EQ(SerialDeviceList(std::nullopt, dev.path().string()),
            (std::vector<std::string>{d + "ttyUSB0", d + "ttyUSB1", d + "ttyACM0", d + "ttyS2",
                                      d + "ttyS10"}));
  // An empty variable falls back to scanning the directory.
  EXPECT_EQ(SerialDeviceList(std::string(""), dev.path().string()).size(), 5u);

  std::vector<std::string> many;
  for (int i = 0; i < 300; ++i) many.push_back("/dev/x" + std::to_string(i));
  std::string joined;
  for (const auto& m : many) joined += m + ",";
  // 300 given devices are cut to 255.
  EXPECT_EQ(SerialDeviceList(joined).size(), 255u);
  auto table = ScanTable(SerialDeviceList(joined));
  // The table holds 19 rows numbered from 1, starting with the first device of the list.
  ASSERT_EQ(table.size(), 19u);
  EXPECT_EQ(table.front().number, 1);
  EXPECT_EQ(table.front().device, "/dev/x0");
  EXPECT_EQ(table.back().number, 19);
}

}  // namespace
}  // namespace korvane
