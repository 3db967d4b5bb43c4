// docs/scenarios.md lists exactly the runner's commands and expectations, in the table's order.
#include <gtest/gtest.h>

#include <algorithm>
#include <fstream>
#include <string>
#include <vector>

#include "app/ScenarioRunner.h"

namespace ks {
namespace {

using Row = std::pair<std::string, std::string>;

/// The rows of the markdown table under `heading`, header and rule left out; "\|" in the first
/// column reads as "|".
std::vector<Row> docRows(const std::string& heading) {
  std::ifstream in(std::string(KERBSIDE_TEST_DIR) + "/../docs/scenarios.md");
  std::vector<Row> rows;
  std::string line;
  bool inside = false;
  int seen = 0;
  while (std::getline(in, line)) {
    if (line.rfind("## ", 0) == 0) inside = line == "## " + heading;
    if (!inside || line.rfind("| ", 0) != 0) continue;
    if (seen++ == 0) continue;  // the header; the rule starts with "|-"
    size_t mid = line.find(" | ");
    EXPECT_TRUE(mid != std::string::npos && line.ends_with(" |")) << line;
    if (mid == std::string::npos) continue;
    std::string first = line.substr(2, mid - 2);
    for (size_t at; (at = first.find("\\|")) != std::string::npos;) first.erase(at, 1);
    rows.emplace_back(first, line.substr(mid + 3, line.size() - mid - 5));
  }
  return rows;
}

TEST(ScenarioDocs, ListEveryCommandAndExpectationOfTheTable) {
  std::vector<Row> commands, expectations;
  for (const auto& c : ScenarioRunner::commands())
    (c.name.rfind("expect ", 0) == 0 ? expectations : commands).emplace_back(c.usage(), c.help);
  EXPECT_EQ(docRows("Commands"), commands);
  EXPECT_EQ(docRows("Expectations"), expectations);
  EXPECT_GT(commands.size(), 10u);
}

TEST(ScenarioDocs, EveryNameIsListedOnce) {
  std::vector<std::string> names;
  for (const auto& c : ScenarioRunner::commands()) {
    EXPECT_EQ(std::count(names.begin(), names.end(), c.name), 0) << c.name;
    EXPECT_TRUE(c.run) << c.name;
    EXPECT_FALSE(c.forms.empty()) << c.name;
    names.push_back(c.name);
  }
}

}  // namespace
}  // namespace ks
