// The quick reader of scene files must build exactly what the JSON library's parser builds from
// the same text, kind of value for kind of value, and must take no text the library refuses
// (it hands those back, and the library's message names the fault).
#include <gtest/gtest.h>

#include <cstring>
#include <filesystem>
#include <fstream>
#include <optional>
#include <random>
#include <sstream>
#include <string>
#include <vector>

#include "engine/JsonText.h"

namespace ks::test {

namespace {

/// Equal as built: the same kinds all the way down (an unsigned 1, a signed 1 and a 1.0
/// differ), doubles bit for bit, members in the same order.
bool sameBuild(const Json& a, const Json& b) {
  if (a.type() != b.type()) return false;
  switch (a.type()) {
    case Json::value_t::object: {
      if (a.size() != b.size()) return false;
      for (auto i = a.begin(), j = b.begin(); i != a.end(); ++i, ++j)
        if (i.key() != j.key() || !sameBuild(*i, *j)) return false;
      return true;
    }
    case Json::value_t::array: {
      if (a.size() != b.size()) return false;
      for (size_t i = 0; i < a.size(); ++i)
        if (!sameBuild(a[i], b[i])) return false;
      return true;
    }
    case Json::value_t::number_float: {
      const double x = a.get<double>(), y = b.get<double>();
      return std::memcmp(&x, &y, sizeof x) == 0;
    }
    default:
      return a == b;
  }
}

/// What the library makes of `text`, or nullopt when it refuses it.
std::optional<Json> library(const std::string& text) {
  try {
    return Json::parse(text);
  } catch (const Json::exception&) {  // a parse error, or a number out of range
    return std::nullopt;
  }
}

/// Read quickly or refused; when read, it must be what the library builds.
bool readsAsTheLibrary(const std::string& text, bool* dollar = nullptr) {
  Json quick;
  bool d = false;
  if (!readJsonText(text, 256, quick, d)) return false;
  std::optional<Json> lib = library(text);
  EXPECT_TRUE(lib.has_value()) << "read what the library refuses: " << text;
  if (lib) {
    EXPECT_TRUE(sameBuild(quick, *lib))
        << text << "\n  quick:   " << quick.dump() << "\n  library: " << lib->dump();
  }
  if (dollar) *dollar = d;
  return true;
}

std::string readFile(const std::filesystem::path& p) {
  std::ifstream in(p, std::ios::binary);
  std::stringstream s;
  s << in.rdbuf();
  return s.str();
}

}  // namespace

TEST(JsonText, BuildsWhatTheLibraryBuilds) {
  const char* texts[] = {
      // numbers: the library's kinds at each edge
      "0", "-0", "7", "-7", "1.5", "-0.0", "0.1", "1e5", "1E+5", "2.5e-3", "-1e-7", "1e308",
      "2.2250738585072014e-308", "123456789.123456789", "18446744073709551615",
      "18446744073709551616", "99999999999999999999", "123456789012345678901234567890",
      "9223372036854775807", "-9223372036854775808", "-9223372036854775809",
      "-18446744073709551615", "[0.30000000000000004, 1.7976931348623157e308, 5e-324]",
      // strings: escapes, pairs of surrogates, characters beyond ASCII as they stand
      R"("")", R"("plain")", R"("a\"b\\c\/d\b\f\n\r\t")", R"("\u0041\u00e9\u20ac\u0000")",
      R"("\ud83d\ude00 and \uD834\uDD1E")", "\"\xc3\xa9\xe2\x82\xac\xf0\x9f\x98\x80\xe2\x98\x85\"",
      "\"\xed\x9f\xbf\xee\x80\x80\xf4\x8f\xbf\xbf\x7f\"",
      // objects and arrays: empty, nested, out of order, a name met twice, spaces of all kinds
      "{}", "[]", "[[]]", R"({"a": {}, "b": []})", R"({"z": 1, "a": 2, "m": [3, {"k": null}]})",
      R"({"a": 1, "a": [2], "b": 3, "a": {"c": 4}})",
      " \t\r\n{ \"a\" : [ 1 , true , false , null ] } \n", R"({"": 0, "\u0061": 1})",
      R"([1, "two", 3.0, [4, [5, [6]]], {"seven": 7}])",
      R"({"objects": [{"name": "A", "components": [{"type": "Text", "text": "hi"}]}]})"};
  for (const char* t : texts) EXPECT_TRUE(readsAsTheLibrary(t)) << "not read: " << t;
}

TEST(JsonText, RefusesWhatTheLibraryRefuses) {
  const std::string texts[] = {"",
                               " ",
                               "01",
                               "-01",
                               "1.",
                               ".5",
                               "-",
                               "+1",
                               "1e",
                               "1e+",
                               "1.e5",
                               "0x10",
                               "1e400",
                               "-1e400",
                               "NaN",
                               "Infinity",
                               "tru",
                               "nul",
                               "truex",
                               "[1,]",
                               "[,1]",
                               "[1 2]",
                               "[1",
                               "]",
                               R"({"a":1,})",
                               R"({"a" 1})",
                               R"({"a":})",
                               "{1: 2}",
                               "{'a': 1}",
                               "{\"a\": 1",
                               "{} {}",
                               "[] x",
                               "// c\n{}",
                               R"("\x")",
                               R"("\u12")",
                               R"("\u12G4")",
                               R"("\ud800")",
                               R"("\udc00")",
                               R"("\ud800\u0041")",
                               R"("\ud800x")",
                               R"("unclosed)",
                               "\"a\tb\"",
                               "\"a\nb\"",
                               std::string("\"a\0b\"", 5),
                               "\"\xc0\x80\"",
                               "\"\xc1\xbf\"",
                               "\"\xed\xa0\x80\"",
                               "\"\xf4\x90\x80\x80\"",
                               "\"\xf5\x80\x80\x80\"",
                               "\"\x80\"",
                               "\"\xe2\x82\"",
                               "\"\xe2\x82",
                               "\"\xf0\x9f\x98\"",
                               "\"\xe0\x9f\xbf\"",
                               "\"\xf0\x8f\xbf\xbf\""};
  for (const std::string& t : texts) {
    Json out;
    bool dollar = false;
    EXPECT_FALSE(readJsonText(t, 256, out, dollar)) << "read: " << t;
    EXPECT_FALSE(library(t).has_value()) << "the library reads: " << t;
  }
}

// What the quick reader leaves to the library, though the library reads it: nesting past the
// reader's limit, a byte-order mark, a NUL taken as the end of the text, a number too small
// for a double. The library's result is then the one used: nothing differs but the time.
TEST(JsonText, LeavesTheRareFormsToTheLibrary) {
  Json out;
  bool dollar = false;
  const std::string deep = std::string(256, '[') + std::string(256, ']');
  EXPECT_TRUE(readJsonText(deep, 256, out, dollar));
  EXPECT_FALSE(readJsonText("[" + deep + "]", 256, out, dollar));
  EXPECT_FALSE(readJsonText(R"({"a": {"b": [1]}})", 2, out, dollar));
  EXPECT_TRUE(readJsonText(R"({"a": {"b": 1}})", 2, out, dollar));
  const std::string rare[] = {"\xef\xbb\xbf{}", std::string("{}\0 anything", 13), "1e-400"};
  for (const std::string& t : rare) {
    EXPECT_FALSE(readJsonText(t, 256, out, dollar)) << t;
    EXPECT_TRUE(library(t).has_value()) << t;
  }
}

TEST(JsonText, TellsOfNamesStartingWithADollarOrAnEscape) {
  const std::pair<const char*, bool> cases[] = {
      {R"({"$file": 1})", true},      {R"({"a": {"b": [{"$x": 0}]}})", true},
      {R"({"\u0024x": 1})", true},    {R"({"\"q": 1})", true},
      {R"({"a$": 1})", false},        {R"({"a": "$value"})", false},
      {R"(["$in an array"])", false}, {R"({"a": ["$x", {"b": "$y"}]})", false},
  };
  for (auto& [text, expected] : cases) {
    bool dollar = !expected;
    EXPECT_TRUE(readsAsTheLibrary(text, &dollar)) << text;
    EXPECT_EQ(dollar, expected) << text;
  }
}

// Every file of the game is read the quick way, and as the library reads it.
TEST(JsonText, ReadsEveryGameFileAsTheLibraryDoes) {
  int files = 0;
  for (auto& e : std::filesystem::recursive_directory_iterator(KERBSIDE_ASSET_DIR))
    if (e.path().extension() == ".json") {
      EXPECT_TRUE(readsAsTheLibrary(readFile(e.path()))) << e.path();
      ++files;
    }
  EXPECT_GE(files, 50);
}

// Texts damaged at random (bytes changed, put in, taken out, cut short): whatever the quick
// reader takes, the library takes and builds alike.
TEST(JsonText, DamagedTextIsReadAsTheLibraryReadsItOrRefused) {
  const std::string base =
      R"({"name": "Car \u00e9\u2605", "position": [1.5, -0, 2e3], "n": 18446744073709551615,)"
      R"( "m": -9223372036854775808, "children": [{"name": "A", "tag": "x\ty\"z"}, [], {}],)"
      " \"s\": \"\xe2\x98\x85\xf0\x9f\x98\x80\", \"t\": true, \"f\": false, \"z\": null}";
  const char pieces[] = "{}[],:\"\\0123456789.eE+-tfnu \t\n\x80\xbf\xc3\xe2\xf0\xed";
  std::mt19937 rng(20261224);
  int read = 0, refused = 0;
  for (int i = 0; i < 20000; ++i) {
    std::string t = base;
    const int edits = 1 + int(rng() % 3);
    for (int k = 0; k < edits; ++k) {
      const size_t at = rng() % (t.size() + 1);
      const char c = pieces[rng() % (sizeof pieces - 1)];
      switch (rng() % 4) {
        case 0:
          if (at < t.size()) t[at] = c;
          break;
        case 1:
          t.insert(at, 1, c);
          break;
        case 2:
          if (at < t.size()) t.erase(at, 1);
          break;
        default:
          t.resize(at);
      }
    }
    (readsAsTheLibrary(t) ? read : refused)++;
  }
  // Both ways are taken often enough to mean something.
  EXPECT_GT(read, 1000);
  EXPECT_GT(refused, 1000);
}

// Letting go of a tree leaves an empty container of the same kind, whatever lies under it, and
// deeper than the limit the library's own way takes over (the sanitizer tree checks that
// nothing is lost or freed twice).
TEST(JsonText, DroppedTreesAreEmptiedDownToAnyDepth) {
  std::string deep;
  for (int i = 0; i < 2000; ++i) deep += R"({"a": [1, "a text longer than a short one", )";
  deep += "null";
  for (int i = 0; i < 2000; ++i) deep += "]}";
  for (const int limit : {1, 8, 256}) {
    Json j = Json::parse(deep);
    dropJson(j, limit);
    EXPECT_TRUE(j.is_object() && j.empty()) << limit;
  }
  Json items = Json::parse(R"([{"a": {"b": [[], {}]}}, "x", 2, [3, [4]]])");
  dropJson(items, 256);
  EXPECT_TRUE(items.is_array() && items.empty());
  Json scalar = "kept";
  dropJson(scalar, 256);
  EXPECT_EQ(scalar, "kept");
}

}  // namespace ks::test
