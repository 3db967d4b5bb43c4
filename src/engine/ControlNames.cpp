/*
 * Holds two fixed tables of control names, tells whether a name is in either, and turns a name
 * into display text. Each table is built on first use and shared by later calls, so the references
 * handed out stay valid. Lookups scan the table for an exact match, case included.
 */
#include "engine/ControlNames.h"

#include <algorithm>
#include <cctype>

namespace ks {

// Order is arrows, letters, digits, named keys, then f1 to f12: 4 + 26 + 10 + 11 + 12 = 63 names.
const std::vector<std::string>& keyNames() {
  static const std::vector<std::string> names = [] {
    std::vector<std::string> n = {"left", "right", "up", "down"};
    for (char c = 'a'; c <= 'z'; ++c) n.emplace_back(1, c);
    for (char c = '0'; c <= '9'; ++c) n.emplace_back(1, c);
    for (const char* k : {"space", "escape", "return", "tab", "backspace", "left shift",
                          "right shift", "left ctrl", "right ctrl", "left alt", "right alt"})
      n.emplace_back(k);
    for (int i = 1; i <= 12; ++i) n.push_back("f" + std::to_string(i));
    return n;
  }();
  return names;
}

const std::vector<std::string>& padControlNames() {
  static const std::vector<std::string> names = {"pad a",
                                                 "pad b",
                                                 "pad x",
                                                 "pad y",
                                                 "pad back",
                                                 "pad start",
                                                 "pad left shoulder",
                                                 "pad right shoulder",
                                                 "pad dpad up",
                                                 "pad dpad down",
                                                 "pad dpad left",
                                                 "pad dpad right",
                                                 "pad left trigger",
                                                 "pad right trigger",
                                                 "pad stick left",
                                                 "pad stick right",
                                                 "pad stick up",
                                                 "pad stick down"};
  return names;
}

bool isKeyName(std::string_view name) {
  const auto& n = keyNames();
  return std::find(n.begin(), n.end(), name) != n.end();
}

bool isPadControlName(std::string_view name) {
  const auto& n = padControlNames();
  return std::find(n.begin(), n.end(), name) != n.end();
}

// Labels can't be mapped back to names: "a" and "pad a" both give "A".
std::string controlLabel(std::string_view name) {
  if (name.starts_with("pad ")) name.remove_prefix(4);
  // Tested after the prefix is cut, so a bare "pad " also shows as "-".
  if (name.empty() || name == "none") return "-";
  if (name == "return") return "ENTER";
  std::string out(name);
  // The cast matters because toupper is undefined for negative char values other than EOF.
  for (char& c : out) c = static_cast<char>(std::toupper(static_cast<unsigned char>(c)));
  return out;
}

}  // namespace ks
