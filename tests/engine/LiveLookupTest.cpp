// Lookups asked every frame (the first live component of a class, the live ones of a class)
// keep their answer between frames: every change of what is live must show in the next answer.
#include <functional>

#include "engine/AddPart.h"
#include "engine/EngineFixture.h"

namespace ks::test {
namespace {

/// A:  first in creation order; B under Holder; C hidden at first.
const char* kScene = R"({"objects": [
  {"name": "A", "components": [{"type": "Recorder", "label": "A"}]},
  {"name": "Holder", "children": [
    {"name": "B", "components": [{"type": "Recorder", "label": "B"}]}]},
  {"name": "C", "active": false, "components": [{"type": "Recorder", "label": "C"}]}]})";

class LiveLookupTest : public EngineTest {
 protected:
  std::string found() {
    Recorder* r = rt->findComponent<Recorder>();
    return r ? r->label : "none";
  }
  std::string live() {
    std::string out;
    for (Component* c : rt->liveComponentsOf<Recorder>()) out += static_cast<Recorder*>(c)->label;
    return out;
  }
  Entity& at(const std::string& path) { return *rt->findPath(path); }
};

TEST_F(LiveLookupTest, AnswersFollowEveryChangeOfWhatIsLive) {
  start({{"One", kScene}});
  ASSERT_TRUE(rt->enterSceneNow("One"));
  frames(1);
  struct Case {
    const char* change;
    std::function<void()> apply;
    const char* found;  // the first live one, else the first there is
    const char* live;
  };
  const Case cases[] = {
      {"as loaded", [] {}, "A", "AB"},
      {"A hidden", [&] { at("/A").setActive(false); }, "B", "B"},
      {"B's parent hidden", [&] { at("/Holder").setActive(false); }, "A", ""},
      {"C shown", [&] { at("/C").setActive(true); }, "C", "C"},
      {"B's parent shown", [&] { at("/Holder").setActive(true); }, "B", "BC"},
      {"B switched off", [&] { at("/Holder/B").get<Recorder>()->setEnabled(false); }, "C", "C"},
      {"A shown", [&] { at("/A").setActive(true); }, "A", "AC"},
      {"B switched on", [&] { at("/Holder/B").get<Recorder>()->setEnabled(true); }, "A", "ABC"},
      {"A released",
       [&] {
         rt->destroy(at("/A"));
         frames(1);
       },
       "B", "BC"},
      {"one added to C", [&] { addPart<Recorder>(at("/C"), "Recorder")->label = "D"; }, "B", "BCD"},
      {"B's parent released",
       [&] {
         rt->destroy(at("/Holder"));
         frames(1);
       },
       "C", "CD"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.change);
    found();  // asked before the change too, as a script asks every frame
    c.apply();
    EXPECT_EQ(found(), c.found);
    EXPECT_EQ(live(), c.live);
  }
  rt->loadScene("One");
  frames(1);
  EXPECT_EQ(live(), "AB");  // the scene again, nothing of the old one
}

}  // namespace
}  // namespace ks::test
