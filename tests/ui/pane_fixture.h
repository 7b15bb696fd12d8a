#pragma once
// The three panes of this folder built on a real open project without the main frame, in a
// temporary application folder, over a document of members made by the tests.

#include <QApplication>
#include <QVBoxLayout>
#include <QTest>
#include <QWidget>
#include <filesystem>
#include <memory>
#include <vector>

#include "app/startup.h"
#include "calc/evaluate_member.h"
#include "model/open_project.h"
#include "records/gbk_text.h"
#include "records/member_helpers.h"
#include "support/test_support.h"
#include "ui/grid/readings_grid.h"
#include "ui/panes/batch_panel.h"
#include "ui/panes/member_panel.h"

namespace korvane::test {

// A member of `areas` areas with readings 30 … 45 shifted by the area number and 1.0 mm of
// carbonation in every area, evaluated by the national tables (standard 5, 查表) so that no
// rule file is needed.
inline MemberRecord TableMember(const char* name, int areas, int shift = 0) {
  MemberRecord m = MakeEmptyMember();
  (void)NameNewMemberUtf8(m, name);
  m.areaCount = static_cast<uint8_t>(areas);
  m.standard = 5;
  m.tableLookup = 1;
  m.angle = 4;
  SetFieldGbk(m.designGrade, "C30");
  for (int i = 0; i < areas; ++i) {
    for (int j = 0; j < kReadingsPerArea; ++j) m.readings[i][j] = static_cast<uint8_t>(30 + j + (i + shift) % 5);
    for (int k = 0; k < 3; ++k) m.carbonationReadings[i][k] = 4;
    m.areaCarbonation[i] = 4;  // 1.0 mm
    m.coreStrength[i] = -1.0f;
  }
  return m;
}

class Panes {
 public:
  explicit Panes(std::vector<MemberRecord> members, bool showCarbonation = true) {
    appDir = (dir.path() / "app").string() + "/";
    std::filesystem::create_directories(appDir);
    app.SetDialogPort(&ui);
    LoadStartupState(app, AppPaths{appDir, appDir});
    app.settings().showCarbonation = showCarbonation ? 1 : 0;
    for (auto& m : members) EvaluateMember(m, kUseStoredCorrection, app.calc());
    app.document().ResetMembers(std::move(members));
    app.document().SetModified(false);
    host = std::make_unique<QWidget>();
    // The member panel above, the grid and the batch panel below, as in the main window.
    auto* layout = new QVBoxLayout(host.get());
    view = new MemberPanel(app, host.get());
    grid = new ReadingsGrid(app, host.get());
    batch = new BatchPanel(app, host.get());
    layout->addWidget(view);
    layout->addWidget(grid, 1);
    layout->addWidget(batch);
    host->resize(1600, 1000);
    host->show();
    QApplication::processEvents();
  }
  ~Panes() { host.reset(); }

  template <class T>
  T* Find(const char* name) const {
    return host->findChild<T*>(QString::fromLatin1(name));
  }
  const MemberRecord& Member(int i) const { return app.document().members().ElementAt(i); }
  const MemberRecord& Current() const { return Member(app.document().currentMember()); }
  // A copy of member i evaluated again from its inputs, as the edit path would.
  MemberRecord Reevaluated(MemberRecord m, int request = kUseStoredCorrection) {
    EvaluateMember(m, request, app.calc());
    return m;
  }

  TempDir dir;
  std::string appDir;
  RecordingUi ui;
  OpenProject app;
  std::unique_ptr<QWidget> host;
  MemberPanel* view = nullptr;
  ReadingsGrid* grid = nullptr;
  BatchPanel* batch = nullptr;
};

// Whether two records hold the same 4044 bytes.
inline bool SameBytes(const MemberRecord& a, const MemberRecord& b) {
  return std::memcmp(&a, &b, sizeof a) == 0;
}

}  // namespace korvane::test
