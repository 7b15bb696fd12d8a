#pragma once
// Bringing rule files into the user's Info/ folder: from an earlier installation's Info, or
// from a colleague. Only files that load correctly are copied, and a file that would change
// the rules in use is replaced only when the caller agrees.

#include <functional>
#include <string>
#include <vector>

#include "calc/calc_context.h"
#include "records/result.h"

namespace korvane {

enum class ImportOutcome {
  Imported,       // copied; no file of that name was in use
  Replaced,       // copied over (or in front of) a different file, as agreed
  SameAsPresent,  // the file in use has the same bytes
  Damaged,        // not a rule file that loads; reason says why
  NotReplaced,    // differs from the file in use, which was kept
  Failed,         // could not be written; reason says why
};

struct ImportItem {
  std::string fileName;     // name in the user folder ("全国旧版.CALC")
  std::string source;       // path it was read from
  ImportOutcome outcome = ImportOutcome::Failed;
  std::string reason;       // for Damaged and Failed
  std::string presentPath;  // the file in use before the import, if any
  std::string target;       // where it was (or would have been) written
};

// Asked for a file that differs from the file in use (item.presentPath); true replaces it.
using ReplaceDecision = std::function<bool(const ImportItem& item)>;

// The folder imported files go to: the data folder's Info/ (the application folder's when
// the two are the same).
std::string UserRuleFolder(const CalcContext& ctx);

// Imports every *.CALC file of sourceDir (the extension in any case; other files are left
// alone), in name order. Fails only when sourceDir cannot be listed.
Result<std::vector<ImportItem>> ImportRuleFiles(const std::string& sourceDir,
                                                const CalcContext& ctx,
                                                const ReplaceDecision& mayReplace);

// Why these bytes are not a rule file that loads, or empty when they are.
std::string RuleImageFault(const std::vector<char>& bytes);

const char* ImportOutcomeText(ImportOutcome outcome);

}  // namespace korvane
