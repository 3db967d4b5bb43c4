// The final bay counts a car only once it stands inside the lines, turned along the bay and
// stopped; a car put at rest in the bay counts at once.
#include "mode1/Mode1Fixture.h"
#include "vehicle/BayCamera.h"
#include "vehicle/ParkingBay.h"

namespace ks::test {

namespace {

struct BayCase {
  const char* name;
  int level;
  float across, along;  // metres from the bay's centre, in the bay's frame
  float turn;           // degrees off the bay's heading
  bool frozen;          // the game froze the car first (an offer on screen)
  bool counts;
  bool green;  // the outline shows the car inside the lines
};

class JudgedBay : public Mode1Test, public ::testing::WithParamInterface<BayCase> {};

TEST_P(JudgedBay, CountsOnlyACarStandingInsideTheLines) {
  const BayCase c = GetParam();
  rt->prefs().setInt("Tutorial1", 1);
  enterLevel(c.level);
  Entity& zone = tagged("ParkPoint");
  Entity& bayObj = *zone.parent();
  ParkingBay* bay = bayObj.get<ParkingBay>();
  ASSERT_NE(bay, nullptr);
  Quat q = bayObj.rotation();
  Vec3 at = bayObj.position() + q.rotate({c.across, 0, c.along});
  auto* controller = car().get<CarController>();
  if (c.frozen) car().get<RigidBody>()->kinematic = true;
  controller->place(at, q * Quat::axisAngle({0, 1, 0}, c.turn));
  frames(3);
  EXPECT_EQ(active(car().path() + "/BayCam"), c.counts);
  EXPECT_EQ(rt->log().contains("parked"), c.counts);
  EXPECT_EQ(active(bayObj.path() + "/LinesInside"), c.green);
  EXPECT_EQ(active(bayObj.path() + "/Lines"), !c.green);
  // The crooked car has every wheel inside the wide bay: its heading alone keeps it out.
  if (std::string(c.name) == "ThirtyDegreesCrooked") {
    EXPECT_TRUE(bay->verdict().inside);
  }
  if (c.counts) {
    // Counted, the car is held where it stands: no late move can take it out again.
    EXPECT_FALSE(controller->canControl);
    Vec3 before = car().position();
    VehicleLayer::of(*rt)->holdInput(DriveInput{1, 0, 0.5f, 0});
    gameTime(0.9);
    EXPECT_LT(length(car().position() - before), 0.05f);
    VehicleLayer::of(*rt)->holdInput(std::nullopt);
  }
}

// Level 1's bay is wide and may be taken either way round; level 9's garage is reversed into.
INSTANTIATE_TEST_SUITE_P(
    Poses, JudgedBay,
    ::testing::Values(BayCase{"Centred", 1, 0, 0, 0, false, true, true},
                      BayCase{"TurnedTenDegrees", 1, 0.2f, -0.4f, 10, false, true, true},
                      BayCase{"FacingOut", 1, 0, 0, 180, false, true, true},
                      BayCase{"ThirtyDegreesCrooked", 1, 0, 0, 30, false, false, false},
                      BayCase{"HalfOut", 1, 0, -3.4f, 0, false, false, false},
                      BayCase{"OverTheSideLine", 1, 1.3f, 0, 0, false, false, false},
                      BayCase{"FrozenByTheGame", 1, 0, 0, 0, true, false, false},
                      BayCase{"GarageReversedIn", 9, 0, 0, 0, false, true, true},
                      BayCase{"GarageDrivenInNoseFirst", 9, 0, 0, 180, false, false, false}),
    [](const auto& info) { return std::string(info.param.name); });

}  // namespace

class BayView : public Mode1Test, public ::testing::WithParamInterface<int> {};

// Parked in any level's bay, the bay camera comes on with nothing solid between it and the car
// (level 9's garage has walls on three sides and a roof).
TEST_P(BayView, TheBayCameraSeesTheCarUnblocked) {
  rt->prefs().setInt("Tutorial1", 1);
  enterLevel(GetParam());
  VehicleLayer::of(*rt)->teleport(tagged("ParkPoint"));
  frames(3);
  Entity& cam = at(car().path() + "/BayCam");
  ASSERT_TRUE(cam.activeInScene());
  auto* view = cam.get<BayCamera>();
  ASSERT_NE(view, nullptr);
  EXPECT_GE(view->chosen(), 0);
  PhysicsWorld& world = PhysicsSystem::of(*rt)->world();
  BodyId carBody = PhysicsSystem::of(*rt)->bodyOf(car());
  Vec3 target = car().position() + Vec3{0, view->lookHeight, 0};
  for (auto [a, b] : {std::pair{cam.position(), target}, std::pair{target, cam.position()}}) {
    auto hit = world.raycast(a, b);
    EXPECT_TRUE(!hit || hit->body == carBody) << "something solid stands in the way";
  }
  // And it looks at the car.
  EXPECT_GT(dot(cam.rotation().forward(), normalize(target - cam.position())), 0.99f);
  if (GetParam() == 9) {
    EXPECT_NE(view->chosen(), 0) << "the scene's own place is behind the garage's back wall";
  }
}

INSTANTIATE_TEST_SUITE_P(EveryLevel, BayView, ::testing::Range(1, 11));

}  // namespace ks::test
