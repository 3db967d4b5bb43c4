// Services a runtime keeps: found by type, one of each (a second takes the first one's place),
// released before the objects, the last kept first; each runtime's its own. PartCache: a
// component found once and looked up again only when it may have changed.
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

TEST_F(EngineTest, ListedServicesAreEachRuntimesOwnAndGoOnlyWhenTheListedOneIsTakenOff) {
  start({{"One", recorderScene({{"A", true}})}});
  RuntimeOptions o;
  o.assetDir = dir.string();
  Runtime other(std::move(o));
  Noting a(*rt, "a"), b(*rt, "b");
  rt->listService(&a);
  EXPECT_EQ(rt->service<Noting>(), &a);
  EXPECT_EQ(other.service<Noting>(), nullptr) << "a service listed on one runtime only";
  EXPECT_EQ(rt->service<OtherNoting>(), nullptr);
  other.listService(&b);
  rt->unlistService(&b);
  EXPECT_EQ(rt->service<Noting>(), &a) << "b is not the one listed here";
  rt->unlistService(&a);
  EXPECT_EQ(rt->service<Noting>(), nullptr);
  EXPECT_EQ(other.service<Noting>(), &b);
  other.unlistService(&b);
}

TEST_F(EngineTest, PartCacheFollowsTheObjectAndComponentsAddedLater) {
  start({{"One", recorderScene({{"A", true}, {"B", true}})}});
  ASSERT_TRUE(rt->enterSceneNow("One"));
  Entity& a = *rt->findPath("/A");
  Entity& b = *rt->findPath("/B");
  auto add = [&](Entity& e, const char* type) {
    const ComponentType* t = rt->types().find(type);
    auto c = t->create();
    Component* made = c.get();
    e.addComponent(std::move(c), *t);
    return made;
  };
  PartCache<Recorder> recorder;
  PartCache<Collider> collider;
  EXPECT_EQ(recorder.of(a), a.get<Recorder>());
  EXPECT_EQ(recorder.of(b), b.get<Recorder>()) << "another object: looked up again";
  EXPECT_NE(recorder.of(a), recorder.of(b));
  EXPECT_EQ(collider.of(a), nullptr);
  Component* first = add(a, "Collider");
  EXPECT_EQ(collider.of(a), first) << "a component added since the last look";
  add(a, "Collider");
  EXPECT_EQ(collider.of(a), first) << "still the first one, as get() finds it";
}

}  // namespace ks::test
