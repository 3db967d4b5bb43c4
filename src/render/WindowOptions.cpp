/*
 * Splits a size text at its first x and hands out the two numbers only once both have passed every
 * check.
 */
#include "render/WindowOptions.h"

#include <charconv>

namespace ks::render {

bool parseWindowSize(std::string_view text, int& w, int& h) {
  size_t x = text.find_first_of("xX");
  if (x == std::string_view::npos || x == 0 || x + 1 >= text.size()) return false;
  int pw = 0, ph = 0;
  auto parse = [](std::string_view s, int& out) {
    auto [end, ec] = std::from_chars(s.data(), s.data() + s.size(), out);
    // from_chars stops at the first character it can't use, so "720p" yields 720 with `end` short
    // of the end and is refused.
    return ec == std::errc{} && end == s.data() + s.size();
  };
  if (!parse(text.substr(0, x), pw) || !parse(text.substr(x + 1), ph)) return false;
  constexpr int kMin = 64, kMax = 16384;
  if (pw < kMin || ph < kMin || pw > kMax || ph > kMax) return false;
  w = pw;
  h = ph;
  return true;
}

}  // namespace ks::render
