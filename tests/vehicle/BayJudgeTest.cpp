// Judging a real car against bays near it and far from it.
#include <gtest/gtest.h>

#include <string>

#include "CarTestWorld.h"
#include "vehicle/BayJudge.h"

namespace ks {
namespace {

// Puts one bay at several offsets and angles around a settled car and judges each twice, at rest
// and then rolling. A bay out of reach must give a verdict of only false and zero values, whatever
// its angle.
TEST(BayJudge, ACarNearTheBayIsJudgedInFullAndOneFarFromItOnlyOutside) {
  test::CarWorld w;
  w.drive({}, 2);
  const Vec3 car = w.car->position();
  const BayShape bay{3.0f, 6.0f, 15, false, 2};
  struct Case {
    const char* bay;
    Vec3 at;
    float yaw;
    bool near, inside, aligned;
    float headingOff;
  };
  // The last row is turned by 90 degrees yet expects a heading error of 0, unlike the near bay
  // turned the same way.
  const Case cases[] = {
      {"around the car", {0, 0, 0}, 0, true, true, true, 0},
      {"a tyre over its side line", {0.8f, 0, 0}, 0, true, false, true, 0},
      {"the front tyres on its end line", {0, 0, 4.2f}, 0, true, false, true, 0},
      {"across the car", {0, 0, 0}, 90, true, false, false, 90},
      {"far ahead", {0, 0, 40}, 0, false, false, false, 0},
      {"far off, turned across", {-35, 0, 12}, 90, false, false, false, 0},
  };
  for (const bool rolling : {false, true}) {
    // The speed is never reset, so rolling has to come second. The world is not stepped again, so
    // the car stays where it was measured.
    if (rolling) w.car->setSpeed(10);
    for (const Case& c : cases) {
      SCOPED_TRACE(std::string(c.bay) + (rolling ? ", rolling" : ", at rest"));
      BayVerdict v = judgeBay(bay, car + c.at, Quat::euler(0, c.yaw, 0), *w.car);
      EXPECT_EQ(v.inside, c.inside);
      EXPECT_EQ(v.aligned, c.aligned);
      EXPECT_NEAR(v.headingOff, c.headingOff, 0.5f);
      EXPECT_EQ(v.stopped, c.near && !rolling);
      EXPECT_EQ(v.accuracy > 0, c.near);
    }
  }
}

}  // namespace
}  // namespace ks
