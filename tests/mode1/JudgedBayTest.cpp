// The final bay counts a car only once it stands inside the lines, turned along the bay and
// stopped; a car put at rest in the bay counts at once.
#include "mode1/Mode1Fixture.h"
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

}  // namespace ks::test
