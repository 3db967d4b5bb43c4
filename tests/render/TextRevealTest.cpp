// A text typed out a character at a time keeps every glyph where it first appeared: the whole
// text is wrapped once and only its start drawn.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "render/TextReveal.h"

namespace ks::render {
namespace {

// A proportional stand-in for a font: narrow, wide and ordinary letters.
float advance(char c) {
  if (c == 'i' || c == 'l' || c == '.' || c == ',' || c == ' ') return 5;
  if (c == 'm' || c == 'w' || c == 'M' || c == 'W') return 15;
  return 10;
}
float measure(const std::string& s) {
  float w = 0;
  for (char c : s) w += advance(c);
  return w;
}

struct Glyph {
  float x, y;
  bool operator==(const Glyph&) const = default;
};

// Where each shown byte is drawn: its piece's place plus the width of the piece before it.
std::vector<Glyph> glyphs(const RevealedText& r) {
  std::vector<Glyph> out;
  for (const TextPiece& p : r.pieces)
    for (size_t k = 0; k < p.text.size(); ++k)
      if (p.text[k] != ' ') out.push_back({p.x + measure(p.text.substr(0, k)), p.y});
  return out;
}

const std::string kStory =
    "Kerbside is a little town with big parking problems. Delivery vans block the lanes, "
    "the car parks are packed to the last bay, and the mayor has one last hope.\nWill you "
    "take the keys? Averyveryveryverylongwordthatcannotfitononeline ends it.";

TEST(TextReveal, GlyphsAlreadyShownNeverMoveAsMoreAppearWhateverTheAlignment) {
  for (HAlign align : {HAlign::Left, HAlign::Centre, HAlign::Right}) {
    const RevealedText whole = revealText(kStory, kStory.size(), 300, 30, align, measure);
    const std::vector<Glyph> final = glyphs(whole);
    ASSERT_GT(whole.height, 3 * 30.0f) << "the sample wraps onto several lines";
    for (size_t shown = 1; shown <= kStory.size(); ++shown) {
      const RevealedText part = revealText(kStory, shown, 300, 30, align, measure);
      // The block the text is placed by is the whole text's from the first character.
      EXPECT_EQ(part.width, whole.width);
      EXPECT_EQ(part.height, whole.height);
      const std::vector<Glyph> now = glyphs(part);
      ASSERT_LE(now.size(), final.size());
      for (size_t g = 0; g < now.size(); ++g)
        ASSERT_EQ(now[g], final[g]) << "glyph " << g << " moved with " << shown << " bytes shown"
                                    << " (align " << int(align) << ")";
    }
  }
}

TEST(TextReveal, WrapsBetweenWordsWithinTheWidthBreaksOnlyAnOverlongWordAndKeepsNewlines) {
  const std::vector<TextLine> lines = wrapLines(kStory, 300, measure);
  std::string rebuilt;
  for (const TextLine& l : lines) {
    std::string s = kStory.substr(l.begin, l.end - l.begin);
    EXPECT_LE(l.width, 300) << "'" << s << "'";
    EXPECT_EQ(l.width, measure(s));
    EXPECT_FALSE(s.empty());
    EXPECT_NE(s.front(), ' ') << "'" << s << "'";
    EXPECT_NE(s.back(), ' ') << "'" << s << "'";
    rebuilt += s;
  }
  // Greedy: no line could have taken the next line's first word.
  for (size_t n = 0; n + 1 < lines.size(); ++n) {
    size_t next = lines[n + 1].begin, wordEnd = kStory.find(' ', next);
    if (kStory.find('\n', lines[n].end) == lines[n].end) continue;  // a paragraph ends there
    if (lines[n + 1].end < wordEnd) continue;  // the next line is a cut overlong word
    std::string longer = kStory.substr(lines[n].begin, wordEnd - lines[n].begin);
    EXPECT_GT(measure(longer), 300) << "line " << n << " could hold more";
  }
  // The paragraph break is a line break, and nothing but spaces and that break was dropped.
  bool breakAtNewline = false;
  for (const TextLine& l : lines) breakAtNewline |= l.begin > 0 && kStory[l.begin - 1] == '\n';
  EXPECT_TRUE(breakAtNewline);
  auto letters = [](const std::string& s) {
    std::string out;
    for (char c : s)
      if (c != ' ' && c != '\n') out += c;
    return out;
  };
  EXPECT_EQ(letters(rebuilt), letters(kStory));
}

TEST(TextReveal, NothingShownIsNothingDrawnAndNoWidthWrapsOnlyAtNewlines) {
  EXPECT_TRUE(revealText(kStory, 0, 300, 30, HAlign::Left, measure).pieces.empty());
  const RevealedText unwrapped = revealText("one two\nthree", 13, 0, 30, HAlign::Left, measure);
  ASSERT_EQ(unwrapped.pieces.size(), 2u);
  EXPECT_EQ(unwrapped.pieces[0].text, "one two");
  EXPECT_EQ(unwrapped.pieces[1].text, "three");
  EXPECT_EQ(unwrapped.pieces[1].y, 30);
}

}  // namespace
}  // namespace ks::render
