/*
 * Runs the demo subcommand. It checks the count and the seed, builds a calculation context from
 * the application folder's rule files, and generates members with MakeDemoProject. It then
 * evaluates every member and, holding a lock on the output path, writes project, staff and members
 * as a member data file. The generated members carry no results, so evaluation has to happen
 * before the write.
 */
#include <random>

#include "calc/evaluate_member.h"
#include "calc/standards_catalogue.h"
#include "cli/calc_setup.h"
#include "cli/cli.h"
#include "cli/demo_project.h"
#include "cli/options.h"
#include "cli/project_in_use.h"
#include "datafile/member_file.h"

namespace korvane::cli {
namespace {

constexpr const char* kDemoUsage =
    "usage: korvane-cli demo OUT.KVRA [--members N] [--seed S] [--all-standards] [--app-dir DIR]\n"
    "                              [--even-if-open]\n"
    "Writes a demonstration project (project information, personnel, members of several kinds\n"
    "with readings, carbonation and a few cores), evaluated with the rule files of DIR/Info.\n"
    "  --members N   number of members, 1..20000 (default 12)\n"
    "  --seed S      seed of the random readings (default 1)\n"
    "  --all-standards  each member's standard drawn at random from all of them\n"
    "  --even-if-open  write OUT.KVRA even when a window has it open\n";

// Only the first areaCount areas are looked at; generated members mark uncored areas with -1, so a
// positive value means a core.
bool HasCores(const MemberRecord& m) {
  for (int a = 0; a < m.areaCount; ++a) {
    if (m.coreStrength[a] > 0) return true;
  }
  return false;
}

}  // namespace

int RunDemo(const std::vector<std::string>& args, std::ostream& out, std::ostream& err) {
  auto parsed = ParseOptions(args, {{"--members", "--seed", "--app-dir"}, {"--all-standards", kEvenIfOpen}});
  if (!parsed) {
    err << "korvane-cli demo: " << parsed.error() << "\n" << kDemoUsage;
    return kExitUsage;
  }
  if (parsed->help) {
    out << kDemoUsage;
    return kExitOk;
  }
  if (parsed->positional.size() != 1) {
    err << kDemoUsage;
    return kExitUsage;
  }
  long members = 12;
  long seed = 1;
  if (auto v = parsed->Value("--members")) {
    auto n = ParseIntOption("--members", *v, 1, 20000);
    if (!n) {
      err << "korvane-cli demo: " << n.error() << "\n";
      return kExitUsage;
    }
    members = *n;
  }
  if (auto v = parsed->Value("--seed")) {
    // The accepted range is exactly that of uint32_t, so the cast at MakeDemoProject keeps every
    // value.
    auto n = ParseIntOption("--seed", *v, 0, 4294967295L);
    if (!n) {
      err << "korvane-cli demo: " << n.error() << "\n";
      return kExitUsage;
    }
    seed = *n;
  }
  // Demo members are evaluated without age correction.
  auto ctx = MakeCalcContext(parsed->Value("--app-dir"), false, err);
  if (!ctx) {
    err << "korvane-cli demo: " << ctx.error() << "\n";
    return kExitBadInput;
  }

  DemoProject demo = MakeDemoProject(static_cast<int>(members), static_cast<uint32_t>(seed));
  if (parsed->Has("--all-standards")) {
    // A project mixing every standard, each with its own rule file and formulas.
    std::mt19937 rng(static_cast<uint32_t>(seed));
    for (auto& m : demo.members) m.standard = static_cast<int8_t>(rng() % kStandardCount);
  }
  for (auto& m : demo.members) {
    // Cored members derive their correction the way entering a core strength does.
    if (HasCores(m)) EvaluateMember(m, kDeriveCorrection, *ctx);
    EvaluateMember(m, kUseStoredCorrection, *ctx);
  }
  const std::string& path = parsed->positional[0];
  ProjectLock lock;
  // The lock is taken only after evaluation, just before writing; a refused lock ends with exit 1
  // and nothing written.
  if (!LockForWriting(path, parsed->Has(kEvenIfOpen), lock, err)) return kExitBadInput;
  Status written = WriteMemberFile(path, demo.staff, demo.project, demo.members);
  if (!written) {
    err << path << ": " << written.error() << "\n";
    return kExitBadInput;
  }
  out << path << ": " << demo.members.size() << " members written\n";
  return kExitOk;
}

}  // namespace korvane::cli
