/*
 * Runs poppler's pdfinfo and pdftoppm as child processes and reads their standard output through a
 * pipe. RunForOutput is the single runner. It enforces the output cap and the shared deadline, and
 * it kills the child when either is passed. ReadPdfOutline takes the page count and the in-order
 * page sizes from pdfinfo. RenderPdfPage uses a page's size to choose a resolution within the
 * pixel budget, then parses the PGM that pdftoppm writes.
 */
#include "sign/pdf_pages.h"

#include <fcntl.h>
#include <poll.h>
#include <signal.h>
#include <sys/prctl.h>
#include <sys/wait.h>
#include <unistd.h>

#include <algorithm>
#include <cctype>
#include <cerrno>
#include <cmath>
#include <cstdio>
#include <cstring>
#include <filesystem>
#include <thread>

namespace korvane {
namespace {

// exitCode stays -1 when the child did not exit normally, for example when it was killed.
struct ChildRun {
  std::string out;
  int exitCode = -1;   // 127: the program is not installed
  bool late = false;   // killed at the deadline
  bool tooMuch = false;  // killed for writing more than allowed
};

// Runs argv[0] (looked up in PATH) with its error output dropped and collects what it writes,
// at most maxBytes; it is killed at the deadline, and with this process.
Result<ChildRun> RunForOutput(const std::vector<std::string>& args, std::size_t maxBytes,
                              PdfClock::time_point deadline) {
  std::vector<const char*> argv;
  for (const auto& a : args) argv.push_back(a.c_str());
  argv.push_back(nullptr);
  int pipeFds[2];
  // O_CLOEXEC stops the program from inheriting the read end; its stdout is a dup2 copy that stays
  // open across exec.
  if (::pipe2(pipeFds, O_CLOEXEC) != 0) return Error{"无法启动 " + args[0]};
  // Taken before fork so the child can tell whether this process was already gone before prctl
  // took effect.
  const pid_t parent = ::getpid();
  pid_t pid = ::fork();
  if (pid < 0) {
    ::close(pipeFds[0]);
    ::close(pipeFds[1]);
    return Error{"无法启动 " + args[0]};
  }
  if (pid == 0) {
    // Gone with this process, whatever ends it: a page left rendering holds nothing.
    ::prctl(PR_SET_PDEATHSIG, SIGKILL);
    // If the parent died before prctl ran, no death signal will ever come, so the child leaves at
    // once.
    if (::getppid() != parent) ::_exit(126);
    ::dup2(pipeFds[1], STDOUT_FILENO);
    int null = ::open("/dev/null", O_WRONLY | O_CLOEXEC);
    if (null >= 0) ::dup2(null, STDERR_FILENO);
    ::execvp(argv[0], const_cast<char* const*>(argv.data()));
    ::_exit(127);
  }
  ::close(pipeFds[1]);
  ChildRun run;
  char buffer[1 << 16];
  for (;;) {
    const auto left = std::chrono::duration_cast<std::chrono::milliseconds>(deadline - PdfClock::now()).count();
    if (left <= 0) {
      run.late = true;
      break;
    }
    pollfd p{pipeFds[0], POLLIN, 0};
    // Poll waits at most one second at a time, so the deadline is checked again at least once a
    // second.
    int ready = ::poll(&p, 1, static_cast<int>(std::min<long long>(left, 1000)));
    if (ready < 0 && errno == EINTR) continue;
    // A timeout or other poll failure loops back to the deadline check instead of reading.
    if (ready <= 0) continue;
    ssize_t n = ::read(pipeFds[0], buffer, sizeof buffer);
    if (n < 0 && errno == EINTR) continue;
    // Zero bytes means end of file: the child closed its output.
    if (n <= 0) break;
    // Output is rejected before it is appended, so out never exceeds maxBytes.
    if (run.out.size() + static_cast<std::size_t>(n) > maxBytes) {
      run.tooMuch = true;
      break;
    }
    run.out.append(buffer, static_cast<std::size_t>(n));
  }
  ::close(pipeFds[0]);
  int status = 0;
  // The pipe is already closed, so a killed child cannot block on writing.
  if (run.late || run.tooMuch) ::kill(pid, SIGKILL);
  // A program that closed its output may still be busy: it too gets until the deadline.
  for (;;) {
    // WNOHANG keeps this loop able to enforce the deadline, polling every 2 ms instead of
    // blocking.
    pid_t done = ::waitpid(pid, &status, WNOHANG);
    if (done == pid) break;
    if (done < 0 && errno != EINTR) break;
    if (PdfClock::now() >= deadline && !run.late) {
      run.late = true;
      ::kill(pid, SIGKILL);
    }
    std::this_thread::sleep_for(std::chrono::milliseconds(2));
  }
  // 127 means execvp failed in the child, which is why callers read it as "not installed".
  run.exitCode = WIFEXITED(status) ? WEXITSTATUS(status) : -1;
  return run;
}

constexpr const char* kMissingPoppler = "（请安装 poppler-utils）";

// The name as an argument: one that begins with '-' would be read as an option.
std::string PathArgument(const std::string& path) { return path.starts_with("-") ? "./" + path : path; }

// "Page   12 size: 595.276 x 841.89 pts (A4)".
bool ParseSizeLine(const std::string& line, int& page, PdfPageSize& size) {
  // Exactly three matched fields make a size line; any other line is ignored here.
  return std::sscanf(line.c_str(), "Page %d size: %lf x %lf pts", &page, &size.width, &size.height) == 3;
}

}  // namespace

Result<PdfOutline> ReadPdfOutline(const std::string& pdfPath, int lastPage, PdfClock::time_point deadline) {
  std::error_code ec;
  if (!std::filesystem::is_regular_file(pdfPath, ec)) return Error{pdfPath + "：不是可读的文件"};
  // The -f and -l options make pdfinfo print the size line of each page in that range.
  auto run = RunForOutput({"pdfinfo", "-f", "1", "-l", std::to_string(std::max(1, lastPage)), PathArgument(pdfPath)},
                          std::size_t{1} << 22, deadline);
  if (!run) return Error{run.error()};
  if (run->late) return Error{pdfPath + "：读取 PDF 文件超过时间限制"};
  if (run->exitCode == 127) return Error{std::string("没有找到 pdfinfo") + kMissingPoppler};
  if (run->exitCode != 0 || run->tooMuch) return Error{pdfPath + "：无法打开此 PDF 文件"};
  PdfOutline outline;
  std::size_t start = 0;
  const std::string& out = run->out;
  while (start < out.size()) {
    std::size_t end = out.find('\n', start);
    if (end == std::string::npos) end = out.size();
    const std::string line = out.substr(start, end - start);
    start = end + 1;
    int page = 0;
    PdfPageSize size;
    if (line.starts_with("Pages:")) {
      std::sscanf(line.c_str(), "Pages: %d", &outline.pages);
    } else if (ParseSizeLine(line, page, size) && page == static_cast<int>(outline.sizes.size()) + 1) {
      outline.sizes.push_back(size);
    }
  }
  // A missing or non-positive "Pages:" line leaves nothing to render.
  if (outline.pages <= 0) return Error{pdfPath + "：PDF 文件没有页"};
  return outline;
}

Result<GrayImage> RenderPdfPage(const std::string& pdfPath, int page, const PdfPageSize& size, int dpi,
                                double maxPixels, PdfClock::time_point deadline) {
  double resolution = dpi;
  // Points are 1/72 inch. An A4 page (595.276 × 841.89 pt) at 300 dpi is about 2480 × 3508 ≈ 8.7
  // million pixels, which is under the 40 million default.
  const double pixels = size.width / 72.0 * resolution * size.height / 72.0 * resolution;
  // Scaling both sides by the square root scales the area to the budget. An A0 page (about 2384 ×
  // 3370 pt) at 300 dpi is about 1.4e8 pixels, so the factor is about 0.535 and the resolution is
  // about 161 dpi.
  if (pixels > maxPixels && pixels > 0) resolution *= std::sqrt(maxPixels / pixels);
  char r[32];
  // The resolution is never below 1 dpi, even for huge or zero sizes.
  std::snprintf(r, sizeof r, "%.3f", std::max(resolution, 1.0));
  const std::string number = std::to_string(page);
  // Room for the picture at the size pdfinfo gave, with a margin for the box pdftoppm uses.
  const auto limit = static_cast<std::size_t>(maxPixels * 1.25) + 64;
  auto run = RunForOutput({"pdftoppm", "-f", number, "-l", number, "-singlefile", "-r", r, "-gray",
                           PathArgument(pdfPath)},
                          limit, deadline);
  if (!run) return Error{run.error()};
  const std::string where = pdfPath + " 第 " + number + " 页：";
  if (run->late) return Error{where + "超过时间限制"};
  if (run->tooMuch) return Error{where + "页面太大"};
  if (run->exitCode == 127) return Error{std::string("没有找到 pdftoppm") + kMissingPoppler};
  if (run->exitCode != 0) return Error{where + "pdftoppm 无法画出此页"};
  auto image = ParsePgm(run->out);
  if (!image) return Error{where + image.error()};
  return image;
}

Result<GrayImage> ParsePgm(const std::string& bytes) {
  // "P5" width height maxval, separated by blanks, then one blank and the rows.
  std::size_t at = 0;
  auto token = [&]() -> std::string {
    while (at < bytes.size() && std::isspace(static_cast<unsigned char>(bytes[at]))) ++at;
    std::size_t from = at;
    while (at < bytes.size() && !std::isspace(static_cast<unsigned char>(bytes[at]))) ++at;
    return bytes.substr(from, at - from);
  };
  auto number = [&](long& v) {
    std::string t = token();
    // At most 6 digits keeps stol from overflowing and each side below one million.
    if (t.empty() || t.size() > 6 || t.find_first_not_of("0123456789") != std::string::npos) return false;
    v = std::stol(t);
    return true;
  };
  long width = 0, height = 0, maxval = 0;
  if (token() != "P5" || !number(width) || !number(height) || !number(maxval) || maxval != 255 || width <= 0 ||
      height <= 0 || at >= bytes.size()) {
    return Error{"pdftoppm 的输出不是灰度图"};
  }
  ++at;  // the single blank after the header
  const auto size = static_cast<std::size_t>(width) * static_cast<std::size_t>(height);
  // Extra bytes after the rows are ignored; too few bytes are an error.
  if (bytes.size() - at < size) return Error{"pdftoppm 的输出不完整"};
  GrayImage image;
  image.width = static_cast<int>(width);
  image.height = static_cast<int>(height);
  image.pixels.assign(bytes.begin() + static_cast<std::ptrdiff_t>(at),
                      bytes.begin() + static_cast<std::ptrdiff_t>(at + size));
  return image;
}

}  // namespace korvane
