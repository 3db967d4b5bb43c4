/*
 * Drives simulated cars along waypoint routes with RouteDriver and checks how each run ends:
 * Reached, Stuck or TimedOut. In each step of 0.02 s the pilot is updated from the car's current
 * state, its input goes to the car, directly or through the mixer, and then the world moves. The
 * loops stop once the outcome is no longer Driving. If the step limit runs out first the outcome
 * is still Driving, so the expectation after the loop fails instead of the test hanging.
 */
#include <gtest/gtest.h>

#include "CarTestWorld.h"
#include "TestCourse.h"
#include "vehicle/DriveInputMixer.h"
#include "vehicle/RouteDriver.h"

namespace ks {
namespace {

struct CourseRun {
  RouteOutcome outcome = RouteOutcome::Driving;
  int wallEntries = 0;
  int bayEntries = 0;
  int bayLeaves = 0;
  float seconds = 0;
};

RouteCarState stateOf(const CarModel& car) {
  return {car.position(), car.rotation(), car.forwardSpeed()};
}

/// Drives a route through the mixer the way the game does: the autopilot is one more writer.
CourseRun drive(PhysicsWorld& world, CarModel& car, RouteDriver& pilot, OnScreenControls& screen,
                ControlLayout layout, const std::set<std::uint64_t>& walls, float limit = 120) {
  DriveInputMixer mixer;
  CourseRun run;
  for (int i = 0; i < static_cast<int>(limit / 0.02f); ++i) {
    DriveInput auto_ = pilot.update(stateOf(car), 0.02f);
    screen.advance(0.02f);
    car.setInput(mixer.mix(screen, {}, {}, layout, &auto_));
    for (const PhysicsEvent& e : world.step(0.02f)) {
      // In a zone event b is the body that moved in or out and ownerA identifies the zone, so
      // events about other bodies are skipped.
      if (e.b != car.body()) continue;
      // Touching a wall is counted as entering its zone, so wallEntries stays 0 only on a run that
      // never touched one.
      if (e.type == PhysicsEventType::ZoneEnter && walls.count(e.ownerA)) ++run.wallEntries;
      if (e.ownerA == test::TestCourse::kBayOwner)
        (e.type == PhysicsEventType::ZoneEnter ? run.bayEntries : run.bayLeaves) += 1;
    }
    run.seconds += 0.02f;
    // Tested after the events are counted, so those of the final step are included.
    if (pilot.outcome() != RouteOutcome::Driving) break;
  }
  run.outcome = pilot.outcome();
  return run;
}

struct CourseCase {
  int car;
  ControlLayout layout;
};

// GoogleTest finds this by name and uses it to print the parameter when a case fails.
void PrintTo(const CourseCase& c, std::ostream* os) {
  *os << "car" << c.car << "_layout" << static_cast<int>(c.layout);
}

class CourseTest : public ::testing::TestWithParam<CourseCase> {};

// In every layout the controls that are not live for it are held hard left by code: they must
// not reach the car, while the autopilot's input does.
TEST_P(CourseTest, AutopilotDrivesTheCorridorIntoTheBayWithoutTouchingAWall) {
  const CourseCase& c = GetParam();
  test::CarWorld w(c.car);
  test::TestCourse course;
  course.build(w.world);
  OnScreenControls screen;
  if (c.layout != ControlLayout::Buttons) screen.buttonFor(ControlRole::SteerLeft).setPressed(true);
  if (c.layout != ControlLayout::Wheel) screen.wheel().setAngle(-screen.wheel().maxAngleDeg);
  if (c.layout != ControlLayout::Tilt) screen.tilt().setDeviceTilt(-90);
  RouteDriver pilot(course.route, RouteDriverSettings::forCar(w.car->handling()));
  CourseRun run = drive(w.world, *w.car, pilot, screen, c.layout, course.wallOwners);

  EXPECT_EQ(run.outcome, RouteOutcome::Reached) << RouteDriver::describe(run.outcome);
  EXPECT_EQ(run.wallEntries, 0);
  // One entry and no leave means the car went in once and stayed, without overshooting and coming
  // back.
  EXPECT_EQ(run.bayEntries, 1);
  EXPECT_EQ(run.bayLeaves, 0);
  // Really in the bay: centred, straight and at rest.
  Vec3 off = w.car->position() - course.bayCentre;
  const CarHandling& s = w.car->handling();
  // Half the spare width is how far the car can sit off centre before a side crosses the edge. A
  // car 0.6 m narrower than the bay may be 0.3 m off, plus 2 cm of tolerance.
  EXPECT_LE(std::abs(off.x), 0.5f * (test::TestCourse::kBayWidth - s.width()) + 0.02f);
  EXPECT_LE(std::abs(off.z), 0.5f);
  EXPECT_NEAR(w.car->rotation().yawDegrees(), 0.0f, 4.0f);
  EXPECT_LT(w.car->speed(), 1.0f);
  EXPECT_LT(run.seconds, 60.0f);
}

std::vector<CourseCase> allCases() {
  std::vector<CourseCase> v;
  for (int car = 1; car <= 4; ++car)
    for (ControlLayout l : {ControlLayout::Buttons, ControlLayout::Tilt, ControlLayout::Wheel})
      v.push_back({car, l});
  return v;
}

INSTANTIATE_TEST_SUITE_P(EveryCarAndLayout, CourseTest, ::testing::ValuesIn(allCases()),
                         [](const auto& info) {
                           // Test names must be unique and free of spaces and punctuation, so the
                           // numbers are joined with words, as in Car1Layout0.
                           return "Car" + std::to_string(info.param.car) + "Layout" +
                                  std::to_string(static_cast<int>(info.param.layout));
                         });

class ReverseTest : public ::testing::TestWithParam<int> {};

// Forward past the bay, stop, then back round a bend into a bay at the side.
TEST_P(ReverseTest, AutopilotReversesRoundABendIntoABay) {
  test::CarWorld w(GetParam());
  // The first two points are driven forwards to z = 14. The four marked true are then backed
  // through, turning towards -X and ending at x = -9.
  WaypointList route = {
      {{0, 0, 8}, false, 15, 1.0f},      {{0, 0, 14}, false, 10, 0.6f},
      {{0, 0, 10}, true, 6, 1.0f},       {{-1.61f, 0, 6.11f}, true, 5, 1.0f},
      {{-5.5f, 0, 4.5f}, true, 5, 1.0f}, {{-9, 0, 4.5f}, true, 4, 0.5f},
  };
  RouteDriver pilot(route, RouteDriverSettings::forCar(w.car->handling()));
  OnScreenControls screen;
  bool reversed = false;
  for (int i = 0; i < 3000 && pilot.outcome() == RouteOutcome::Driving; ++i) {
    DriveInput in = pilot.update(stateOf(*w.car), 0.02f);
    w.car->setInput(in);
    w.world.step(0.02f);
    // Remembered across steps, because the direction at the end alone would not show that the car
    // had reversed on the way.
    reversed = reversed || w.car->driveDirection() == -1;
  }
  EXPECT_EQ(pilot.outcome(), RouteOutcome::Reached) << RouteDriver::describe(pilot.outcome());
  EXPECT_TRUE(reversed);
  Vec3 p = w.car->position();
  EXPECT_NEAR(p.x, -9.0f, 0.5f);
  EXPECT_NEAR(p.z, 4.5f, 0.25f);
  // Backing towards -X leaves the nose pointing along +X, a quarter turn from the start.
  EXPECT_NEAR(std::abs(w.car->rotation().yawDegrees()), 90.0f, 6.0f);
}

INSTANTIATE_TEST_SUITE_P(EveryCar, ReverseTest, ::testing::Values(1, 2, 3, 4));

TEST(RouteDriverEnd, ReportsStuckWhenBlockedAndTimedOutWhenTooSlow) {
  {
    test::CarWorld w;
    BodyDesc wall;
    wall.type = BodyType::Static;
    // The box takes half sizes, so this wall is 10 m wide and 1 m thick, with its near face at z =
    // 7.5. The route's only point lies behind it at z = 30.
    wall.shape = Shape::box({5, 2, 0.5f});
    wall.position = {0, 1, 8};
    w.world.add(wall);
    RouteDriverSettings s = RouteDriverSettings::forCar(w.car->handling());
    s.stuckSeconds = 3;
    RouteDriver pilot({{{0, 0, 30}, false, 20, 1}}, s);
    for (int i = 0; i < 3000 && pilot.outcome() == RouteOutcome::Driving; ++i) {
      w.car->setInput(pilot.update(stateOf(*w.car), 0.02f));
      w.world.step(0.02f);
    }
    EXPECT_EQ(pilot.outcome(), RouteOutcome::Stuck);
    // The limit leaves time to reach the wall and then stand for the 3 s that count as stuck.
    EXPECT_LT(pilot.elapsed(), 12.0f);
  }
  {
    test::CarWorld w;
    RouteDriverSettings s;
    s.timeoutSeconds = 2;
    // A point 200 m away at a speed of 20 cannot be reached in 2 s, so the timeout must end the
    // run.
    RouteDriver pilot({{{0, 0, 200}, false, 20, 1}}, s);
    for (int i = 0; i < 500 && pilot.outcome() == RouteOutcome::Driving; ++i) {
      w.car->setInput(pilot.update(stateOf(*w.car), 0.02f));
      w.world.step(0.02f);
    }
    EXPECT_EQ(pilot.outcome(), RouteOutcome::TimedOut);
    // Once ended it holds the car with the handbrake.
    EXPECT_EQ(pilot.update(stateOf(*w.car), 0.02f), (DriveInput{0, 0, 0, 1}));
  }
}

TEST(RouteDriverEnd, EmptyRouteIsAtItsEnd) {
  RouteDriver pilot({});
  // The end is noticed during an update, so one call is made before the outcome is read.
  pilot.update({}, 0.02f);
  EXPECT_EQ(pilot.outcome(), RouteOutcome::Reached);
}

}  // namespace
}  // namespace ks
