// A pose write that changes nothing tells no watcher (the physics mirror) and leaves the poses
// below as they were; any other write does both.
#include <cmath>
#include <functional>

#include "engine/EngineFixture.h"

namespace ks::test {
namespace {

TEST_F(EngineTest, OnlyPoseWritesThatChangeSomethingReachTheWatcher) {
  start({{"One", R"({"objects": [{"name": "P", "position": [1, 2, 3], "children": [
                      {"name": "C", "position": [0, 1, 0]}]}]})"}});
  ASSERT_TRUE(rt->enterSceneNow("One"));
  Entity& p = *rt->findPath("/P");
  Entity& c = *rt->findPath("/P/C");
  c.watch(7);
  struct Case {
    const char* write;
    std::function<void()> apply;
    bool told;
  };
  const Case cases[] = {
      {"the same position", [&] { p.setLocalPosition(p.localPosition()); }, false},
      {"the same rotation", [&] { p.setLocalRotation(p.localRotation()); }, false},
      {"the same scale", [&] { c.setLocalScale(c.localScale()); }, false},
      {"the same world position", [&] { p.setPosition(p.position()); }, false},
      {"a parent moved",
       [&] {
         p.setLocalPosition({1, 2, 4});
       },
       true},
      {"a turn", [&] { c.setLocalRotation(Quat::euler(0, 10, 0)); }, true},
      {"the new position again",
       [&] {
         p.setLocalPosition({1, 2, 4});
       },
       false},
      {"-0 over 0",
       [&] {
         c.setLocalPosition({-0.0f, 1, 0});
       },
       true},
      {"a NaN",
       [&] {
         c.setLocalScale({std::nanf(""), 1, 1});
       },
       true},
      {"the same NaN again", [&] { c.setLocalScale(c.localScale()); }, false},
  };
  std::vector<std::uint32_t> keys;
  for (const Case& k : cases) {
    SCOPED_TRACE(k.write);
    rt->takeWatchedChanges(keys);
    c.takeWatchedChange();
    k.apply();
    rt->takeWatchedChanges(keys);
    EXPECT_EQ(keys.size(), k.told ? 1u : 0u);
  }
  EXPECT_EQ(c.position().z, 4.0f);  // the child follows its moved parent
}

}  // namespace
}  // namespace ks::test
