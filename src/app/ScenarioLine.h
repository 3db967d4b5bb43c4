#pragma once
// One scenario line as its command sees it, and the two ways a line ends a run early.
#include <string>
#include <vector>

namespace ks {

/// Thrown by a command: code 1 an expectation failed, 2 the line cannot be read.
struct ScenarioFailure {
  int code;
  std::string why;
};

[[noreturn]] inline void expectFail(const std::string& why) { throw ScenarioFailure{1, why}; }
[[noreturn]] inline void badLine(const std::string& why) { throw ScenarioFailure{2, why}; }

/// A number argument; a bad line naming `what` when it is none.
double scenarioNumber(const std::string& s, const std::string& what);
/// A number from `low` to `high` (a whole one when `whole`); a bad line with the range otherwise.
double scenarioNumberIn(const std::string& s, const std::string& what, double low, double high,
                        bool whole);
/// A seen value against a wanted one: equal texts, or numbers within a small tolerance.
bool sameScenarioValue(const std::string& seen, const std::string& want);

/// The arguments after a command's name (arg(0) is the first), with their quoting.
struct ScenarioLine {
  std::vector<std::string> words;
  std::vector<bool> quoted;
  std::string usage;  ///< the command's forms, for a missing argument

  size_t size() const { return words.size(); }
  bool has(size_t i) const { return i < words.size(); }
  const std::string& arg(size_t i) const {
    if (i >= words.size())
      badLine("missing argument " + std::to_string(i + 1) + " (expected " + usage + ")");
    return words[i];
  }
  bool isQuoted(size_t i) const { return i < quoted.size() && quoted[i]; }
  double number(size_t i, const std::string& what) const { return scenarioNumber(arg(i), what); }
  double numberIn(size_t i, const std::string& what, double low, double high,
                  bool whole = false) const {
    return scenarioNumberIn(arg(i), what, low, high, whole);
  }
};

}  // namespace ks
