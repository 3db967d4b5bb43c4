#include <gtest/gtest.h>

#include <vector>

#include "PhysicsTestWorld.h"
#include "physics/BulletMemory.h"

namespace ks {
namespace {

// Bullet's small blocks go back to their classes and are used again: a world that fills with
// bodies and empties, three times over, needs no more slabs after the first time; the bodies
// made in reused blocks behave (the boxes fall onto the ground and rest there).
TEST(BulletMemory, BlocksOfAReleasedWorldAreUsedAgain) {
  if (!bullet_memory::install()) GTEST_SKIP() << "Bullet keeps the system allocator here";
  PhysicsWorld world;
  world.add(test::ground());
  std::size_t after = 0;
  for (int round = 0; round < 3; ++round) {
    std::vector<BodyId> ids;
    for (int i = 0; i < 1500; ++i)
      ids.push_back(
          world.add(test::solidBox(BodyType::Static, {float(i % 40) * 2, 0.5f, float(i / 40) * 2},
                                   {0.4f, 0.5f, 0.4f}, 10 + i)));
    ids.push_back(world.add(test::solidBox(BodyType::Dynamic, {-5, 3, -5}, {0.5f, 0.5f, 0.5f}, 2)));
    test::run(world, 100);
    EXPECT_NEAR(world.position(ids.back()).y, 0.5f, 0.05f) << round;
    world.remove(ids);
    EXPECT_EQ(world.bulletObjectCount(), 1) << round;
    if (round == 0) after = bullet_memory::slabBytes();
    EXPECT_GT(after, 0u);
    EXPECT_EQ(bullet_memory::slabBytes(), after) << round;
  }
}

}  // namespace
}  // namespace ks
