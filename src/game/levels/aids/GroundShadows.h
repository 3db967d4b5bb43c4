#pragma once
// Soft shadows on the ground for judging gaps: a dark blurred patch under every car, laid where
// a ray down from the car meets the ground (so it stays on the ground under a jump, fading with
// the height; a car standing level on one body has that ground from its wheels' rays), and one
// under every obstacle, sized to its footprint and cast a little away from the sun. The
// renderer has no shadow maps; these cost one textured quad each.
#include <vector>

#include "engine/ClassBuilder.h"
#include "engine/Entity.h"
#include "engine/Script.h"

namespace ks {

class CarController;
class MeshRenderer;

class GroundShadows : public Script {
 public:
  /// Shadows laid in this level (cars and obstacles), for tests.
  static inline int count = 0;

  void onStart() override;
  void onFrame() override;

  static void describe(ClassBuilder<GroundShadows>& c);

 private:
  struct CarShadow {
    Ref<CarController> car;
    Ref<Entity> patch;
    PartCache<MeshRenderer> look;  ///< the patch's, found once
  };
  void layObstacles();
  Ref<Entity> patch(const char* name, float darkness);
  Ref<Entity> root_;
  std::vector<CarShadow> cars_;
};

}  // namespace ks
