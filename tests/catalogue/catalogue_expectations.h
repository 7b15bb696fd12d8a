#pragma once
// What the catalogue commands should print for the project fixture, and the searches and
// statistics every engine is asked for.

#include <cstdint>
#include <functional>
#include <nlohmann/json.hpp>
#include <string>
#include <utility>
#include <vector>

#include "catalogue/project_fixture.h"

namespace korvane::test {

nlohmann::json RunJson(const std::vector<std::string>& args);

struct SearchCase {
  std::vector<std::string> options;
  std::function<bool(const ExpectedMember&)> keep;
  std::size_t limit = SIZE_MAX;  // the first members only (--limit among the options)
};
// The members a case finds, in file and member order.
std::vector<ExpectedMember> Found(const std::vector<ExpectedMember>& all, const SearchCase& c);
std::vector<SearchCase> SearchCases();
std::vector<std::pair<int, std::string>> StatsCases();  // year and grouping ("" for none)

std::vector<ExpectedMember> Where(const std::vector<ExpectedMember>& all,
                                  const std::function<bool(const ExpectedMember&)>& keep);

// A search's JSON rows against the members, every field; a year's statistics from them.
void ExpectRows(const nlohmann::json& found, const std::vector<ExpectedMember>& expected,
                const std::string& what);
nlohmann::json ExpectedStats(const std::vector<ExpectedMember>& all, int year, const std::string& by);

// Every search case and every statistics case on the catalogue db, against the members.
void ExpectSearches(const std::string& db, const std::vector<ExpectedMember>& all);
void ExpectStats(const std::string& db, const std::vector<ExpectedMember>& all);

}  // namespace korvane::test
