#include "render/TextReveal.h"

#include <algorithm>

namespace ks::render {
namespace {

// Bytes in the UTF-8 character starting at text[i].
size_t charBytes(const std::string& text, size_t i) {
  size_t n = 1;
  while (i + n < text.size() && (static_cast<unsigned char>(text[i + n]) & 0xC0) == 0x80) ++n;
  return n;
}

// Lines of one paragraph (no '\n'), bytes [begin, end) of text.
void wrapParagraph(const std::string& text, size_t begin, size_t end, float wrapWidth,
                   const MeasureText& measure, std::vector<TextLine>& out) {
  auto width = [&](size_t a, size_t b) { return measure(text.substr(a, b - a)); };
  size_t lineStart = begin;
  size_t i = begin;
  while (true) {
    // The next word: [i, wordEnd), then its following spaces.
    size_t wordEnd = i;
    while (wordEnd < end && text[wordEnd] != ' ') wordEnd += charBytes(text, wordEnd);
    if (wrapWidth > 0 && lineStart < i && width(lineStart, wordEnd) > wrapWidth) {
      // The word goes to the next line; the spaces before it end this one.
      size_t lineEnd = i;
      while (lineEnd > lineStart && text[lineEnd - 1] == ' ') --lineEnd;
      out.push_back({lineStart, lineEnd, width(lineStart, lineEnd)});
      lineStart = i;
    }
    if (wrapWidth > 0 && lineStart == i && width(i, wordEnd) > wrapWidth) {
      // A word wider than a line on its own: as many characters as fit (at least one).
      size_t cut = i + charBytes(text, i);
      while (cut < wordEnd && width(i, cut + charBytes(text, cut)) <= wrapWidth)
        cut += charBytes(text, cut);
      if (cut < wordEnd) {
        out.push_back({i, cut, width(i, cut)});
        lineStart = i = cut;
        continue;
      }
    }
    i = wordEnd;
    while (i < end && text[i] == ' ') ++i;
    if (i >= end) break;
  }
  out.push_back({lineStart, end, width(lineStart, end)});
}

}  // namespace

std::vector<TextLine> wrapLines(const std::string& text, float wrapWidth,
                                const MeasureText& measure) {
  std::vector<TextLine> out;
  size_t start = 0;
  while (true) {
    size_t nl = text.find('\n', start);
    size_t end = nl == std::string::npos ? text.size() : nl;
    wrapParagraph(text, start, end, wrapWidth, measure, out);
    if (nl == std::string::npos) break;
    start = nl + 1;
  }
  return out;
}

RevealedText revealText(const std::string& whole, size_t shown, float wrapWidth, float lineHeight,
                        HAlign align, const MeasureText& measure) {
  RevealedText r;
  const std::vector<TextLine> lines = wrapLines(whole, wrapWidth, measure);
  for (const TextLine& l : lines) r.width = std::max(r.width, l.width);
  r.height = lineHeight * static_cast<float>(lines.size());
  shown = std::min(shown, whole.size());
  for (size_t n = 0; n < lines.size(); ++n) {
    const TextLine& l = lines[n];
    if (l.begin >= shown) break;
    size_t end = std::min(l.end, shown);
    if (end <= l.begin) continue;
    float x = 0;
    if (align == HAlign::Centre)
      x = (r.width - l.width) * 0.5f;
    else if (align == HAlign::Right)
      x = r.width - l.width;
    r.pieces.push_back({whole.substr(l.begin, end - l.begin), x, lineHeight * float(n)});
  }
  return r;
}

}  // namespace ks::render
