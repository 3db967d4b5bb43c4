#pragma once
// What Wheels and Wheelss share: on start the time scale goes back to 1, and every frame the
// object turns about its own vertical axis by the class's step in degrees (per frame, not per
// second, so the turning rate follows the frame rate; it turns on at time scale 0 too).
#include "engine/Entity.h"
#include "engine/Runtime.h"
#include "engine/Script.h"

namespace ks {

template <class Derived>
class Spinner : public Script {
 public:
  void onStart() override { runtime().setTimeScale(1); }
  void onFrame() override {
    // The step's turn is worked out again only when the class's step is changed.
    if (Derived::speed != speedSeen_) {
      speedSeen_ = Derived::speed;
      step_ = Quat::axisAngle({0, 1, 0}, Derived::speed);
    }
    entity().turnLocal(step_);
  }

 private:
  float speedSeen_ = 0;
  Quat step_ = Quat::axisAngle({0, 1, 0}, 0.0f);
};

}  // namespace ks
