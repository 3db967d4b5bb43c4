#pragma once
#include "game/cosmetics/TextureScroller.h"

namespace ks {

/// Scrolls its object's texture along the second (vertical) texture axis with game time.
class MovingTextures : public TextureScroller<MovingTextures> {
 public:
  static Vec2 offsetAt(float s) { return {0, s}; }
};

/// Scrolls its object's texture along the first texture axis, the negative way.
class MovingTextures_2 : public TextureScroller<MovingTextures_2> {
 public:
  static Vec2 offsetAt(float s) { return {-s, 0}; }
};

}  // namespace ks
