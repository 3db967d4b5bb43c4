#pragma once
// Lays out the live canvases of a running scene into UI items in window pixels, with the
// rectangles the pointer can hit. A canvas is scaled by min(w / refW, h / refH): everything
// laid out for the reference resolution stays on screen, and the canvas grows in the other
// direction so corner anchors still reach the window's corners.
#include <string>
#include <unordered_map>
#include <unordered_set>
#include <vector>

#include "engine/Ref.h"
#include "render/DrawList.h"

namespace ks {
class Button;
class Entity;
class Runtime;
}  // namespace ks

namespace ks::render {

/// Something the pointer can hit, topmost last. `button` is the button it presses (its own,
/// or the one an image or child belongs to); none for panels that only block what is below.
struct UiHit {
  Rect rect;
  Ref<Button> button;
};

struct UiFrame {
  std::vector<UiItem> items;
  std::vector<UiHit> hits;
  std::unordered_map<const Entity*, Rect> rects;  ///< window rect of every laid-out object
  void clear() {
    items.clear();
    hits.clear();
    rects.clear();
  }
};

/// Uniform scale of a canvas with reference size `ref` in a w x h window.
float canvasScale(Vec2 ref, int w, int h);

class UiLayout {
 public:
  /// How much darker a held button's image is drawn.
  static constexpr float kHeldShade = 0.7f;

  void build(Runtime& rt, int w, int h, UiFrame& out);
  /// The player's text size: every text is drawn this much larger (1 as authored), and
  /// shrinks back towards its authored size where it would not fit its rect.
  void setTextScale(float k) { textScale_ = k > 0 ? k : 1; }
  /// The player's reduced motion: animators neither pulse, bob, spin nor slide (fades stay).
  void setReducedMotion(bool on) { reducedMotion_ = on; }

 private:
  /// Pixel-space effect of animators above: p -> p * scale + shift, then alpha and turn.
  struct Effects {
    float scale = 1;
    Vec2 shift{0, 0};
    float alpha = 1;
    float spin = 0;  ///< degrees clockwise
    Vec2 apply(Vec2 p) const { return {p.x * scale + shift.x, p.y * scale + shift.y}; }
  };
  void visit(Entity& e, const Rect& parent, Effects fx, Button* owner, UiFrame& out);
  void warnOnce(Runtime& rt, const std::string& what);

  float s_ = 1;  ///< canvas units to window pixels
  float textScale_ = 1;
  bool reducedMotion_ = false;
  double now_ = 0;
  Runtime* rt_ = nullptr;
  std::unordered_set<std::string> warned_;
};

}  // namespace ks::render
