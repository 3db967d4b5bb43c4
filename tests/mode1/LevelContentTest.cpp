// What every level group must hold, and that its checkpoints are fair respawn poses.
#include <cmath>
#include <functional>

#include "mode1/Mode1Fixture.h"
#include "vehicle/ParkingBay.h"
#include "vehicle/Route.h"

namespace ks::test {

namespace {

// Goes depth first, a parent before its children and the starting object included. Nothing here
// filters by active state, and fn cannot stop the walk early.
void walk(Entity& e, const std::function<void(Entity&)>& fn) {
  fn(e);
  for (size_t i = 0; i < e.childCount(); ++i) walk(e.child(i), fn);
}

int countTagged(Entity& group, const std::string& tag) {
  int n = 0;
  walk(group, [&](Entity& e) { n += e.tag() == tag; });
  return n;
}

Entity* firstTagged(Entity& group, const std::string& tag) {
  Entity* found = nullptr;
  // The walk runs on after a match, so the test on found is what keeps the first object in walk
  // order instead of the last.
  walk(group, [&](Entity& e) {
    if (!found && e.tag() == tag) found = &e;
  });
  return found;
}

bool hasTrigger(Entity& e) {
  // Looks at every component, because an object may carry a solid collider beside its trigger; one
  // trigger among them is enough.
  for (auto& c : e.components())
    if (auto* col = dynamic_cast<Collider*>(c.get()); col && col->trigger) return true;
  return false;
}

// Drops the height, so that lengths and angles taken from the result lie on the ground plane.
Vec3 flat(Vec3 v) { return {v.x, 0, v.z}; }

}  // namespace

class LevelContent : public Mode1Test, public ::testing::WithParamInterface<int> {
 protected:
  // The suite's parameter is the level number, so 7 gives /Levels/lv7. Searching from this group
  // keeps the counts to that level's own objects.
  Entity& group() { return at("/Levels/lv" + std::to_string(GetParam())); }
};

TEST_P(LevelContent, HoldsOneFlareThreeCheckpointsHazardsCoinsOneJudgedBayAndARoute) {
  enterLevel(GetParam());
  Entity& g = group();
  EXPECT_EQ(countTagged(g, "Flare"), 1);
  // The count must be exactly one, since a lookup by tag returns a single object and a second
  // Check1 would make it ambiguous which gate is meant.
  for (int k = 1; k <= 3; ++k) {
    EXPECT_EQ(countTagged(g, "Check" + std::to_string(k)), 1) << "Check" << k;
    Entity* c = firstTagged(g, "Check" + std::to_string(k));
    ASSERT_NE(c, nullptr);
    EXPECT_TRUE(hasTrigger(*c)) << "Check" << k << " is not a zone";
  }
  EXPECT_GE(countTagged(g, "Failed"), 4);
  EXPECT_GE(countTagged(g, "Coin"), 3);
  walk(g, [&](Entity& e) {
    if (e.tag() == "Failed" || e.tag() == "Coin") {
      EXPECT_TRUE(hasTrigger(e)) << e.path();
    }
  });
  ASSERT_EQ(countTagged(g, "ParkPoint"), 1);
  Entity& bay = *firstTagged(g, "ParkPoint");
  EXPECT_NE(bay.get<ParkPointG1>(), nullptr);
  auto* zone = bay.get<Collider>();
  ASSERT_NE(zone, nullptr);
  EXPECT_TRUE(zone->trigger);
  EXPECT_NEAR(zone->center.x, 0, 1e-4);
  EXPECT_NEAR(zone->center.z, 0, 1e-4);
  // The centre less half the height is the zone's underside: a centre at 0.6 with a height of 0.8
  // puts it at 0.2 m, which passes.
  EXPECT_GT(zone->center.y - zone->size.y / 2, 0.1f);  // clear of the ground
  // The zone is judged: its bay lets the car in only once it stands inside the lines, and
  // the lines leave the widest car room to do that.
  ASSERT_NE(bay.parent(), nullptr);
  auto* judged = bay.parent()->get<ParkingBay>();
  ASSERT_NE(judged, nullptr);
  // The link has to hold both ways: the bay is the zone's parent, and its zone reference points
  // back to this same object.
  EXPECT_EQ(judged->zone.get(), &bay);
  EXPECT_FALSE(zone->enabled()) << "the zone is open before any car has parked";
  const CarHandling& widest = VehicleLayer::of(*rt)->catalog().car(4);
  // From outer tyre edge to outer tyre edge a car measures its track plus one wheel width, half a
  // wheel on each side. The 0.35 m on top leaves 0.175 m a side when the car is centred.
  EXPECT_GE(judged->width, widest.track + widest.wheelWidth + 0.35f);
  // The wheels reach one radius beyond each axle, so the wheelbase plus two radii is their full
  // length; the extra metre leaves 0.5 m at each end.
  EXPECT_GE(judged->length, widest.wheelBase + 2 * widest.wheelRadius + 1.0f);
  EXPECT_LE(zone->size.x, judged->width + 1e-3f);
  EXPECT_LE(zone->size.z, judged->length + 1e-3f);
  // In degrees: this lies between the 10 that the JudgedBay cases accept and the 30 they refuse.
  EXPECT_NEAR(judged->headingTolerance, 15, 1e-4);
  EXPECT_NEAR(judged->stoppedKmh, 2, 1e-4);

  Route* route = nullptr;
  walk(g, [&](Entity& e) {
    if (!route) route = e.get<Route>();
  });
  ASSERT_NE(route, nullptr);
  ASSERT_GE(route->waypoints.size(), 2u);
  EXPECT_NEAR(route->waypoints.front().position.x, 0, 1e-3);  // it starts where the car does
  EXPECT_NEAR(route->waypoints.front().position.z, 0, 1e-3);
  // It ends at the bay.
  Vec3 end = route->waypoints.back().position;
  EXPECT_LT(length(flat(end - bay.position())), 0.05f);
}

TEST_P(LevelContent, CheckpointsFaceAlongTheRouteAndAWideCarRestsThereUntouched) {
  rt->prefs().setInt("CarNum", 4);  // the widest and longest car
  rt->prefs().setInt("Tutorial1", 1);
  enterLevel(GetParam());
  Route* route = nullptr;
  walk(group(), [&](Entity& e) {
    if (!route) route = e.get<Route>();
  });
  ASSERT_NE(route, nullptr);
  const auto& wps = route->waypoints;
  for (int k = 1; k <= 3; ++k) {
    Entity& check = tagged("Check" + std::to_string(k));
    // The route's direction at the checkpoint: the leg passing closest to it.
    float best = 1e9f;
    Vec3 along{0, 0, 1};
    // Each leg runs from waypoint i - 1 to i. The checkpoint is projected onto it and t is clamped
    // to 0..1, so a point beyond an end is measured to that end. For a leg from (0, 0) to (0, 10)
    // and a point at (1, 4), t is 0.4 and d is 1.
    for (size_t i = 1; i < wps.size(); ++i) {
      Vec3 a = flat(wps[i - 1].position), b = flat(wps[i].position), p = flat(check.position());
      Vec3 ab = b - a;
      float len = length(ab);
      // Two waypoints at one spot have no direction, and the divisions by len below would break
      // down.
      if (len < 1e-3f) continue;
      float t = std::clamp(dot(p - a, ab) / (len * len), 0.0f, 1.0f);
      float d = length(p - (a + ab * t));
      // The strict comparison keeps the earlier leg on a tie, as when the checkpoint is nearest to
      // a corner that two legs share.
      if (d < best) {
        best = d;
        // A leg marked reverse at its end waypoint is driven backwards, so the car's nose points
        // against the direction of travel and the sign flips.
        along = ab / len * (wps[i].reverse ? -1.0f : 1.0f);
      }
    }
    EXPECT_LT(best, 1.5f) << "Check" << k << " is off the route";
    Vec3 facing = normalize(flat(check.rotation().forward()));
    // Both vectors have length 1, so the dot product is the cosine of the angle between them; cos
    // 25° is about 0.906, and a smaller angle gives a larger value.
    EXPECT_GT(dot(facing, along), std::cos(25.0f * 3.14159265f / 180)) << "Check" << k;

    // A respawn there: the car stays put and touches nothing.
    Parkingg::counterr = 0;
    ASSERT_EQ(systems.vehicle->teleport(check), "");
    // Gives the car time to settle or roll and the physics time to report contacts, which a check
    // straight after the teleport would miss.
    gameTime(1.5);
    EXPECT_EQ(Parkingg::counterr, 0) << "a car put at Check" << k << " touches a failure zone";
    EXPECT_LT(length(flat(car().position() - check.position())), 0.3f) << "Check" << k;
    // A car that found no ground under the checkpoint would have dropped well below this in 1.5 s.
    EXPECT_GT(car().position().y, -0.2f);
    EXPECT_FALSE(GamePlay1::isFailed);
  }
}

TEST_P(LevelContent, CoinsHangClearOfEveryFailureZone) {
  enterLevel(GetParam());
  std::vector<Entity*> coins, hazards;
  walk(group(), [&](Entity& e) {
    if (e.tag() == "Coin") coins.push_back(&e);
    if (e.tag() == "Failed") hazards.push_back(&e);
  });
  for (Entity* coin : coins) {
    for (Entity* h : hazards) {
      auto* col = h->get<Collider>();
      // The coin's offset in the hazard's own frame, on the ground plane.
      Vec3 local = h->rotation().conjugate().rotate(flat(coin->position() - h->position()));
      float gap;
      if (col->shape == "box") {
        // Each term is how far the coin lies beyond the box's side, or 0 when it is level with the
        // box on that axis. For a 2 by 2 box and an offset of (4, 5) the terms are 3 and 4, so the
        // gap is 5.
        float across = std::max(0.0f, std::abs(local.x) - col->size.x / 2);
        float lengthwise = std::max(0.0f, std::abs(local.z) - col->size.z / 2);
        gap = std::hypot(across, lengthwise);
      } else {
        // Any other shape is taken as round with size.x as its diameter. The gap turns negative
        // when the coin is inside, which still fails the check.
        gap = std::hypot(local.x, local.z) - col->size.x / 2;
      }
      EXPECT_GT(gap, 1.0f) << coin->path() << " sits " << gap << " m from " << h->path();
    }
  }
}

TEST_F(Mode1Test, KerbsideLevelsBackUpAtWalkingPaceTheRestAtACarParksPace) {
  struct Case {
    int level;
    float forwardKmh, reverseKmh;
  };
  // Levels 6 and 10 are the ones with the 5 km/h reverse limit; 1, 4 and 9 stand for the 10 km/h
  // ones.
  const Case cases[] = {{1, 25, 10}, {4, 25, 10}, {6, 25, 5}, {9, 25, 10}, {10, 25, 5}};
  for (const Case& c : cases) {
    rt->prefs().setInt("CarNum", 2);
    enterLevel(c.level);
    auto* controller = car().get<CarController>();
    EXPECT_EQ(controller->speedLimitKmh, c.forwardKmh) << "level " << c.level;
    EXPECT_EQ(controller->reverseLimitKmh, c.reverseKmh) << "level " << c.level;
    // And the car keeps to it: held in reverse it tops out at the limit.
    rt->input().keysHeld = {"down"};
    gameTime(4.0);
    rt->input().keysHeld.clear();
    // Speed is negative in reverse, so a limit of 5 is expected as -5. The tolerance catches a car
    // that never reaches its limit as well as one that passes it.
    EXPECT_NEAR(controller->signedSpeed(), -c.reverseKmh, 0.6f) << "level " << c.level;
  }
}

// Range leaves out its end value, so this runs levels 1 to 10, named Level1 to Level10.
INSTANTIATE_TEST_SUITE_P(EveryLevel, LevelContent, ::testing::Range(1, 11),
                         [](const auto& info) { return "Level" + std::to_string(info.param); });

}  // namespace ks::test
