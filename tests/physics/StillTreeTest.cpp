// The world builds its tree of still bodies again as it changes (every time while small, after
// a large share of change when large): rays and contacts find the same bodies through every
// kind of change, bodies added, switched off and on again.
#include <gtest/gtest.h>

#include <vector>

#include "PhysicsTestWorld.h"
#include "physics/PhysicsWorld.h"

namespace ks {
namespace {

constexpr int kRow = 50;

Vec3 boxAt(int i) { return {-100 + 4.0f * (i % kRow), 0.5f, -100 + 4.0f * (i / kRow)}; }

/// The owner of what a ray straight down onto box `i`'s place meets, 0 for nothing.
std::uint64_t ownerBelow(const PhysicsWorld& w, int i) {
  const Vec3 top = boxAt(i) + Vec3{0, 3, 0};
  auto hit = w.raycast(top, top - Vec3{0, 10, 0}, false);
  return hit ? hit->owner : 0;
}

class StillTree : public ::testing::TestWithParam<int> {};

TEST_P(StillTree, RaysAndContactsFindTheBodiesThroughAdditionsAndSwitches) {
  const int boxes = GetParam();
  PhysicsWorld w;
  std::vector<BodyId> ids;
  for (int i = 0; i < boxes; ++i)
    ids.push_back(w.add(test::solidBox(BodyType::Static, boxAt(i), {0.5f, 0.5f, 0.5f}, 100 + i)));
  test::run(w, 4);  // settled into the still tree, which is then built again
  const std::vector<int> probes = {0, 1, boxes / 2, boxes - 1};
  for (int i : probes) EXPECT_EQ(ownerBelow(w, i), 100u + i) << "box " << i;

  // A few more: in a large world too few to rebuild for, in a small one rebuilt at once.
  std::vector<int> added;
  for (int i = boxes; i < boxes + 3; ++i) {
    w.add(test::solidBox(BodyType::Static, boxAt(i), {0.5f, 0.5f, 0.5f}, 100 + i));
    added.push_back(i);
  }
  test::run(w, 4);
  for (int i : added) EXPECT_EQ(ownerBelow(w, i), 100u + i) << "added box " << i;
  for (int i : probes) EXPECT_EQ(ownerBelow(w, i), 100u + i) << "box " << i << " after adding";

  // Off and on again.
  w.setEnabled(ids[1], false);
  test::run(w, 4);
  EXPECT_EQ(ownerBelow(w, 1), 0u);
  EXPECT_EQ(ownerBelow(w, 0), 100u);
  w.setEnabled(ids[1], true);
  test::run(w, 4);
  EXPECT_EQ(ownerBelow(w, 1), 101u);

  // A falling box lands on the middle one and rests on it.
  BodyId drop = w.add(
      test::solidBox(BodyType::Dynamic, boxAt(boxes / 2) + Vec3{0, 3, 0}, {0.4f, 0.4f, 0.4f}, 7));
  test::run(w, 150);
  EXPECT_NEAR(w.position(drop).y, 1.4f, 0.05f);
}

// Below and above the size up to which the tree is built again on every change.
INSTANTIATE_TEST_SUITE_P(Sizes, StillTree, ::testing::Values(60, 2000));

}  // namespace
}  // namespace ks
