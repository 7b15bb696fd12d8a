// Builds the national standard's development rule files, Info/全国旧版.CALC (non-pumped
// concrete) and Info/全国新版.CALC (pumped concrete), from the standards' CSV tables:
//   T1  the conversion table, carbonation depths as the header row; a blank above 60 MPa is
//       written 61.1 (read as above range), a blank below 10 MPa 0.0
//   T2  the angle corrections in the nine columns of the angle list, 水平0 = 0
//   T3  the surface corrections in the columns 侧面 = 0, 表面, 底面
//   T4  empty (the standard has no pumped correction table)
// Usage: korvane_rulegen DATA_DIR INFO_DIR

#include <algorithm>
#include <cstdio>
#include <memory>
#include <optional>
#include <fstream>
#include <span>
#include <sstream>
#include <string>
#include <vector>

#include "calc/csv_cells.h"
#include "calc/national_table.h"
#include "calc/rule_file_writer.h"
#include "calc/rule_table_csv.h"
#include "records/gbk_text.h"

namespace {

using korvane::Error;
using korvane::Result;
using korvane::RuleTableKind;
using korvane::RuleTables;
using korvane::Status;

Result<std::string> ReadText(const std::string& path) {
  std::ifstream in(path, std::ios::binary);
  if (!in) return Error{path + ": cannot be read"};
  std::stringstream s;
  s << in.rdbuf();
  return s.str();
}

// The header labels of a CSV file and its data rows as numbers.
struct CsvTable {
  std::vector<std::string> header;
  std::vector<std::vector<double>> rows;
};

Result<CsvTable> ReadCsv(const std::string& path) {
  auto text = ReadText(path);
  if (!text) return Error{text.error()};
  auto rows = korvane::SplitCsv(*text);
  if (rows.empty()) return Error{path + ": empty"};
  CsvTable t;
  t.header = rows[0].cells;
  for (std::size_t r = 1; r < rows.size(); ++r) {
    std::vector<double> values;
    for (std::size_t c = 0; c < rows[r].cells.size(); ++c) {
      auto v = korvane::ParseCsvNumber(rows[r].cells[c]);
      if (!v) {
        return Error{path + ": line " + std::to_string(rows[r].line) + ", column " +
                     std::to_string(c) + ": not a number"};
      }
      values.push_back(*v);
    }
    if (values.size() != t.header.size()) {
      return Error{path + ": line " + std::to_string(rows[r].line) + ": wrong number of cells"};
    }
    t.rows.push_back(std::move(values));
  }
  return t;
}

Status Store(const std::vector<std::vector<double>>& rows, RuleTableKind kind, RuleTables& tables,
             const std::string& path) {
  Status s = korvane::StoreRuleTable(rows, kind, tables);
  if (!s) return Error{path + ": " + s.error()};
  return Status::Ok();
}

// T1 from a national conversion table: header "R,d0.0,d0.5,..." then R and 13 strengths.
Status StoreConversion(const std::string& path, RuleTables& tables) {
  auto csv = ReadCsv(path);
  if (!csv) return Error{csv.error()};
  std::vector<std::vector<double>> rows;
  std::vector<double> header = {0.0};
  for (std::size_t c = 1; c < csv->header.size(); ++c) {
    const std::string& label = csv->header[c];
    auto depth = label.size() > 1 && label[0] == 'd' ? korvane::ParseCsvNumber(label.substr(1))
                                                     : std::nullopt;
    if (!depth) return Error{path + ": column label '" + label + "' is not a depth"};
    header.push_back(*depth);
  }
  rows.push_back(header);
  for (const auto& values : csv->rows) {
    std::span<const double> strengths(values.data() + 1, values.size() - 1);
    std::vector<double> row = {values[0]};
    for (std::size_t k = 0; k < strengths.size(); ++k) {
      switch (korvane::ClassifyNationalCell(strengths, static_cast<int>(k))) {
        case korvane::NationalCell::Value: row.push_back(strengths[k]); break;
        case korvane::NationalCell::AboveRange: row.push_back(61.1); break;
        case korvane::NationalCell::BelowRange: row.push_back(0.0); break;
      }
    }
    rows.push_back(row);
  }
  return Store(rows, RuleTableKind::Conversion, tables, path);
}

// T2: the file's eight non-horizontal columns around a 水平0 column of zeros.
Status StoreAngles(const std::string& path, RuleTables& tables) {
  auto csv = ReadCsv(path);
  if (!csv) return Error{csv.error()};
  const std::vector<std::string> labels = {"Rm",     "up90",   "up60",   "up45",  "up30",
                                           "down30", "down45", "down60", "down90"};
  if (csv->header != labels) return Error{path + ": unexpected column labels"};
  std::vector<std::vector<double>> rows = {std::vector<double>(10, 0.0)};
  for (const auto& v : csv->rows) {
    rows.push_back({v[0], v[1], v[2], v[3], v[4], 0.0, v[5], v[6], v[7], v[8]});
  }
  return Store(rows, RuleTableKind::Angle, tables, path);
}

// T3: 侧面 (no correction), then the file's top and bottom columns.
Status StoreSurfaces(const std::string& path, RuleTables& tables) {
  auto csv = ReadCsv(path);
  if (!csv) return Error{csv.error()};
  if (csv->header != std::vector<std::string>{"Rm", "top", "bottom"}) {
    return Error{path + ": unexpected column labels"};
  }
  std::vector<std::vector<double>> rows = {std::vector<double>(4, 0.0)};
  for (const auto& v : csv->rows) rows.push_back({v[0], 0.0, v[1], v[2]});
  return Store(rows, RuleTableKind::Surface, tables, path);
}

Status BuildFile(const std::string& dataDir, const std::string& infoDir,
                 const std::string& conversionCsv, const std::string& nameUtf8) {
  auto tables = std::make_unique<RuleTables>();
  auto name = korvane::Utf8ToGbk(nameUtf8);
  if (!name) return Error{name.error()};
  std::copy(name->begin(), name->end(), tables->name.begin());
  for (Status s : {StoreConversion(dataDir + "/" + conversionCsv, *tables),
                   StoreAngles(dataDir + "/jgj23_2011_angle_correction.csv", *tables),
                   StoreSurfaces(dataDir + "/jgj23_2011_surface_correction.csv", *tables)}) {
    if (!s) return s;
  }
  return korvane::WriteRuleFile(infoDir + "/" + nameUtf8 + ".CALC", *tables);
}

}  // namespace

int main(int argc, char** argv) {
  if (argc != 3) {
    std::fprintf(stderr, "usage: korvane_rulegen DATA_DIR INFO_DIR\n");
    return 2;
  }
  for (Status s : {BuildFile(argv[1], argv[2], "jgj23_2011_appendix_a.csv", "全国旧版"),
                   BuildFile(argv[1], argv[2], "jgj23_2011_appendix_b.csv", "全国新版")}) {
    if (!s) {
      std::fprintf(stderr, "korvane_rulegen: %s\n", s.error().c_str());
      return 1;
    }
  }
  return 0;
}
