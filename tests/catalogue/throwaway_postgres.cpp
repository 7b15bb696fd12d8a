/*
 * Runs a private PostgreSQL server for a test by calling initdb and pg_ctl through the shell.
 * Start fills bin_, folder_, asUser_ and url_ in turn, and the destructor reuses them. It stops
 * the server only when running_ was set by a successful start. It removes folder_ whenever mkdtemp
 * created it, so a start that fails later still cleans up its folder.
 */
#include "catalogue/throwaway_postgres.h"

#include <arpa/inet.h>
#include <netinet/in.h>
#include <sys/socket.h>
#include <unistd.h>

#include <algorithm>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <sstream>
#include <vector>

namespace fs = std::filesystem;

namespace korvane::test {
namespace {

// Single-quotes for the shell and writes each quote as '\'' so that it's becomes 'it'\''s'.
std::string Quote(const std::string& s) {
  std::string q = "'";
  for (char c : s) q += c == '\'' ? std::string("'\\''") : std::string(1, c);
  return q + "'";
}

// A port nobody listens on now: the kernel's choice for a socket bound to port 0.
int FreePort() {
  // Gives 0 when no socket can be made or bound; the socket is closed before the server starts, so
  // the port is only known to be free at that moment.
  int fd = ::socket(AF_INET, SOCK_STREAM, 0);
  if (fd < 0) return 0;
  sockaddr_in addr{};
  addr.sin_family = AF_INET;
  addr.sin_addr.s_addr = htonl(INADDR_LOOPBACK);
  socklen_t len = sizeof addr;
  int port = 0;
  if (::bind(fd, reinterpret_cast<sockaddr*>(&addr), sizeof addr) == 0 &&
      ::getsockname(fd, reinterpret_cast<sockaddr*>(&addr), &len) == 0) {
    port = ntohs(addr.sin_port);
  }
  ::close(fd);
  return port;
}

std::string ReadAll(const std::string& path) {
  std::ifstream in(path);
  std::stringstream s;
  s << in.rdbuf();
  return s.str();
}

}  // namespace

std::string ThrowAwayPostgres::ServerBinaries() {
  std::vector<fs::path> found;
  std::error_code ec;
  for (const auto& entry : fs::directory_iterator("/usr/lib/postgresql", ec)) {
    if (fs::exists(entry.path() / "bin" / "initdb") && fs::exists(entry.path() / "bin" / "pg_ctl")) {
      found.push_back(entry.path() / "bin");
    }
  }
  if (found.empty()) return {};
  // Of the folders holding both programs, the lexicographically greatest path is used.
  std::sort(found.begin(), found.end());
  return found.back().string();
}

bool ThrowAwayPostgres::Start() {
  bin_ = ServerBinaries();
  if (bin_.empty()) {
    error_ = "no PostgreSQL server binaries under /usr/lib/postgresql";
    return false;
  }
  std::string pattern = (fs::temp_directory_path() / "korvane-pg-XXXXXX").string();
  if (!::mkdtemp(pattern.data())) {
    error_ = "mkdtemp failed";
    return false;
  }
  folder_ = pattern;
  // Under root the folder is opened to all so that nobody can create the data folder inside it.
  if (::geteuid() == 0) {
    fs::permissions(folder_, fs::perms::all);
    asUser_ = "runuser -u nobody -- ";
  }
  const int port = FreePort();
  // The server writes its own log as the server's user; initdb's output is collected here.
  const std::string data = folder_ + "/data", log = folder_ + "/initdb.log",
                    serverLog = folder_ + "/server.log";
  // Trust authentication for user korvane lets the url connect without a password; initdb's output
  // is kept in initdb.log for the error text.
  const std::string initdb = asUser_ + Quote(bin_ + "/initdb") + " -D " + Quote(data) +
                             " -U korvane -A trust -E UTF8 --locale=C.UTF-8 --no-sync >" +
                             Quote(log) + " 2>&1";
  if (std::system(initdb.c_str()) != 0) {
    error_ = "initdb failed: " + ReadAll(log);
    return false;
  }
  // -k puts the server's Unix socket in the temporary folder.
  const std::string options = "-c listen_addresses=127.0.0.1 -p " + std::to_string(port) + " -k " +
                              folder_ + " -c fsync=off";
  // -w -t 60 makes pg_ctl wait up to 60 seconds for the server to accept connections before
  // returning.
  const std::string start = asUser_ + Quote(bin_ + "/pg_ctl") + " -D " + Quote(data) + " -o " +
                            Quote(options) + " -l " + Quote(serverLog) + " -w -t 60 start >/dev/null 2>&1";
  if (std::system(start.c_str()) != 0) {
    error_ = "pg_ctl start failed: " + ReadAll(serverLog);
    return false;
  }
  running_ = true;
  url_ = "postgresql://korvane@127.0.0.1:" + std::to_string(port) + "/postgres";
  return true;
}

// Immediate mode stops without waiting for clients; the stop's result is ignored, and remove_all
// reports failures through an error_code instead of throwing.
ThrowAwayPostgres::~ThrowAwayPostgres() {
  if (running_) {
    const std::string stop = asUser_ + Quote(bin_ + "/pg_ctl") + " -D " + Quote(folder_ + "/data") +
                             " -m immediate -w stop >/dev/null 2>&1";
    (void)std::system(stop.c_str());
  }
  if (!folder_.empty()) {
    std::error_code ec;
    fs::remove_all(folder_, ec);
  }
}

}  // namespace korvane::test
