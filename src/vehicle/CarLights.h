#pragma once
#include <vector>

#include "engine/ClassBuilder.h"
#include "engine/Entity.h"
#include "engine/Script.h"

namespace ks {

class CarController;
class MeshRenderer;

/// The lamps that tell other road users (and the player behind the car) what it does: the
/// car's objects named "BrakeLight..." glow in their own colour while the brake (or the
/// handbrake) is applied, "ReverseLight..." while reverse is engaged. Unlit, a lamp the model
/// hides at first (a body model's lamp over its tail light) is hidden again, and one it shows
/// is drawn in a dim shade of its colour. The lamps are found anywhere under the car, on start.
class CarLights : public Script {
 public:
  float dim = 0.3f;  ///< share of its lit colour an unlit lamp shows

  bool brakeLit() const { return brakeLit_; }
  bool reverseLit() const { return reverseLit_; }
  /// The lamps found, for tests.
  size_t brakeLamps() const { return brake_.size(); }
  size_t reverseLamps() const { return reverse_.size(); }

  void onStart() override;
  void onFrame() override;

  static void describe(ClassBuilder<CarLights>& c);

 private:
  struct Lamp {
    Ref<Entity> object;
    bool shownUnlit = true;
    std::vector<Ref<MeshRenderer>> renderers;
    std::vector<Color> lit;
  };
  void gather(Entity& e);
  void light(std::vector<Lamp>& lamps, bool on);
  std::vector<Lamp> brake_, reverse_;
  bool brakeLit_ = false, reverseLit_ = false;
  PartCache<CarController> car_;
};

}  // namespace ks
