/*
 * Follows one press across frames through pressedOn_, and looks up the button under the pointer
 * afresh in the given hits on each update. A press and release arriving in the same frame still
 * count, because the press is handled first and control then falls through to the release.
 */
#include "render/UiInput.h"

#include "engine/Entity.h"
#include "engine/components/Ui.h"

namespace ks::render {

Button* UiInput::hitTest(const std::vector<UiHit>& hits, float x, float y) {
  for (auto it = hits.rbegin(); it != hits.rend(); ++it) {
    if (!it->rect.contains(x, y)) continue;
    Button* b = it->button.get();
    // The topmost rect decides alone: if it has no usable button, the search ends instead of
    // reaching what lies below.
    return b && b->live() && b->pressable ? b : nullptr;
  }
  return nullptr;
}

void UiInput::letGo() {
  Button* b = pressedOn_.get();
  // Cleared before pointerUp() runs, so holding() is already null inside that call.
  pressedOn_.reset();
  if (b) {
    b->held = false;
    b->pointerUp();
  }
}

Button* UiInput::update(const PointerState& p, const std::vector<UiHit>& hits) {
  if (p.pressed) {
    letGo();
    if (Button* b = hitTest(hits, p.pressX, p.pressY)) {
      pressedOn_ = refTo(b);
      b->pointerDown();
    }
  }
  Button* b = pressedOn_.get();
  if (!b) {
    pressedOn_.reset();
    return nullptr;
  }
  if (!b->live() || !b->pressable) {
    letGo();
    return nullptr;
  }
  bool over = hitTest(hits, p.x, p.y) == b;
  if (p.released) {
    letGo();
    return over && b->press() ? b : nullptr;
  }
  if (!p.down) {  // the press ended without a release we saw (focus lost)
    letGo();
    return nullptr;
  }
  b->held = over;
  return nullptr;
}

}  // namespace ks::render
