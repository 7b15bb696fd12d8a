#include "sign/pdf_pages.h"

#include <fcntl.h>
#include <sys/wait.h>
#include <unistd.h>

#include <algorithm>
#include <cstdlib>
#include <filesystem>

namespace korvane {
namespace fs = std::filesystem;

RenderedPages::RenderedPages(RenderedPages&& other) noexcept
    : folder_(std::move(other.folder_)), pictures_(std::move(other.pictures_)) {
  other.folder_.clear();
}

RenderedPages::~RenderedPages() {
  if (folder_.empty()) return;
  std::error_code ec;
  fs::remove_all(folder_, ec);
}

Result<RenderedPages> RenderedPages::Render(const std::string& pdfPath, int dpi) {
  std::error_code ec;
  if (!fs::is_regular_file(pdfPath, ec)) return Error{pdfPath + "：不是可读的文件"};
  std::string base = (fs::temp_directory_path(ec) / "korvane-verify-XXXXXX").string();
  std::vector<char> templ(base.begin(), base.end());
  templ.push_back('\0');
  if (!::mkdtemp(templ.data())) return Error{"无法建立临时文件夹"};
  RenderedPages pages;
  pages.folder_ = templ.data();
  // A name that begins with '-' would be read as an option.
  std::string input = pdfPath.starts_with("-") ? "./" + pdfPath : pdfPath;
  std::string prefix = pages.folder_ + "/page";
  std::string resolution = std::to_string(dpi);
  std::vector<const char*> argv = {"pdftoppm", "-r", resolution.c_str(), "-gray", "-png",
                                   input.c_str(), prefix.c_str(), nullptr};
  pid_t pid = ::fork();
  if (pid < 0) return Error{"无法启动 pdftoppm"};
  if (pid == 0) {
    int null = ::open("/dev/null", O_WRONLY);
    if (null >= 0) ::dup2(null, STDERR_FILENO);
    ::execvp("pdftoppm", const_cast<char* const*>(argv.data()));
    ::_exit(127);
  }
  int status = 0;
  while (::waitpid(pid, &status, 0) < 0 && errno == EINTR) {
  }
  if (!WIFEXITED(status) || WEXITSTATUS(status) != 0) {
    if (WIFEXITED(status) && WEXITSTATUS(status) == 127) return Error{"没有找到 pdftoppm（请安装 poppler-utils）"};
    return Error{pdfPath + "：pdftoppm 无法打开此 PDF 文件"};
  }
  for (const auto& entry : fs::directory_iterator(pages.folder_, ec)) {
    if (entry.path().extension() == ".png") pages.pictures_.push_back(entry.path().string());
  }
  // page-01.png … page-10.png: equal widths, so names sort in page order.
  std::sort(pages.pictures_.begin(), pages.pictures_.end());
  return pages;
}

}  // namespace korvane
