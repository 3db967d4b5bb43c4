#pragma once
// Packs rectangles into a fixed area in rows ("shelves"); nothing is freed until reset().
#include <vector>

namespace ks::render {

class ShelfPacker {
 public:
  ShelfPacker(int width, int height, int padding = 1);
  /// Finds room for w x h; false when the area is full (or the rectangle can never fit).
  bool insert(int w, int h, int& x, int& y);
  void reset();
  int width() const { return width_; }
  int height() const { return height_; }

 private:
  struct Shelf {
    int y, height, used;
  };
  int width_, height_, padding_;
  int nextY_ = 0;
  std::vector<Shelf> shelves_;
};

}  // namespace ks::render
