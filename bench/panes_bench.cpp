// Responsiveness of the main window over a large project: opening a 5,000-member file (load,
// evaluate every member, refresh the four panes), moving to another member, a cell edit in
// the readings grid until every pane shows its result, evaluating every member again (as
// after the standards manager changed a rule file), 计算批构件 over every member, and the
// print preview of every member. The window runs on the offscreen
// platform; the rule files are the development files in Info/ beside this executable, the
// settings files go to a temporary folder.

#include <benchmark/benchmark.h>
#include <unistd.h>

#include <QApplication>
#include <QPrinter>
#include <QTableView>
#include <chrono>
#include <filesystem>
#include <memory>
#include <random>
#include <string>
#include <vector>

#include "app/main_window.h"
#include "app/print_commands.h"
#include "app/startup.h"
#include "datafile/member_file.h"
#include "model/command_ids.h"
#include "model/open_project.h"
#include "records/gbk_text.h"
#include "records/member_helpers.h"
#include "ui/dialogs/print_preview_dialog.h"
#include "ui/grid/readings_grid.h"
#include "ui/grid/readings_grid_model.h"

namespace korvane {
namespace {

constexpr int kMembers = 5000;

std::string ExecutableDir() {
  char buf[4096];
  ssize_t n = ::readlink("/proc/self/exe", buf, sizeof buf - 1);
  if (n <= 0) return "./";
  return std::filesystem::path(std::string(buf, static_cast<std::size_t>(n))).parent_path().string() + "/";
}

// Members as an instrument delivers them: ten areas of readings with a natural spread, some
// carbonation, the national standard by curve or table, pumped or not.
MemberRecord MakeMember(std::mt19937& rng, int variant) {
  MemberRecord m = MakeEmptyMember();
  (void)NameNewMemberUtf8(m, (variant % 2 ? "柱KZ-" : "梁KL-") + std::to_string(variant));
  SetFieldGbk(m.designGrade, "C30");
  const int areas = 10;
  m.areaCount = areas;
  m.standard = 5;
  m.pumped = static_cast<uint8_t>(variant % 2);
  m.tableLookup = static_cast<int8_t>(variant % 3 == 0);
  m.angle = 4;
  std::normal_distribution<double> reading(36.0 + variant % 10, 2.5);
  for (int a = 0; a < areas; ++a) {
    for (int r = 0; r < kReadingsPerArea; ++r) {
      m.readings[a][r] = static_cast<uint8_t>(std::clamp(reading(rng), 10.0, 70.0));
    }
    const int8_t depth = static_cast<int8_t>(a % 3 == 0 ? 2 + (variant + a) % 10 : -1);
    for (int k = 0; k < 3; ++k) m.carbonationReadings[a][k] = depth;
    m.areaCarbonation[a] = depth;
    m.coreStrength[a] = -1.0f;
  }
  return m;
}

// One main window with its settings folder and a written 5,000-member project.
class Session {
 public:
  Session() {
    folder_ = std::filesystem::temp_directory_path() / ("korvane-panes-bench-" + std::to_string(::getpid()));
    std::filesystem::create_directories(folder_);
    path_ = (folder_ / "large.KVRA").string();
    std::mt19937 rng(7);
    std::vector<MemberRecord> members;
    for (int i = 0; i < kMembers; ++i) members.push_back(MakeMember(rng, i));
    Status written = WriteMemberFile(path_, StaffNames{}, ProjectInfo{}, members);
    if (!written) std::fprintf(stderr, "panes_bench: %s\n", written.error().c_str());
    LoadStartupState(app_, AppPaths{ExecutableDir(), folder_.string() + "/"});
    frame_ = std::make_unique<MainWindow>(app_);
    frame_->resize(1366, 860);
    frame_->show();
    QApplication::processEvents();
  }
  ~Session() {
    frame_.reset();
    std::error_code ignored;
    std::filesystem::remove_all(folder_, ignored);
  }

  bool Open() {
    bool opened = app_.commands().OpenRecent(path_);
    QApplication::processEvents();
    return opened && app_.document().members().GetSize() == kMembers;
  }
  OpenProject& app() { return app_; }
  MainWindow& frame() { return *frame_; }
  ReadingsGrid* grid() const { return frame_->findChild<ReadingsGrid*>("dlg103"); }

 private:
  std::filesystem::path folder_;
  std::string path_;
  OpenProject app_;
  std::unique_ptr<MainWindow> frame_;
};

void OpenLargeProject(benchmark::State& state, Session& s) {
  for (auto _ : state) {
    if (!s.Open()) state.SkipWithError("the project did not open");
  }
  state.counters["members"] = kMembers;
}

void MoveToMember(benchmark::State& state, Session& s) {
  if (s.app().document().members().GetSize() != kMembers && !s.Open()) state.SkipWithError("no project");
  int next = 0;
  for (auto _ : state) {
    next = (next + 997) % kMembers;
    s.app().SetCurrentMember(next);
    QApplication::processEvents();
  }
}

// A carbonation depth typed into 碳化计算 (present in both column layouts) until the grid,
// the member panel and the member list show the member evaluated again.
void CellEditToRefreshedPanes(benchmark::State& state, Session& s) {
  if (s.app().document().members().GetSize() != kMembers && !s.Open()) state.SkipWithError("no project");
  s.app().SetCurrentMember(kMembers / 2);
  QApplication::processEvents();
  ReadingsGridModel* model = s.grid()->model();
  const int column = FindGridColumn(model->showCarbonation(), GridColumnKind::CalcCarbonation) - 1;
  int turn = 0;
  for (auto _ : state) {
    const QString depth = (++turn % 2) ? QStringLiteral("1.5") : QStringLiteral("2.0");
    model->setData(model->index(turn % 10, column), depth, Qt::EditRole);
    QApplication::processEvents();
  }
}

void ReevaluateAll(benchmark::State& state, Session& s) {
  if (s.app().document().members().GetSize() != kMembers && !s.Open()) state.SkipWithError("no project");
  for (auto _ : state) {
    s.app().ReevaluateMembers();
    QApplication::processEvents();
  }
}

// 计算批构件 over every member ticked.
void BatchOfAll(benchmark::State& state, Session& s) {
  if (s.app().document().members().GetSize() != kMembers && !s.Open()) state.SkipWithError("no project");
  s.app().SetAllTicked(true);
  QApplication::processEvents();
  for (auto _ : state) {
    if (!s.frame().RunCommand(cmd::kBatchEvaluate)) state.SkipWithError("计算批构件 did not run");
    QApplication::processEvents();
  }
  s.app().SetAllTicked(false);
}

// 打印预览 of every member: composing the job, the preview made and shown with its first page,
// and moving to another page until it is drawn.
void PreviewAll(benchmark::State& state, Session& s) {
  if (s.app().document().members().GetSize() != kMembers && !s.Open()) state.SkipWithError("no project");
  s.app().SetAllTicked(true);
  QPrinter printer(QPrinter::HighResolution);
  PreparePrinter(printer, s.app().printConfig());
  for (auto _ : state) {
    auto started = std::chrono::steady_clock::now();
    auto seconds = [&started] {
      auto now = std::chrono::steady_clock::now();
      double elapsed = std::chrono::duration<double>(now - started).count();
      started = now;
      return elapsed;
    };
    auto composer = ComposeForPrinter(s.app(), printer);
    if (!composer) {
      state.SkipWithError(composer.error().c_str());
      break;
    }
    state.counters["composeS"] = seconds();
    auto preview = MakePrintPreview(s.app(), printer, &s.frame());
    if (!preview) {
      state.SkipWithError("no preview");
      break;
    }
    preview->show();
    QApplication::processEvents();
    state.counters["openS"] = seconds();
    state.counters["pages"] = preview->pageCount();
    for (int page : {preview->pageCount() / 2, preview->pageCount()}) {
      preview->SetCurrentPage(page);
      preview->repaint();
      QApplication::processEvents();
    }
    state.counters["pageMoveS"] = seconds() / 2;
    preview->close();
  }
  s.app().SetAllTicked(false);
}

}  // namespace
}  // namespace korvane

int main(int argc, char** argv) {
  if (qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM")) qputenv("QT_QPA_PLATFORM", "offscreen");
  QApplication app(argc, argv);
  benchmark::Initialize(&argc, argv);
  if (benchmark::ReportUnrecognizedArguments(argc, argv)) return 1;
  {
    // The window lives inside the application object's lifetime.
    korvane::Session session;
    benchmark::RegisterBenchmark("OpenProject5000", korvane::OpenLargeProject, std::ref(session))
        ->Unit(benchmark::kMillisecond)->UseRealTime()->Iterations(5);
    benchmark::RegisterBenchmark("MoveToMember", korvane::MoveToMember, std::ref(session))
        ->Unit(benchmark::kMillisecond)->UseRealTime();
    benchmark::RegisterBenchmark("CellEditToRefreshedPanes", korvane::CellEditToRefreshedPanes, std::ref(session))
        ->Unit(benchmark::kMillisecond)->UseRealTime();
    benchmark::RegisterBenchmark("ReevaluateAll5000", korvane::ReevaluateAll, std::ref(session))
        ->Unit(benchmark::kMillisecond)->UseRealTime()->Iterations(3);
    benchmark::RegisterBenchmark("BatchOfAll5000", korvane::BatchOfAll, std::ref(session))
        ->Unit(benchmark::kMillisecond)->UseRealTime()->Iterations(3);
    benchmark::RegisterBenchmark("PreviewAll5000", korvane::PreviewAll, std::ref(session))
        ->Unit(benchmark::kMillisecond)->UseRealTime()->Iterations(1);
    benchmark::RunSpecifiedBenchmarks();
  }
  benchmark::Shutdown();
  return 0;
}
