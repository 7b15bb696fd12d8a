/*
 * Dispatches on the first argument to a subcommand through a name-keyed table, and prints the
 * command list for help and usage faults. Each table entry pairs a one-line summary with a runner
 * of one shared signature that also receives Services. The WithoutServices adapter wraps the
 * commands that do not use services, while verify and print take them directly. Run removes the
 * command name and passes the remaining arguments on.
 */
#include "cli/cli.h"

#include <map>

namespace korvane::cli {
namespace {

using Runner = int (*)(const std::vector<std::string>&, std::ostream&, std::ostream&,
                       const Services&);

// One table entry: the summary line PrintUsage shows and the function that runs the command.
struct Command {
  const char* summary;
  Runner run;
};

// Most commands need none of the program's services.
template <int (*command)(const std::vector<std::string>&, std::ostream&, std::ostream&)>
int WithoutServices(const std::vector<std::string>& args, std::ostream& out, std::ostream& err,
                    const Services&) {
  // Bound at compile time through the template argument; the Services argument is ignored.
  return command(args, out, err);
}

const std::map<std::string, Command>& Commands() {
  // Built once, on the first call, as a function-local static. std::map keeps its keys sorted, so
  // PrintUsage lists commands alphabetically by name, not in the order written here; each summary
  // therefore begins with its own command name.
  static const std::map<std::string, Command> commands = {
      {"info", {"info FILE.KVRA            header, project, personnel and members of a file", WithoutServices<RunInfo>}},
      {"evaluate", {"evaluate FILE.KVRA [--json|--csv] [--write OUT.KVRA]   evaluate every member", WithoutServices<RunEvaluate>}},
      {"batch", {"batch FILE.KVRA (--members 0-499,600 | --all) [--basis B] [--json]   batch evaluation", WithoutServices<RunBatch>}},
      {"rules", {"rules build|dump|list|import ...   make, print, list or import rule files", WithoutServices<RunRules>}},
      {"check", {"check FILE.KVRA [--members 0-499,600] [--format N] [--batch] [--json]   check before printing", WithoutServices<RunCheck>}},
      {"report", {"report FILE.KVRA --format N -o OUT [--members 0-499,600] | --list   a report document", WithoutServices<RunReport>}},
      {"demo", {"demo OUT.KVRA [--members N] [--seed S]   write an evaluated demonstration project", WithoutServices<RunDemo>}},
      {"receive", {"receive [--port DEV] -o OUT.KVRA [--timeout S]   receive an upload from a rebound hammer", WithoutServices<RunReceive>}},
      {"simulate-hammer", {"simulate-hammer FILE.KVRA [--link PATH] [--delay S]   play a hammer on a pseudo-terminal", WithoutServices<RunSimulateHammer>}},
      {"index", {"index DIR... [--db URL] [--json] | --duplicates   catalogue the projects under folders", WithoutServices<RunIndex>}},
      {"search", {"search [--db URL] [--name T] [--below-grade] ... [--json|--csv]   members in the catalogue", WithoutServices<RunSearch>}},
      {"stats", {"stats [--db URL] --year YYYY [--by month|standard|grade|kind] [--json]   a year's counts", WithoutServices<RunStats>}},
      {"keys", {"keys init [--force] | keys show   the lab's key for signed prints and reports", WithoutServices<RunKeys>}},
      {"verify", {"verify (--text S | --image P | --pdf F) [--key B64 | --key-file F] [--project FILE.KVRA]   check signed codes", RunVerify}},
      {"print", {"print FILE.KVRA --pdf OUT.pdf [--members 0-499,600]   the printed tables as a PDF file", RunPrint}},
  };
  return commands;
}

void PrintUsage(std::ostream& os) {
  os << "usage: korvane-cli COMMAND [ARGS]   (korvane-cli COMMAND --help for details)\n\ncommands:\n";
  for (const auto& [name, cmd] : Commands()) os << "  " << cmd.summary << "\n";
}

}  // namespace

int Run(const std::vector<std::string>& args, std::ostream& out, std::ostream& err) {
  // This overload passes default-constructed Services, so print and verify receive empty writePdf
  // and readImage functions.
  return Run(args, out, err, Services{});
}

int Run(const std::vector<std::string>& args, std::ostream& out, std::ostream& err,
        const Services& services) {
  // No arguments at all is a usage fault: the command list goes to err, with exit 2.
  if (args.empty()) {
    PrintUsage(err);
    return kExitUsage;
  }
  // The help words are recognised only in first position; after a command name they go to that
  // command.
  if (args[0] == "--help" || args[0] == "-h" || args[0] == "help") {
    PrintUsage(out);
    return kExitOk;
  }
  auto it = Commands().find(args[0]);
  if (it == Commands().end()) {
    err << "korvane-cli: unknown command '" << args[0] << "'\n";
    PrintUsage(err);
    return kExitUsage;
  }
  // Drops the command name, e.g. ["check", "a.kvra", "--json"] becomes ["a.kvra", "--json"].
  std::vector<std::string> rest(args.begin() + 1, args.end());
  return it->second.run(rest, out, err, services);
}

}  // namespace korvane::cli
