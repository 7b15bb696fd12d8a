/*
 * Runs korvane-cli through the shell, as nobody when the test runs as root, and collects its exit
 * code and its output. Standard output and error go to files beside the temporary folder, which
 * are read back and then removed. Under root, OpenToEveryone has to run before RunUnprivileged so
 * that nobody can reach the folder.
 */
#include "catalogue/unprivileged_run.h"

#include <sys/wait.h>
#include <unistd.h>

#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <sstream>

namespace korvane::test {

namespace fs = std::filesystem;

std::string ShellQuoted(const std::string& s) {
  std::string q = "'";
  for (char c : s) q += c == '\'' ? std::string("'\\''") : std::string(1, c);
  return q + "'";
}

std::string ReadText(const std::string& path) {
  std::ifstream in(path, std::ios::binary);
  std::stringstream s;
  s << in.rdbuf();
  return s.str();
}

void OpenToEveryone(const TempDir& dir) {
  if (::geteuid() != 0) return;
  for (auto it = fs::recursive_directory_iterator(dir.path()); it != fs::recursive_directory_iterator(); ++it) {
    fs::permissions(it->path(), fs::perms::others_read | fs::perms::others_write |
                                    (it->is_directory() ? fs::perms::others_exec : fs::perms::none),
                    fs::perm_options::add);
  }
  // The recursive iterator does not visit dir itself, so its own permissions are added here.
  fs::permissions(dir.path(), fs::perms::others_all, fs::perm_options::add);
}

CliRun RunUnprivileged(const TempDir& dir, const std::vector<std::string>& args) {
  const bool root = ::geteuid() == 0;
  // HOME points at the test folder for the nobody user.
  std::string command = root ? "runuser -u nobody -- env HOME=" + ShellQuoted(dir.path().string()) + " " : "";
  command += ShellQuoted(std::string(KORVANE_BIN_DIR) + "/korvane-cli");
  for (const std::string& a : args) command += " " + ShellQuoted(a);
  // Beside the folder, not in it: the folder may be closed to the user.
  const std::string out = dir.path().string() + ".out", err = dir.path().string() + ".err";
  command += " >" + ShellQuoted(out) + " 2>" + ShellQuoted(err);
  const int status = std::system(command.c_str());
  CliRun run;
  // A run ended by a signal gives -1.
  run.exitCode = WIFEXITED(status) ? WEXITSTATUS(status) : -1;
  run.out = ReadText(out);
  run.err = ReadText(err);
  fs::remove(out);
  fs::remove(err);
  return run;
}

}  // namespace korvane::test
