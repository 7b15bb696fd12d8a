/*
 * Copies rule files from a folder into the user's Info/ folder in name order, recording an outcome
 * for each. Each file is read whole and checked with the normal reader over an in-memory copy. It
 * is then compared with the file the loader now resolves for that name: identical bytes are
 * skipped, and a differing file is written only with the caller's consent.
 */
#include "calc/rule_file_import.h"

#include <sys/mman.h>
#include <sys/stat.h>

#include <algorithm>
#include <cerrno>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <memory>
#include <optional>

#include "calc/rule_file_reader.h"
#include "calc/rule_loader.h"
#include "records/file_io.h"
#include "records/gbk_text.h"
#include "records/system_error_text.h"

namespace korvane {
namespace {

namespace fs = std::filesystem;

// Far above any rule file the tables can hold (about 140 KB); larger files are not read.
constexpr std::uintmax_t kMaxRuleFileBytes = 16u << 20;

bool HasRuleExtension(const std::string& name) {
  // The name must be longer than the five-character extension, so a file called just ".calc" is
  // not taken; the comparison ignores case.
  if (name.size() <= 5) return false;
  std::string ext = name.substr(name.size() - 5);
  std::transform(ext.begin(), ext.end(), ext.begin(), [](unsigned char c) { return std::toupper(c); });
  return ext == ".CALC";
}

// The name the loader looks for: UTF-8 (a name copied from an old installation may still be
// in GBK) with the extension in capitals.
std::string TargetName(const std::string& name) {
  std::string utf8 = name;
  // A name that does not convert from UTF-8 to GBK is taken as GBK and converted; if that also
  // fails it is kept as it is.
  if (!Utf8ToGbk(name)) {
    if (auto converted = GbkToUtf8(name)) utf8 = *converted;
  }
  return utf8.substr(0, utf8.size() - 5) + ".CALC";
}

std::optional<std::vector<char>> ReadWhole(const std::string& path, std::string& why) {
  std::error_code ec;
  const auto size = fs::file_size(path, ec);
  if (ec) {
    why = SystemErrorText(ec);
    return std::nullopt;
  }
  // The size is checked before the buffer is allocated, so an oversized file is never read into
  // memory.
  if (size > kMaxRuleFileBytes) {
    why = "文件过大（" + std::to_string(size) + " 字节）";
    return std::nullopt;
  }
  std::ifstream in(path, std::ios::binary);
  std::vector<char> bytes(static_cast<std::size_t>(size));
  if (!in || !in.read(bytes.data(), static_cast<std::streamsize>(bytes.size()))) {
    why = "无法读取";
    return std::nullopt;
  }
  return bytes;
}

}  // namespace

const char* ImportOutcomeText(ImportOutcome outcome) {
  switch (outcome) {
    case ImportOutcome::Imported: return "已导入";
    case ImportOutcome::Replaced: return "已替换";
    case ImportOutcome::SameAsPresent: return "与现有文件相同";
    case ImportOutcome::Damaged: return "损坏";
    case ImportOutcome::NotReplaced: return "与现有文件不同，未替换";
    case ImportOutcome::Failed: return "写入失败";
  }
  return "";
}

std::string UserRuleFolder(const CalcContext& ctx) { return RuleFileFolders(ctx).front() + "Info/"; }

std::string RuleImageFault(const std::vector<char>& bytes) {
  // The reader works on a descriptor: give it the bytes already in memory, so what is checked
  // is exactly what gets written.
  UniqueFd fd(::memfd_create("rule-file", MFD_CLOEXEC));
  if (!fd.valid()) return std::string("memfd: ") + SystemErrorText(errno);
  // Empty input skips the write, leaving a zero-length file that the fault check reports as empty.
  if (!bytes.empty() && !WriteAt(fd.get(), bytes.data(), bytes.size(), 0)) {
    return std::string("memfd: ") + SystemErrorText(errno);
  }
  auto tables = std::make_unique<RuleTables>();
  const RuleFileShape shape = ReadRuleTables(fd.get(), *tables);
  if (auto fault = FindRuleFileFault(*tables, shape)) return *fault;
  return {};
}

Result<std::vector<ImportItem>> ImportRuleFiles(const std::string& sourceDir,
                                                const CalcContext& ctx,
                                                const ReplaceDecision& mayReplace) {
  std::error_code ec;
  std::vector<fs::path> sources;
  // Listing stops at the first error, which is returned after the loop, discarding the files
  // collected.
  for (fs::directory_iterator it(sourceDir, ec), end; !ec && it != end; it.increment(ec)) {
    const std::string name = it->path().filename().string();
    if (!HasRuleExtension(name)) continue;
    std::error_code typeEc;
    if (!fs::is_regular_file(it->path(), typeEc)) continue;  // follows links; folders are skipped
    sources.push_back(it->path());
  }
  if (ec) return Error{sourceDir + ": " + SystemErrorText(ec)};
  std::sort(sources.begin(), sources.end());

  const std::string folder = UserRuleFolder(ctx);
  std::vector<ImportItem> items;
  for (const fs::path& source : sources) {
    ImportItem item;
    item.source = source.string();
    item.fileName = TargetName(source.filename().string());
    item.target = folder + item.fileName;
    std::string why;
    auto bytes = ReadWhole(item.source, why);
    // why holds either the read error or the fault found in the bytes; empty means the file loads.
    if (bytes) why = RuleImageFault(*bytes);
    if (!why.empty()) {
      item.outcome = ImportOutcome::Damaged;
      item.reason = why;
      items.push_back(std::move(item));
      continue;
    }
    // The file in use under this name, wherever the loader finds it.
    const std::string present = FindRuleFile(ctx, "Info/" + item.fileName);
    std::error_code existsEc;
    // An error checking existence is treated as no file present, so the import goes ahead as a new
    // file.
    if (fs::exists(present, existsEc)) {
      item.presentPath = present;
      std::string unused;
      auto presentBytes = ReadWhole(present, unused);
      // A present file that cannot be read counts as different and goes to the replace decision.
      if (presentBytes && *presentBytes == *bytes) {
        item.outcome = ImportOutcome::SameAsPresent;
        items.push_back(std::move(item));
        continue;
      }
      // Without a decision callback a differing file is never replaced.
      if (!mayReplace || !mayReplace(item)) {
        item.outcome = ImportOutcome::NotReplaced;
        items.push_back(std::move(item));
        continue;
      }
    }
    std::error_code mkEc;
    // A failure to create the folder is not reported here; it shows up as the write failing.
    fs::create_directories(folder, mkEc);
    Status written = ReplaceFile(item.target, {std::span<const char>(bytes->data(), bytes->size())});
    if (!written) {
      item.outcome = ImportOutcome::Failed;
      item.reason = written.error();
    } else {
      // Replaced is reported whenever a file was found, even one in the application folder that
      // the new copy now sits in front of.
      item.outcome = item.presentPath.empty() ? ImportOutcome::Imported : ImportOutcome::Replaced;
    }
    items.push_back(std::move(item));
  }
  return items;
}

}  // namespace korvane
