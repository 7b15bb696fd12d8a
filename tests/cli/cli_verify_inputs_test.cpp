// What verify reads, as hostile or careless input brings it: a PDF of thousands of blank
// pages, a run stopped by a signal, a FIFO or a folder where a picture should be, a FIFO as a
// settings file of the data folder, a page scanned at 600 dpi and a picture too large to read.
#include <gtest/gtest.h>
#include <signal.h>
#include <sys/stat.h>
#include <sys/wait.h>
#include <unistd.h>
#include <zlib.h>

#include <chrono>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <regex>
#include <thread>

#include "cli/cli_process.h"
#include "support/test_support.h"

namespace korvane {
namespace {

namespace fs = std::filesystem;
using test::RunCli;
using test::RunCliWithin;
using test::TempDir;

// A PDF of the given number of empty A4 pages.
std::string BlankPdf(int pages) {
  // Object 1 is the catalog and object 2 the page tree, which is filled in once the kids are
  // known; page i is object 3 + i, e.g. the first page is "3 0 R".
  std::vector<std::string> objects = {"<< /Type /Catalog /Pages 2 0 R >>", ""};
  std::string kids;
  for (int i = 0; i < pages; ++i) {
    kids += std::to_string(3 + i) + " 0 R ";
    objects.push_back("<< /Type /Page /Parent 2 0 R /MediaBox [0 0 595 842] >>");
  }
  objects[1] = "<< /Type /Pages /Kids [" + kids + "] /Count " + std::to_string(pages) + " >>";
  std::string pdf = "%PDF-1.4\n";
  // Byte offset of each object, taken before it is appended, for the cross-reference table.
  std::vector<std::size_t> offsets;
  for (std::size_t i = 0; i < objects.size(); ++i) {
    offsets.push_back(pdf.size());
    pdf += std::to_string(i + 1) + " 0 obj\n" + objects[i] + "\nendobj\n";
  }
  const std::size_t xref = pdf.size();
  // The table lists objects.size() + 1 entries, starting with the free entry for object 0. Each
  // entry is exactly 20 bytes: an object at byte 9 becomes "0000000009 00000 n " plus a newline.
  pdf += "xref\n0 " + std::to_string(objects.size() + 1) + "\n0000000000 65535 f \n";
  char entry[32];
  for (std::size_t o : offsets) {
    std::snprintf(entry, sizeof entry, "%010zu 00000 n \n", o);
    pdf += entry;
  }
  pdf += "trailer\n<< /Size " + std::to_string(objects.size() + 1) + " /Root 1 0 R >>\nstartxref\n" +
         std::to_string(xref) + "\n%%EOF\n";
  return pdf;
}

// TMPDIR of the programs started while it lives.
class PrivateTemp {
 public:
  // Keeps the old TMPDIR, or "" when unset, and points TMPDIR at a fresh folder. Programs started
  // afterwards inherit it, so Empty() shows whether they left temporary files. The destructor
  // restores the old value, or unsets TMPDIR when it was unset.
  PrivateTemp() : old_(std::getenv("TMPDIR") ? std::getenv("TMPDIR") : "") { ::setenv("TMPDIR", dir.path().c_str(), 1); }
  ~PrivateTemp() { old_.empty() ? ::unsetenv("TMPDIR") : ::setenv("TMPDIR", old_.c_str(), 1); }
  bool Empty() const { return fs::is_empty(dir.path()); }
  TempDir dir;

 private:
  std::string old_;
};

// Whether a running process has text among its arguments.
bool AnyProcessNames(const std::string& text) {
  // Reads /proc/<pid>/cmdline of every entry and looks for the text in it. Arguments there are
  // NUL-separated, so the text is matched within one argument; entries that are not processes read
  // empty, and the test's own pid is skipped.
  for (const auto& e : fs::directory_iterator("/proc")) {
    std::ifstream in(e.path() / "cmdline", std::ios::binary);
    std::string args((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
    if (args.find(text) != std::string::npos && e.path().filename() != std::to_string(::getpid())) return true;
  }
  return false;
}

// The same app folder setup as CliSign, but with no project; Key() makes a pair and returns its
// public key text.
class CliVerifyInputs : public ::testing::Test {
 protected:
  void SetUp() override {
    fs::create_directory_symlink(std::string(KORVANE_BIN_DIR) + "/Info", app.file("Info"));
    fs::create_directory_symlink(std::string(KORVANE_BIN_DIR) + "/Report", app.file("Report"));
  }
  std::string App() const { return app.path().string(); }
  // Runs keys init without --force, so it is meant to be called once per test: on a second call
  // init refuses and the expectation fails.
  std::string Key() {
    EXPECT_EQ(RunCli({"keys", "init", "--app-dir", App()}).exitCode, 0);
    std::smatch m;
    std::string out = RunCli({"keys", "show", "--app-dir", App()}).out;
    return std::regex_search(out, m, std::regex("公钥：(\\S+)")) ? m[1].str() : std::string();
  }
  TempDir app, work;
};

TEST_F(CliVerifyInputs, ALongPdfIsReadWithinItsPageAndTimeLimitsAndLeavesNothing) {
  const std::string pdf = work.file("blank.pdf");
  // A 2000-page PDF with no codes. --max-pages 3 stops after three pages, and the output gives the
  // total and the number checked.
  const std::string bytes = BlankPdf(2000);
  test::WriteBytes(pdf, bytes.data(), bytes.size());
  const std::string key = Key();
  PrivateTemp temp;
  auto pages = RunCliWithin(120, {"verify", "--pdf", pdf, "--key", key, "--max-pages", "3"});
  EXPECT_EQ(pages.exitCode, 1) << pages.err;
  EXPECT_NE(pages.out.find("共 2000 页，只检查了前 3 页"), std::string::npos) << pages.out;
  EXPECT_NE(pages.out.find("没有找到二维码"), std::string::npos) << pages.out;

  // With a 2-second limit, the run must end well within a minute and report that the limit was
  // passed.
  const auto start = std::chrono::steady_clock::now();
  auto timed = RunCliWithin(120, {"verify", "--pdf", pdf, "--key", key, "--time-limit", "2"});
  EXPECT_LT(std::chrono::steady_clock::now() - start, std::chrono::seconds(60));
  EXPECT_EQ(timed.exitCode, 1) << timed.err;
  EXPECT_NE(timed.out.find("超过时间限制（2 秒）"), std::string::npos) << timed.out;
  // Neither run leaves anything in the private TMPDIR.
  EXPECT_TRUE(temp.Empty());
  // A page limit of 0 is rejected; this run has no key.
  EXPECT_NE(RunCli({"verify", "--pdf", pdf, "--max-pages", "0"}).exitCode, 0);
}

// Ctrl+C reaches the whole foreground group; a kill, only the program.
TEST_F(CliVerifyInputs, AVerifyStoppedBySignalLeavesNoFileAndNoRenderer) {
  const std::string pdf = work.file("stopped.pdf");
  const std::string bytes = BlankPdf(2000);
  test::WriteBytes(pdf, bytes.data(), bytes.size());
  const std::string key = Key();
  PrivateTemp temp;
  for (int sig : {SIGINT, SIGTERM}) {
    SCOPED_TRACE(sig);
    const std::string program = std::string(KORVANE_BIN_DIR) + "/korvane-cli";
    // The child puts itself in a new process group before exec, and the parent does the same for
    // it, so the group exists whichever runs first. SIGINT goes to the whole group (-pid), as a
    // terminal's Ctrl+C would; SIGTERM goes to the program only.
    pid_t pid = ::fork();
    ASSERT_GE(pid, 0);
    if (pid == 0) {
      ::setpgid(0, 0);
      ::execl(program.c_str(), program.c_str(), "verify", "--pdf", pdf.c_str(), "--key", key.c_str(), nullptr);
      ::_exit(127);
    }
    ::setpgid(pid, pid);
    // Until a page is being rendered.
    for (int i = 0; i < 200 && !AnyProcessNames("pdftoppm"); ++i) std::this_thread::sleep_for(std::chrono::milliseconds(50));
    ::kill(sig == SIGINT ? -pid : pid, sig);
    int status = 0;
    ::waitpid(pid, &status, 0);
    // The program must end by the signal itself, not by a normal exit.
    EXPECT_TRUE(WIFSIGNALED(status));
    bool rendererLeft = true;
    // Waits up to 5 s (100 × 50 ms) for every process with the PDF path among its arguments, such
    // as a renderer, to end; rendererLeft keeps the result of the last check.
    for (int i = 0; i < 100 && (rendererLeft = AnyProcessNames(pdf)); ++i) {
      std::this_thread::sleep_for(std::chrono::milliseconds(50));
    }
    EXPECT_FALSE(rendererLeft);
    EXPECT_TRUE(temp.Empty());
  }
}

TEST_F(CliVerifyInputs, AFifoOrAFolderIsNamedNotWaitedOn) {
  // A FIFO with a picture's name: opening it for reading would block until a writer appears, so
  // the run is limited to 30 s, and the error must name the path.
  const std::string fifo = work.file("code.png");
  ASSERT_EQ(::mkfifo(fifo.c_str(), 0644), 0);
  fs::create_directory(work.file("scans"));
  // Well-formed here means 43 base64 characters and one '='.
  const std::string key = std::string(43, 'A') + "=";  // any well-formed key
  struct Case {
    std::string path, reason;
  } cases[] = {{fifo, "不是普通文件"}, {work.file("scans"), "这是一个文件夹"}};
  for (const auto& c : cases) {
    auto run = RunCliWithin(30, {"verify", "--image", c.path, "--key", key});
    EXPECT_EQ(run.exitCode, 1) << run.err;
    EXPECT_NE(run.err.find(c.path + "：" + c.reason), std::string::npos) << run.err;
  }
}

// The two settings files in the data folder are replaced by FIFOs after the key is made. Each
// command must finish without waiting on them, and print must still write its PDF.
TEST_F(CliVerifyInputs, AFifoAsASettingsFileOfTheDataFolderHoldsNothing) {
  Key();
  ASSERT_EQ(::mkfifo(app.file("signing.ini").c_str(), 0644), 0);
  ASSERT_EQ(::mkfifo(app.file("catalogue.conf").c_str(), 0644), 0);
  const std::string project = work.file("p.KVRA");
  ASSERT_EQ(RunCli({"demo", project, "--members", "1"}).exitCode, 0);
  const std::vector<std::vector<std::string>> commands = {
      {"keys", "show", "--app-dir", App()},
      {"print", project, "--pdf", work.file("p.pdf"), "--app-dir", App()},
      {"search", "--name", "KL", "--app-dir", App()},
  };
  for (const auto& args : commands) {
    SCOPED_TRACE(args[0]);
    auto run = RunCliWithin(60, args);
    // The message treats exit code 137 (128 + SIGKILL) as a run stopped at its time limit.
    EXPECT_NE(run.exitCode, 137) << "still waiting after 60 s";
  }
  EXPECT_TRUE(fs::exists(work.file("p.pdf")));
}

// A picture of a signed page as a 600-dpi colour scan gives it (about 35 million pixels,
// past Qt's own 128 MB limit once decoded), and a picture that claims to be far larger.
TEST_F(CliVerifyInputs, AScanAt600DpiIsReadAndAHugePictureIsRefusedWithItsSize) {
  const std::string key = Key();
  const std::string project = work.file("p.KVRA");
  ASSERT_EQ(RunCli({"demo", project, "--members", "1"}).exitCode, 0);
  ASSERT_EQ(RunCli({"print", project, "--pdf", work.file("p.pdf"), "--app-dir", App()}).exitCode, 0);
  const std::string scan = work.file("scan");
  // Only page 1 is rendered, in colour at 600 dpi; -singlefile drops the page number, so the file
  // is scan.png.
  ASSERT_EQ(std::system(("pdftoppm -r 600 -png -singlefile -f 1 -l 1 '" + work.file("p.pdf") + "' '" + scan + "'").c_str()),
            0);
  auto run = RunCliWithin(300, {"verify", "--image", scan + ".png", "--key", key});
  EXPECT_EQ(run.exitCode, 0) << run.out << run.err;
  EXPECT_NE(run.out.find("签名有效"), std::string::npos) << run.out << run.err;

  // PNG signature, a header of 20000 × 20000 colour pixels, no rows: refused before decoding.
  std::string png = "\x89PNG\r\n\x1a\n";
  // Appends one PNG chunk: the data length as 4 big-endian bytes, then type and data, then the
  // big-endian CRC-32 over type and data.
  auto chunk = [&](const std::string& type, const std::string& data) {
    const auto n = static_cast<uint32_t>(data.size());
    png += {char(n >> 24), char(n >> 16), char(n >> 8), char(n)};
    const std::string body = type + data;
    png += body;
    const auto crc = static_cast<uint32_t>(crc32(0, reinterpret_cast<const Bytef*>(body.data()), body.size()));
    png += {char(crc >> 24), char(crc >> 16), char(crc >> 8), char(crc)};
  };
  // The 13-byte header claims the size stated above; the picture must be refused on this header
  // alone.
  chunk("IHDR", std::string("\x00\x00\x4e\x20\x00\x00\x4e\x20\x08\x02\x00\x00\x00", 13));
  // An 8-byte IDAT, far short of the rows the header claims.
  chunk("IDAT", std::string("\x78\x9c\x03\x00\x00\x00\x00\x01", 8));
  chunk("IEND", "");
  const std::string huge = work.file("huge.png");
  test::WriteBytes(huge, png.data(), png.size());
  auto refused = RunCliWithin(60, {"verify", "--image", huge, "--key", key});
  EXPECT_EQ(refused.exitCode, 1);
  // The refusal must give the claimed width and height.
  EXPECT_NE(refused.err.find("图片太大（20000 × 20000 像素"), std::string::npos) << refused.err;
}

}  // namespace
}  // namespace korvane
