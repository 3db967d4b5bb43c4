#pragma once
// A text shown a part at a time (a typewriter) without any glyph moving: the whole text is
// wrapped once, as it will stand when complete, and only its first bytes are drawn, each line's
// shown part at the place that line has in the whole. Pure layout; the measure is the font's.
#include <cstddef>
#include <functional>
#include <string>
#include <vector>

#include "render/DrawList.h"

namespace ks::render {

/// The width in pixels of one line of text, as the font draws it.
using MeasureText = std::function<float(const std::string&)>;

/// One line of the whole text, as bytes [begin, end) of it (the space a line breaks at is in
/// neither line), `width` its measured width.
struct TextLine {
  size_t begin = 0, end = 0;
  float width = 0;
};

/// Breaks `text` into lines no wider than `wrapWidth` (0: only at '\n'), greedily between
/// words; a word wider than the width on its own is broken between characters.
std::vector<TextLine> wrapLines(const std::string& text, float wrapWidth,
                                const MeasureText& measure);

/// A part of one line to draw, at (x, y) from the top left of the whole text's block.
struct TextPiece {
  std::string text;
  float x = 0, y = 0;
};

struct RevealedText {
  std::vector<TextPiece> pieces;
  float width = 0, height = 0;  ///< the whole text's block, whatever is shown
};

/// The first `shown` bytes of `whole`, laid out as the whole text is: lines `lineHeight`
/// apart, each placed in the block by `align` by its own full width.
RevealedText revealText(const std::string& whole, size_t shown, float wrapWidth, float lineHeight,
                        HAlign align, const MeasureText& measure);

}  // namespace ks::render
