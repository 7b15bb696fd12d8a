// The CSV table reader of `rules build`: whatever it accepts must make a rule file that the
// loader accepts too.
#include <cstdlib>
#include <string_view>

#include "calc/rule_file_reader.h"
#include "calc/rule_file_writer.h"
#include "calc/rule_table_csv.h"
#include "fuzz_support.h"

using namespace korvane;

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  if (size < 1) return 0;
  const auto kind = static_cast<RuleTableKind>(data[0] % 4);
  const std::string_view csv(reinterpret_cast<const char*>(data + 1), size - 1);
  RuleTables tables;
  if (!ReadRuleTableCsv(csv, kind, tables).ok()) return 0;
  const std::vector<char> image = RuleFileImage(tables);
  const std::string path = fuzz::WriteInput(
      "built.CALC", reinterpret_cast<const uint8_t*>(image.data()), image.size());
  RuleTables back;
  if (!ReadRuleFile(path, back).ok()) std::abort();
  return 0;
}
