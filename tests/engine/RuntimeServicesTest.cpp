// Services a runtime keeps: found by type, one of each (a second takes the first one's place),
// released before the objects, the last kept first.
#include "EngineFixture.h"

namespace ks::test {

/// Notes its release, and whether the scene's object was still there to see it.
struct Noting {
  Noting(Runtime& r, std::string n) : rt(r), name(std::move(n)) {}
  Runtime& rt;
  std::string name;
  ~Noting() {
    calls().push_back(name + ":released" + (rt.findPath("/A") ? " (objects there)" : ""));
  }
};
struct OtherNoting : Noting {
  using Noting::Noting;
};

TEST_F(EngineTest, ServicesAreFoundByTypeAndGoBeforeTheObjectsLastKeptFirst) {
  start({{"One", recorderScene({{"A", true}})}});
  ASSERT_TRUE(rt->enterSceneNow("One"));
  EXPECT_EQ(rt->service<Noting>(), nullptr);
  Noting& first = rt->keepService(std::make_unique<Noting>(*rt, "first"));
  rt->keepService(std::make_unique<OtherNoting>(*rt, "other"));
  EXPECT_EQ(rt->service<Noting>(), &first);
  Noting& second = rt->keepService(std::make_unique<Noting>(*rt, "second"));
  EXPECT_EQ(rt->service<Noting>(), &second);
  EXPECT_EQ(calls().back(), "first:released (objects there)") << "a second of a type replaces it";
  calls().clear();
  rt.reset();
  EXPECT_EQ(calls(), (std::vector<std::string>{"other:released (objects there)",
                                               "second:released (objects there)", "A:disabled"}));
}

}  // namespace ks::test
