#pragma once
// A PostgreSQL server of the test's own: initdb and pg_ctl in a temporary folder, listening on
// a free port of 127.0.0.1, stopped and removed at the end. initdb refuses to run as root, so
// under root the server runs as the unprivileged user "nobody".

#include <string>

namespace korvane::test {

class ThrowAwayPostgres {
 public:
  ThrowAwayPostgres() = default;
  ~ThrowAwayPostgres();
  ThrowAwayPostgres(const ThrowAwayPostgres&) = delete;
  ThrowAwayPostgres& operator=(const ThrowAwayPostgres&) = delete;

  // The folder of initdb and pg_ctl, or empty when PostgreSQL's server is not installed.
  static std::string ServerBinaries();
  // Starts the server; false with a reason in error() when that fails.
  bool Start();
  const std::string& url() const { return url_; }
  const std::string& error() const { return error_; }

 private:
  std::string folder_;
  std::string asUser_;  // "runuser -u nobody -- " under root
  std::string bin_;
  std::string url_;
  std::string error_;
  bool running_ = false;
};

}  // namespace korvane::test
