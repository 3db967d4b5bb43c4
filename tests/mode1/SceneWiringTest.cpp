/*
 * Checks that entering level 1 shows its own group and car 1.
 */
#include "mode1/Mode1Fixture.h"

namespace ks::test {

TEST_F(Mode1Test, SceneLoadsAndStartsLevelOne) {
  enterLevel(1);
  EXPECT_TRUE(active("/Levels/lv1"));
  EXPECT_FALSE(active("/Levels/lv2"));
  EXPECT_TRUE(active("/Cars/Car1"));
}

}  // namespace ks::test
