#pragma once
// What the report harnesses fill templates with: a demonstration project, evaluated with the
// national rule files of the build, every member ticked.

#include <memory>

#include "calc/evaluate_member.h"
#include "cli/demo_project.h"
#include "fuzz_support.h"
#include "records/member_list.h"
#include "report/report_input.h"

namespace korvane::fuzz {

struct ReportProject {
  MemberList members;
  ProjectInfo project{};

  ReportInput Input() const {
    ReportInput in;
    in.members = &members;
    in.project = &project;
    in.ticked.assign(static_cast<std::size_t>(members.GetSize()), 1);
    in.today = CivilDate{2024, 5, 17};
    return in;
  }
};

inline const ReportProject& DemoReportProject() {
  static const std::unique_ptr<ReportProject> project = [] {
    auto p = std::make_unique<ReportProject>();
    CalcContext ctx = BuiltRulesContext();
    cli::DemoProject demo = cli::MakeDemoProject(4, 7);
    for (MemberRecord& m : demo.members) {
      EvaluateMember(m, kUseStoredCorrection, ctx);
      p->members.Add(m);
    }
    p->project = demo.project;
    return p;
  }();
  return *project;
}

}  // namespace korvane::fuzz
