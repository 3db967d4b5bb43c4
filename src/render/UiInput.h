#pragma once
// The pointer on the UI: a press that begins on a live, pressable button holds it while the
// pointer stays over it, and presses it when released over it. Topmost hits win; panels
// above a button shield it.
#include <vector>

#include "engine/Ref.h"
#include "render/InputState.h"
#include "render/UiLayout.h"

namespace ks::render {

class UiInput {
 public:
  /// The live, pressable button under (x, y), or nullptr; `hits` as laid out, topmost last.
  static Button* hitTest(const std::vector<UiHit>& hits, float x, float y);

  /// Applies this frame's pointer to the buttons of the frame last drawn. Returns the button
  /// pressed (its bindings have run), or nullptr.
  Button* update(const PointerState& pointer, const std::vector<UiHit>& hits);
  /// The button the pointer holds down, if any.
  Button* holding() const { return pressedOn_.get(); }

 private:
  void letGo();
  Ref<Button> pressedOn_;
};

}  // namespace ks::render
