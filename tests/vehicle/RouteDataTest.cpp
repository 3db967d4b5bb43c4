/*
 * Loads small route scenes and checks that waypoints arrive complete and that an unknown key fails
 * the load.
 */
#include <gtest/gtest.h>

#include "SceneRuntimeFixture.h"
#include "vehicle/Route.h"

namespace ks {
namespace {

TEST(RouteData, WaypointsLoadWithDefaults) {
  test::SceneRuntime s("route.json");
  ASSERT_TRUE(s.loaded);
  Route* r = s.at("/Route").get<Route>();
  ASSERT_NE(r, nullptr);
  ASSERT_EQ(r->waypoints.size(), 2u);
  EXPECT_EQ(r->waypoints[0], (Waypoint{{0, 0, 5}, false, 20, 1.5f}));
  EXPECT_EQ(r->waypoints[1], (Waypoint{{1, 0, 9}, true, 4, 0.5f}));
}

TEST(RouteData, AMisspelledWaypointKeyStopsTheLoadAndIsNamed) {
  test::SceneRuntime s("bad_route.json");
  EXPECT_FALSE(s.loaded);
  bool named = false;
  // Failing is not enough: some log line must contain the misspelled key, so that its author can
  // find it.
  for (const auto& line : s.rt->log().lines())
    named = named || line.find("speeed") != std::string::npos;
  EXPECT_TRUE(named);
}

}  // namespace
}  // namespace ks
