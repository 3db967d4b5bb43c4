/*
 * Strict converters that the field codecs share: text to numbers, JSON to floats, and JSON to a
 * colour. A text parses only if it is used up to its last character, and a JSON number is taken
 * only if a float can hold it. Readers return false on bad input, and the colour reader also puts
 * what it wanted and what it found into its error text.
 */
#include "engine/FieldCodec.h"

#include <charconv>
#include <cmath>
#include <cstdlib>

namespace ks {

// "12a" gives false because parsing stops at the 'a', yet `out` already holds 12 by then, so use
// `out` only after true. A leading space or '+' is refused.
bool parseIntText(const std::string& s, int& out) {
  auto r = std::from_chars(s.data(), s.data() + s.size(), out);
  return r.ec == std::errc() && r.ptr == s.data() + s.size();
}

bool parseFloatText(const std::string& s, float& out) {
  if (s.empty()) return false;
  char* end = nullptr;
  const float v = std::strtof(s.c_str(), &end);
  // Comparing with size() also refuses a NUL inside the text. "inf", "nan" and an overflowing
  // "1e999" fail the finite test.
  if (end != s.c_str() + s.size() || !std::isfinite(v)) return false;
  out = v;
  return true;
}

std::string formatFloat(double v) {
  char b[32];
  std::snprintf(b, sizeof b, "%g", v);
  return b;
}

std::string showJsonKind(const Json& j) {
  switch (j.type()) {
    case Json::value_t::null:
      return "null";
    case Json::value_t::boolean:
      return "a flag";
    case Json::value_t::number_integer:
    case Json::value_t::number_unsigned:
      return "an integer";
    case Json::value_t::number_float:
      return "a number";
    case Json::value_t::string:
      return "a text";
    case Json::value_t::array:
      return "an array";
    case Json::value_t::object:
      return "an object";
    default:
      return "something else";
  }
}

bool readNumbers(const Json& j, float* v, size_t n) {
  if (!j.is_array() || j.size() != n) return false;
  for (size_t i = 0; i < n; ++i) {
    if (!j[i].is_number()) return false;
    const double d = j[i].get<double>();
    // Tested as a double before narrowing; the negated form makes NaN fail too.
    if (!(std::fabs(d) <= std::numeric_limits<float>::max())) return false;
    v[i] = float(d);
  }
  return true;
}

static int hexDigit(char c) {
  if (c >= '0' && c <= '9') return c - '0';
  if (c >= 'a' && c <= 'f') return c - 'a' + 10;
  if (c >= 'A' && c <= 'F') return c - 'A' + 10;
  return -1;
}

bool FieldCodec<Color>::read(Color& out, const Json& j, LoadContext&, const std::string&,
                             std::string& err) {
  float v[4] = {1, 1, 1, 1};
  // A wrong length fails before `v` is touched, so three entries leave the alpha at 1.
  if (readNumbers(j, v, 3) || readNumbers(j, v, 4)) {
    out = {v[0], v[1], v[2], v[3]};
    return true;
  }
  if (j.is_string()) {
    std::string s = j.get<std::string>();
    if ((s.size() == 7 || s.size() == 9) && s[0] == '#') {
      float c[4] = {1, 1, 1, 1};
      bool ok = true;
      // `i` counts digits after the '#', two per channel: "#ff8000" gives 255/255 = 1, 128/255 =
      // about 0.502 and 0, and the alpha stays 1.
      for (size_t i = 0; i + 1 < s.size(); i += 2) {
        int hi = hexDigit(s[i + 1]), lo = hexDigit(s[i + 2]);
        if (hi < 0 || lo < 0) {
          ok = false;
          break;
        }
        c[i / 2] = float(hi * 16 + lo) / 255.0f;
      }
      if (ok) {
        out = {c[0], c[1], c[2], c[3]};
        return true;
      }
    }
  }
  err = "expected [r, g, b(, a)] or \"#rrggbb(aa)\", found " + showJsonKind(j);
  return false;
}

}  // namespace ks
