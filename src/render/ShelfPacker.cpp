/*
 * Places rectangles left to right on horizontal shelves; reset() forgets them all but keeps the
 * area and padding, so earlier positions may be handed out again.
 */
#include "render/ShelfPacker.h"

namespace ks::render {

ShelfPacker::ShelfPacker(int width, int height, int padding)
    : width_(width), height_(height), padding_(padding) {}

void ShelfPacker::reset() {
  shelves_.clear();
  nextY_ = 0;
}

bool ShelfPacker::insert(int w, int h, int& x, int& y) {
  if (w <= 0 || h <= 0) return false;
  const int pw = w + padding_, ph = h + padding_;
  if (pw > width_ || ph > height_) return false;
  // The lowest shelf that fits wastes the least height.
  Shelf* best = nullptr;
  for (Shelf& s : shelves_) {
    if (s.height >= ph && s.used + pw <= width_ && (!best || s.height < best->height)) best = &s;
  }
  // A new shelf is exactly as tall as its first rectangle plus padding and never grows, so taller
  // ones later need another.
  if (!best) {
    if (nextY_ + ph > height_) return false;
    shelves_.push_back({nextY_, ph, 0});
    nextY_ += ph;
    best = &shelves_.back();
  }
  x = best->used;
  y = best->y;
  best->used += pw;
  return true;
}

}  // namespace ks::render
