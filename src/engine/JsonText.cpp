#include "engine/JsonText.h"

#include <array>
#include <charconv>
#include <cmath>
#include <cstdint>
#include <iterator>
#include <tuple>
#include <utility>
#include <vector>

#include "engine/Utf8.h"

namespace ks {

namespace {

/// Bytes that end the plain run of a string: its closing quote, an escape, a control character
/// and every byte of a character beyond ASCII (checked one by one after the run).
constexpr std::array<bool, 256> kStringStops = [] {
  std::array<bool, 256> t{};
  for (int c = 0; c < 0x20; ++c) t[size_t(c)] = true;
  t['"'] = t['\\'] = true;
  for (int c = 0x80; c < 0x100; ++c) t[size_t(c)] = true;
  return t;
}();

bool digit(char c) { return c >= '0' && c <= '9'; }

bool within(char c, unsigned lo, unsigned hi) {
  const unsigned u = static_cast<unsigned char>(c);
  return u >= lo && u <= hi;
}

/// The length of the well-formed UTF-8 character at `p` (the forms the library accepts:
/// no overlong forms, no surrogates, nothing past U+10FFFF), or 0. Reads no byte past the
/// first one that is wrong, so the text's closing NUL stops it.
int utf8Length(const char* p) {
  const unsigned c = static_cast<unsigned char>(p[0]);
  if (c >= 0xC2 && c <= 0xDF) return within(p[1], 0x80, 0xBF) ? 2 : 0;
  if (c == 0xE0) return within(p[1], 0xA0, 0xBF) && within(p[2], 0x80, 0xBF) ? 3 : 0;
  if ((c >= 0xE1 && c <= 0xEC) || c == 0xEE || c == 0xEF)
    return within(p[1], 0x80, 0xBF) && within(p[2], 0x80, 0xBF) ? 3 : 0;
  if (c == 0xED) return within(p[1], 0x80, 0x9F) && within(p[2], 0x80, 0xBF) ? 3 : 0;
  if (c == 0xF0)
    return within(p[1], 0x90, 0xBF) && within(p[2], 0x80, 0xBF) && within(p[3], 0x80, 0xBF) ? 4 : 0;
  if (c >= 0xF1 && c <= 0xF3)
    return within(p[1], 0x80, 0xBF) && within(p[2], 0x80, 0xBF) && within(p[3], 0x80, 0xBF) ? 4 : 0;
  if (c == 0xF4)
    return within(p[1], 0x80, 0x8F) && within(p[2], 0x80, 0xBF) && within(p[3], 0x80, 0xBF) ? 4 : 0;
  return 0;
}

int hexValue(char c) {
  if (c >= '0' && c <= '9') return c - '0';
  if (c >= 'a' && c <= 'f') return c - 'a' + 10;
  if (c >= 'A' && c <= 'F') return c - 'A' + 10;
  return -1;
}

/// One pass over the text, building as it goes. The text's closing NUL (a std::string always
/// has one) ends every scan: it is no character JSON allows outside or inside a string, so
/// each scan stops on it, and a NUL before the end is refused the same way.
class Reader {
 public:
  Reader(const std::string& text, int maxDepth)
      : p_(text.c_str()), end_(text.c_str() + text.size()), maxDepth_(maxDepth) {}

  bool document(Json& out) {
    space();
    if (!value(out, 0)) return false;
    space();
    return p_ == end_;
  }

  bool dollarName = false;

 private:
  void space() {
    while (*p_ == ' ' || *p_ == '\n' || *p_ == '\r' || *p_ == '\t') ++p_;
  }

  bool value(Json& out, int depth) {
    switch (*p_) {
      case '{':
        return object(out, depth + 1);
      case '[':
        return array(out, depth + 1);
      case '"': {
        const char* s = nullptr;
        size_t n = 0;
        if (!string(s, n)) return false;
        out = Json::string_t(s, n);
        return true;
      }
      case 't':
        return word("true", 4) && (out = true, true);
      case 'f':
        return word("false", 5) && (out = false, true);
      case 'n':
        return word("null", 4) && (out = nullptr, true);
      default:
        return number(out);
    }
  }

  bool word(const char* w, int n) {
    for (int i = 0; i < n; ++i)
      if (p_[i] != w[i]) return false;
    p_ += n;
    return true;
  }

  bool object(Json& out, int depth) {
    if (depth > maxDepth_) return false;
    ++p_;
    out = Json::value_t::object;
    Json::object_t& members = *out.get_ptr<Json::object_t*>();
    space();
    if (*p_ == '}') {
      ++p_;
      return true;
    }
    for (;;) {
      if (*p_ != '"') return false;
      if (p_[1] == '$' || p_[1] == '\\') dollarName = true;
      const char* s = nullptr;
      size_t n = 0;
      if (!string(s, n)) return false;
      space();
      if (*p_ != ':') return false;
      ++p_;
      space();
      // Names mostly come in order, and the hint then finds the place at once. A name met
      // again keeps its place and takes the new value, as the library does.
      auto it = members.emplace_hint(members.end(), std::piecewise_construct,
                                     std::forward_as_tuple(s, n), std::forward_as_tuple());
      if (!value(it->second, depth)) return false;
      space();
      if (*p_ == ',') {
        ++p_;
        space();
        continue;
      }
      if (*p_ != '}') return false;
      ++p_;
      return true;
    }
  }

  bool array(Json& out, int depth) {
    if (depth > maxDepth_) return false;
    ++p_;
    space();
    if (*p_ == ']') {
      ++p_;
      out = Json::value_t::array;
      return true;
    }
    // The items wait on one shared stack (arrays inside finish first), so each array is
    // made once at its final size.
    const size_t base = items_.size();
    for (;;) {
      Json item;
      if (!value(item, depth)) return false;
      items_.push_back(std::move(item));
      space();
      if (*p_ == ',') {
        ++p_;
        space();
        continue;
      }
      if (*p_ != ']') return false;
      ++p_;
      break;
    }
    Json::array_t made(std::make_move_iterator(items_.begin() + std::ptrdiff_t(base)),
                       std::make_move_iterator(items_.end()));
    items_.erase(items_.begin() + std::ptrdiff_t(base), items_.end());
    out = std::move(made);
    return true;
  }

  /// A string at its opening quote: `s` and `n` are its characters, valid until the next
  /// string is read.
  bool string(const char*& s, size_t& n) {
    const char* begin = ++p_;
    const char* q = begin;
    while (!kStringStops[static_cast<unsigned char>(*q)]) ++q;
    if (*q == '"') {
      s = begin;
      n = size_t(q - begin);
      p_ = q + 1;
      return true;
    }
    scratch_.assign(begin, q);
    p_ = q;
    for (;;) {
      const unsigned char c = static_cast<unsigned char>(*p_);
      if (c == '"') {
        ++p_;
        s = scratch_.data();
        n = scratch_.size();
        return true;
      }
      if (c < 0x20) return false;  // a control character, or the end of the text
      if (c == '\\') {
        if (!escape()) return false;
      } else if (c < 0x80) {
        scratch_ += char(c);
        ++p_;
      } else {
        const int len = utf8Length(p_);
        if (!len) return false;
        scratch_.append(p_, size_t(len));
        p_ += len;
      }
    }
  }

  bool escape() {
    const char c = p_[1];
    p_ += 2;
    switch (c) {
      case '"':
      case '\\':
      case '/':
        scratch_ += c;
        return true;
      case 'b':
        scratch_ += '\b';
        return true;
      case 'f':
        scratch_ += '\f';
        return true;
      case 'n':
        scratch_ += '\n';
        return true;
      case 'r':
        scratch_ += '\r';
        return true;
      case 't':
        scratch_ += '\t';
        return true;
      case 'u':
        break;
      default:
        return false;
    }
    int cp = hex4();
    if (cp < 0) return false;
    if (cp >= 0xD800 && cp <= 0xDBFF) {
      // A high surrogate takes the low one that must follow.
      if (p_[0] != '\\' || p_[1] != 'u') return false;
      p_ += 2;
      const int low = hex4();
      if (low < 0xDC00 || low > 0xDFFF) return false;
      cp = ((cp - 0xD800) << 10) + (low - 0xDC00) + 0x10000;
    } else if (cp >= 0xDC00 && cp <= 0xDFFF) {
      return false;
    }
    appendUtf8(scratch_, char32_t(cp));
    return true;
  }

  int hex4() {
    int v = 0;
    for (int i = 0; i < 4; ++i) {
      const int d = hexValue(p_[i]);
      if (d < 0) return -1;
      v = v * 16 + d;
    }
    p_ += 4;
    return v;
  }

  /// A number as the library makes it: a whole number without a sign that fits 64 bits
  /// unsigned, one with a minus that fits 64 bits signed, anything else a double.
  bool number(Json& out) {
    const char* begin = p_;
    const char* q = p_;
    const bool minus = *q == '-';
    if (minus) ++q;
    const char* digits = q;
    if (*q == '0') {
      ++q;
    } else if (*q >= '1' && *q <= '9') {
      while (digit(*q)) ++q;
    } else {
      return false;
    }
    const char* digitsEnd = q;
    bool whole = true;
    if (*q == '.') {
      ++q;
      if (!digit(*q)) return false;
      while (digit(*q)) ++q;
      whole = false;
    }
    if (*q == 'e' || *q == 'E') {
      ++q;
      if (*q == '+' || *q == '-') ++q;
      if (!digit(*q)) return false;
      while (digit(*q)) ++q;
      whole = false;
    }
    p_ = q;
    if (whole && digitsEnd - digits <= 20) {
      std::uint64_t v = 0;
      bool fits = true;
      for (const char* d = digits; d < digitsEnd && fits; ++d)
        fits = !__builtin_mul_overflow(v, 10u, &v) &&
               !__builtin_add_overflow(v, std::uint64_t(*d - '0'), &v);
      if (fits && !minus) {
        out = Json::number_unsigned_t(v);
        return true;
      }
      if (fits && v <= std::uint64_t(1) << 63) {
        out = Json::number_integer_t(std::int64_t(0 - v));
        return true;
      }
    }
    // What does not fit, and what a double cannot hold (the library refuses a number too
    // large, and makes a too small one zero), is left to the library.
    double d = 0;
    const auto [end, ec] = std::from_chars(begin, q, d);
    if (ec != std::errc() || end != q || !std::isfinite(d)) return false;
    out = d;
    return true;
  }

  const char* p_;
  const char* const end_;
  const int maxDepth_;
  std::vector<Json> items_;
  std::string scratch_;
};

}  // namespace

bool readJsonText(const std::string& text, int maxDepth, Json& out, bool& dollarName) {
  Reader reader(text, maxDepth);
  dollarName = false;
  const bool ok = reader.document(out);
  dollarName = reader.dollarName;
  return ok;
}

void dropJson(Json& j, int maxDepth) {
  if (maxDepth <= 0) {
    Json().swap(j);
    return;
  }
  if (Json::object_t* members = j.get_ptr<Json::object_t*>()) {
    for (auto& [name, v] : *members)
      if (v.is_structured()) dropJson(v, maxDepth - 1);
    members->clear();
  } else if (Json::array_t* items = j.get_ptr<Json::array_t*>()) {
    for (Json& v : *items)
      if (v.is_structured()) dropJson(v, maxDepth - 1);
    items->clear();
  }
}

}  // namespace ks
