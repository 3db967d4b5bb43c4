/*
 * Loads a small scene with two spinning objects and checks that they turn by a fixed step per
 * frame, independent of the time scale.
 */
#include <gtest/gtest.h>

#include "app/GameLayers.h"
#include "engine/Runtime.h"
#include "engine/components/World.h"
#include "game/GameScripts.h"
#include "game/cosmetics/Wheels.h"
#include "game/cosmetics/Wheelss.h"

namespace ks {

TEST(Spinner, TurnsItsObjectAStepEveryFrameEvenWithTimeStopped) {
  RuntimeOptions o;
  o.assetDir = "/nonexistent";
  Runtime rt(std::move(o));
  rt.log().setEcho(false);
  registerAllTypes(rt.types());
  rt.types().resetGlobals();
  std::string file = testing::TempDir() + "/spin.json";
  FILE* f = std::fopen(file.c_str(), "w");
  std::fputs(R"({"objects": [
      {"name": "Fast", "rotation": [0, 10, 0], "components": [{"type": "Wheels"}]},
      {"name": "Slow", "components": [{"type": "Wheelss"}]}]})",
             f);
  std::fclose(f);
  ASSERT_TRUE(rt.enterSceneFile(file, "Spin"));
  // Set before the first frame to show that start overrides it, so it has to be set to 0 again for
  // the remaining frames.
  rt.setTimeScale(0);
  rt.frame(1.0 / 60);
  EXPECT_DOUBLE_EQ(rt.timeScale(), 1) << "start puts the time scale back to 1";
  rt.setTimeScale(0);
  for (int i = 0; i < 9; ++i) rt.frame(1.0 / 60);
  // Ten frames have run, one plus nine: 10 + 10 x 1 = 20 degrees for Fast and 10 x 0.2 = 2 for
  // Slow.
  EXPECT_NEAR(rt.findPath("/Fast")->rotation().yawDegrees(), 20.0f, 1e-3f);
  EXPECT_NEAR(rt.findPath("/Slow")->rotation().yawDegrees(), 2.0f, 1e-3f);
  EXPECT_FLOAT_EQ(Wheels::speed, 1.0f);
  EXPECT_FLOAT_EQ(Wheelss::speed, 0.2f);
}

}  // namespace ks
