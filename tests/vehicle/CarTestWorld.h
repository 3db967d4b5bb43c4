#pragma once
// A flat test ground with one car on it.
#include <memory>

#include "physics/PhysicsWorld.h"
#include "vehicle/CarModel.h"
#include "vehicle/VehicleCatalog.h"

namespace ks::test {

inline BodyId addGround(PhysicsWorld& world, float half = 2000) {
  BodyDesc g;
  g.type = BodyType::Static;
  g.shape = Shape::box({half, 0.5f, half});
  g.position = {0, -0.5f, 0};
  g.friction = 0.9f;
  g.owner = 1;
  return world.add(g);
}

/// The game's own vehicle descriptions, read once per test program.
inline const VehicleCatalog& catalog() {
  static const VehicleCatalog cat = VehicleCatalog::load(KERBSIDE_ASSET_DIR);
  return cat;
}

struct CarWorld {
  explicit CarWorld(int carNumber = 1, Vec3 at = {}, Quat facing = {}) {
    addGround(world);
    car = std::make_unique<CarModel>(world, catalog().car(carNumber), at, facing, 42);
  }
  /// Steps with a fixed input for `seconds`.
  void drive(const DriveInput& in, float seconds) {
    int steps = static_cast<int>(seconds / 0.02f + 0.5f);
    for (int i = 0; i < steps; ++i) {
      car->setInput(in);
      world.step(0.02f);
    }
  }
  PhysicsWorld world;
  std::unique_ptr<CarModel> car;
};

}  // namespace ks::test
