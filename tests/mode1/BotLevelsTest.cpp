/*
 * Lets the autopilot drive each of the ten levels with each of the four cars, forty cases in all,
 * and expects it to park without a hit and the level's key to become 1. The car number is stored
 * before the level is entered. Counters and the bay's verdict are printed ahead of the checks, so
 * a failing case leaves its figures in the log.
 */
#include "mode1/Mode1Fixture.h"
#include "vehicle/Autopilot.h"
#include "vehicle/ParkingBay.h"

namespace ks::test {

struct BotCase {
  int level;
  int car;
};

class BotLevels : public Mode1Test, public ::testing::WithParamInterface<BotCase> {};

TEST_P(BotLevels, AutopilotParksWithoutTouchingAnything) {
  const BotCase c = GetParam();
  rt->prefs().setInt("CarNum", c.car);
  rt->prefs().setInt("Tutorial1", 1);
  enterLevel(c.level);
  std::string result = runBot(*rt, 240);
  Entity& carObj = car();
  BayVerdict bay;
  // Without a live bay the verdict keeps its defaults; it serves the printout and not the checks.
  rt->forEachComponent<ParkingBay>([&](ParkingBay& b) {
    if (b.live()) bay = b.verdict();
  });
  std::printf(
      "level %d car %d: bot '%s' hits %d check %d coins %d pos %.2f %.2f bay: inside %d "
      "heading off %.1f stopped %d\n",
      c.level, c.car, result.c_str(), Parkingg::counterr, Parkingg::counterCheckPoint,
      Parkingg::Coinss, carObj.position().x, carObj.position().z, bay.inside, bay.headingOff,
      bay.stopped);
  EXPECT_EQ(result, "");
  EXPECT_EQ(Parkingg::counterr, 0);
  gameTime(8);
  EXPECT_EQ(rt->prefs().getInt("lvl" + std::to_string(c.level)), 1);
}

std::vector<BotCase> allCases() {
  std::vector<BotCase> v;
  for (int car = 1; car <= 4; ++car)
    for (int level = 1; level <= 10; ++level) v.push_back({level, car});
  return v;
}

INSTANTIATE_TEST_SUITE_P(EveryLevelEveryCar, BotLevels, ::testing::ValuesIn(allCases()),
                         [](const auto& info) {
                           return "Level" + std::to_string(info.param.level) + "Car" +
                                  std::to_string(info.param.car);
                         });

}  // namespace ks::test
