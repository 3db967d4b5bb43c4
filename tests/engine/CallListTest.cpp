// The frame and physics-step loops visit only the scripts that have such calls of their own;
// what a call changes in the middle of a loop must come out as a walk over every script would.
#include "EngineFixture.h"

namespace ks::test {

/// Notes its frame and step calls; in the next one of the kind it is armed for, it does what
/// it was told to other objects (or itself), in order.
class Switcher : public Script {
 public:
  std::string label = "?";
  std::vector<std::pair<std::string, std::string>> onFrameDo, onStepDo;  // {act, path}

  void onFrame() override {
    calls().push_back(label + ":frame");
    act(onFrameDo);
  }
  void onPhysicsStep() override {
    calls().push_back(label + ":step");
    act(onStepDo);
  }
  void act(std::vector<std::pair<std::string, std::string>>& todo) {
    auto acts = std::move(todo);
    todo.clear();
    for (auto& [what, path] : acts) {
      Entity* e = path == "self" ? &entity() : runtime().findPath(path);
      if (what == "hide") e->setActive(false);
      if (what == "show") e->setActive(true);
      if (what == "disable") e->get<Switcher>()->setEnabled(false);
      if (what == "enable") e->get<Switcher>()->setEnabled(true);
      if (what == "destroy") runtime().destroy(*e);
    }
  }
  static void describe(ClassBuilder<Switcher>& c) { c.field("label", &Switcher::label); }
};

// Classes for the registration flags: none, one or both calls of their own, or inherited.
class Quiet : public Script {
 public:
  void onCreate() override {}
  void onZoneEntered(Entity&) override {}
  static void describe(ClassBuilder<Quiet>&) {}
};
class Stepper : public Script {
 public:
  void onPhysicsStep() override {}
  static void describe(ClassBuilder<Stepper>&) {}
};
class Framer : public Script {
 public:
  void onFrame() override {}
  static void describe(ClassBuilder<Framer>&) {}
};
class FramerChild : public Framer {
 public:
  static void describe(ClassBuilder<FramerChild>&) {}
};

TEST(CallListFlags, AClassHasTheCallsItOrAParentOverrides) {
  TypeRegistry types;
  registerScript<Quiet>(types, "Quiet");
  registerScript<Stepper>(types, "Stepper");
  registerScript<Framer>(types, "Framer");
  registerScript<FramerChild>(types, "FramerChild");
  registerScript<Switcher>(types, "Switcher");
  struct Case {
    const char* type;
    bool frame, step;
  };
  for (const Case& c :
       {Case{"Quiet", false, false}, Case{"Stepper", false, true}, Case{"Framer", true, false},
        Case{"FramerChild", true, false}, Case{"Switcher", true, true}}) {
    const ComponentType* t = types.find(c.type);
    ASSERT_NE(t, nullptr) << c.type;
    EXPECT_EQ(t->ownFrameCall, c.frame) << c.type;
    EXPECT_EQ(t->ownStepCall, c.step) << c.type;
  }
}

class CallListTest : public EngineTest {
 protected:
  /// Objects A..E in this order, each with a Switcher (and a script with no calls between
  /// them); E starts hidden and has never been live.
  void startScene() {
    std::string s = "{\"objects\": [";
    const char* names[] = {"A", "B", "C", "D", "E"};
    for (int i = 0; i < 5; ++i)
      s += std::string(i ? "," : "") + "{\"name\": \"" + names[i] +
           "\", \"active\": " + (i == 4 ? "false" : "true") +
           ", \"components\": [{\"type\": \"Quiet\"}, {\"type\": \"Switcher\", \"label\": \"" +
           names[i] + "\"}]}";
    start({{"Main", s + "]}"}});
    registerScript<Switcher>(rt->types(), "Switcher");
    registerScript<Quiet>(rt->types(), "Quiet");
    ASSERT_TRUE(rt->enterSceneNow("Main"));
    frames(1);
  }
  Switcher& at(const std::string& path) { return *rt->findPath(path)->get<Switcher>(); }
  /// The calls of one kind ("frame", "step") recorded since the last clear.
  std::vector<std::string> only(const std::string& kind) {
    std::vector<std::string> out;
    for (auto& c : calls())
      if (c.ends_with(":" + kind)) out.push_back(c.substr(0, c.find(':')));
    return out;
  }
};

TEST_F(CallListTest, ChangesMadeInAFrameCallShowInTheSamePassAsInAWalkOverEveryScript) {
  using Acts = std::vector<std::pair<std::string, std::string>>;
  struct Case {
    const char* name;
    std::vector<std::pair<std::string, std::string>> before;  // done before the frame
    std::string who;                                          // whose frame call acts
    Acts acts;
    std::vector<std::string> thisFrame, nextFrame;
  };
  const std::vector<std::string> all = {"A", "B", "C", "D"};
  const std::vector<Case> cases = {
      {"hiding a later one", {}, "/A", {{"hide", "/C"}}, {"A", "B", "D"}, {"A", "B", "D"}},
      {"hiding an earlier one", {}, "/C", {{"hide", "/A"}}, all, {"B", "C", "D"}},
      {"hiding itself", {}, "/B", {{"hide", "self"}}, all, {"A", "C", "D"}},
      {"disabling the next one", {}, "/B", {{"disable", "/C"}}, {"A", "B", "D"}, {"A", "B", "D"}},
      {"showing a later one", {{"hide", "/C"}}, "/A", {{"show", "/C"}}, all, all},
      {"showing an earlier one", {{"hide", "/A"}}, "/C", {{"show", "/A"}}, {"B", "C", "D"}, all},
      {"enabling a later one", {{"disable", "/D"}}, "/B", {{"enable", "/D"}}, all, all},
      {"hiding and showing one many times",
       {},
       "/A",
       {{"hide", "/C"}, {"show", "/C"}, {"hide", "/C"}, {"show", "/C"}},
       all,
       all},
      {"hiding the one before and the one after",
       {},
       "/B",
       {{"hide", "/A"}, {"hide", "/C"}},
       {"A", "B", "D"},
       {"B", "D"}},
      // A script shown for the first time starts before its first frame call, next frame.
      {"showing one never live", {}, "/A", {{"show", "/E"}}, all, {"A", "B", "C", "D", "E"}},
      // Released at the end of the frame: it still gets this frame's call.
      {"destroying a later one", {}, "/A", {{"destroy", "/C"}}, all, {"A", "B", "D"}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    startScene();
    for (auto& [what, path] : c.before) {
      Entity* e = rt->findPath(path);
      if (what == "hide") e->setActive(false);
      if (what == "disable") e->get<Switcher>()->setEnabled(false);
    }
    frames(1);
    calls().clear();
    at(c.who).onFrameDo = c.acts;
    frames(1, 0.001);  // too short for a physics step
    EXPECT_EQ(only("frame"), c.thisFrame);
    calls().clear();
    frames(1, 0.001);
    EXPECT_EQ(only("frame"), c.nextFrame);
    rt.reset();
  }
}

TEST_F(CallListTest, ChangesMadeInAStepCallShowInTheSameStepAndTheFrame) {
  startScene();
  at("/B").onStepDo = {{"hide", "/A"}, {"hide", "/C"}, {"show", "/E"}};
  calls().clear();
  rt->frame(0.02);  // one step
  EXPECT_EQ(only("step"), (std::vector<std::string>{"A", "B", "D"}));
  EXPECT_EQ(only("frame"), (std::vector<std::string>{"B", "D", "E"}));  // E started in between
  calls().clear();
  rt->frame(0.02);
  EXPECT_EQ(only("step"), (std::vector<std::string>{"B", "D", "E"}));
}

TEST_F(CallListTest, ScriptsOfAReleasedSceneOrObjectGetNoCalls) {
  startScene();
  rt->destroy(*rt->findPath("/B"));
  frames(1);
  calls().clear();
  frames(1);
  EXPECT_EQ(only("frame"), (std::vector<std::string>{"A", "C", "D"}));
  ASSERT_TRUE(rt->enterSceneNow("Main"));  // the same scene afresh: its new scripts only
  calls().clear();
  frames(1);
  EXPECT_EQ(only("frame"), (std::vector<std::string>{"A", "B", "C", "D"}));
}

}  // namespace ks::test
