#pragma once
// What MovingTextures and MovingTextures_2 share: every frame the main texture of the object's
// own renderer is offset along one texture axis by game time x `speed` (it stands still while
// the time scale is 0). Each object scrolls its own renderer only.
#include "engine/ClassBuilder.h"
#include "engine/Entity.h"
#include "engine/Runtime.h"
#include "engine/Script.h"
#include "engine/components/World.h"

namespace ks {

template <class Derived>
class TextureScroller : public Script {
 public:
  float speed = 0;  ///< texture units per second of game time

  void onFrame() override {
    auto* r = entity().template get<MeshRenderer>();
    if (!r) return;
    float t = float(runtime().clock().time);
    r->textureOffset = Derived::offsetAt(t * speed);
  }

  static void describe(ClassBuilder<Derived>& c) {
    c.field("speed", static_cast<float Derived::*>(&TextureScroller::speed));
  }
};

}  // namespace ks
