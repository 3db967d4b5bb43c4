// Judging a real car against bays near it and far from it.
#include <gtest/gtest.h>

#include "CarTestWorld.h"
#include "vehicle/BayJudge.h"

namespace ks {
namespace {

TEST(BayJudge, NearOrFarTheVerdictTellsHeadingAndStandstill) {
  test::CarWorld w;
  w.drive({}, 2);
  const Vec3 car = w.car->position();
  const BayShape bay{3.0f, 6.0f, 15, false, 2};
  struct Case {
    const char* bay;
    Vec3 at;
    float yaw;
    bool inside, aligned;
    float headingOff;
    bool scored;  // an accuracy worked out from where the tyres stand
  };
  const Case cases[] = {
      {"around the car", {0, 0, 0}, 0, true, true, 0, true},
      {"a tyre over its side line", {0.8f, 0, 0}, 0, false, true, 0, true},
      {"the front tyres on its end line", {0, 0, 4.2f}, 0, false, true, 0, true},
      {"across the car", {0, 0, 0}, 90, false, false, 90, true},
      {"far ahead", {0, 0, 40}, 0, false, true, 0, false},
      {"far off, turned across", {-35, 0, 12}, 90, false, false, 90, false},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.bay);
    BayVerdict v = judgeBay(bay, car + c.at, Quat::euler(0, c.yaw, 0), *w.car);
    EXPECT_EQ(v.inside, c.inside);
    EXPECT_EQ(v.aligned, c.aligned);
    EXPECT_NEAR(v.headingOff, c.headingOff, 0.5f);
    EXPECT_TRUE(v.stopped);
    EXPECT_EQ(v.accuracy > 0, c.scored);
  }
  // Rolling, it is not stopped wherever the bay is.
  w.car->setSpeed(10);
  for (const Vec3 at : {Vec3{0, 0, 0}, Vec3{0, 0, 40}})
    EXPECT_FALSE(judgeBay(bay, car + at, {}, *w.car).stopped);
}

}  // namespace
}  // namespace ks
