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

// A change goes down only to parts whose pose was read since the last one; whatever is read
// afterwards, at any depth and in any order, follows every move, and a watched part is told.
TEST_F(EngineTest, PartsFollowTheirParentWhicheverWereReadBetweenMoves) {
  start({{"One", R"({"objects": [{"name": "P", "children": [
                      {"name": "C", "position": [0, 1, 0], "children": [
                        {"name": "G", "position": [0, 0, 1]}]},
                      {"name": "D", "position": [2, 0, 0]}]}]})"}});
  ASSERT_TRUE(rt->enterSceneNow("One"));
  Entity& p = *rt->findPath("/P");
  Entity& c = *rt->findPath("/P/C");
  Entity& g = *rt->findPath("/P/C/G");
  Entity& d = *rt->findPath("/P/D");
  std::vector<std::uint32_t> keys;
  float x = 0;
  // The parts read before each of three moves of P (none read in between), then all of them.
  struct Case {
    std::vector<Entity*> first, second, third;
  };
  const Case cases[] = {{{&g}, {}, {}},       {{}, {&c}, {}},       {{&d}, {}, {&g}},
                        {{&c, &d}, {&g}, {}}, {{&g, &d}, {}, {&c}}, {{}, {}, {}}};
  for (size_t i = 0; i < std::size(cases); ++i) {
    SCOPED_TRACE("case " + std::to_string(i));
    for (const auto* reads : {&cases[i].first, &cases[i].second, &cases[i].third}) {
      for (Entity* e : *reads) (void)e->position();
      p.setLocalPosition({x += 1, 0, 0});
    }
    EXPECT_EQ(c.position().x, x);
    EXPECT_EQ(g.position().x, x);
    EXPECT_EQ(g.position().z, 1.0f);
    EXPECT_EQ(d.position().x, x + 2);
  }
  // A watched part two levels down is told of a move while its pose had been read.
  g.watch(9);
  rt->takeWatchedChanges(keys);
  p.setLocalPosition({x += 1, 0, 0});
  rt->takeWatchedChanges(keys);
  EXPECT_EQ(keys, std::vector<std::uint32_t>{9});
  // Turned, not moved: the parts swing round with it.
  (void)g.position();
  p.setLocalRotation(Quat::euler(0, 90, 0));
  EXPECT_NEAR(d.position().z, -2.0f, 1e-5f);
  EXPECT_NEAR(g.position().x, x + 1, 1e-5f);
}

}  // namespace
}  // namespace ks::test
