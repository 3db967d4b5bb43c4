// Pins the order of one frame's steps: one frame that uses every step, recorded call by call.
#include "EngineFixture.h"

namespace ks::test {

/// Notes the system calls and, in its physics step, reports a zone call and shows an object.
class FrameProbe : public RuntimeSystem {
 public:
  void frameBegins(Runtime& rt) override {
    // The frame before left the clock at 1/60 s; this one moves it past 0.02 s.
    calls().push_back(rt.clock().time > 0.02 ? "sys:begin (clock advanced)" : "sys:begin");
  }
  void physicsStep(Runtime& rt, double) override {
    calls().push_back("sys:step");
    if (Entity* a = rt.findPath("/A")) rt.zoneCall(*a, *rt.findPath("/Zone"), true);
    if (Entity* late = rt.findPath("/Late")) late->setActive(true);
  }
  void frameEnds(Runtime&) override { calls().push_back("sys:end"); }
};

TEST_F(EngineTest, OneFrameRunsItsStepsInOrder) {
  start({{"One", recorderScene({{"A", true}, {"Zone", true}, {"Early", false}, {"Late", false}})},
         {"Two", recorderScene({{"B", true}})}});
  ASSERT_TRUE(rt->enterSceneNow("One"));
  frames(1);
  FrameProbe probe;
  rt->addSystem(&probe);

  rt->findPath("/Early")->setActive(true);  // created now, starts in the frame
  recorder("/A")->startSequence("Counter");
  recorder("/A")->callLater("Ping", 0);
  rt->loadScene("Two");
  // Only A, Early and Late speak from here: the rest of the scene stays out of the record.
  recorder("/Zone")->label = "-";
  calls().clear();

  rt->frame(0.01);  // with what the first frame left over: one physics step
  rt->removeSystem(&probe);
  std::erase_if(calls(), [](const std::string& c) { return c.starts_with("-:"); });
  EXPECT_EQ(calls(),
            (std::vector<std::string>{"sys:begin (clock advanced)",  // 1. clock, frame begins
                                      "Early:start",                 // 2. starts due
                                      "sys:step",
                                      "A:enter Zone",  // 3. the world steps and reports,
                                      "Late:create",
                                      "Late:enabled",  //    (shown by the step)
                                      "A:step",
                                      "Early:step",  //    then scripts' steps
                                      "Late:start",  // 4. starts due, then frames
                                      "A:frame",
                                      "Early:frame",
                                      "Late:frame",  //
                                      "A:tick",      // 5. sequences resume
                                      "A:ping",      // 6. scheduled calls
                                      "A:disabled",
                                      "Early:disabled",
                                      "Late:disabled",  // 7. scene released,
                                      "B:create",
                                      "B:enabled",   //    the next one entered
                                      "sys:end"}));  // 8. frame ends
}

/// Systems that each hook into one part of the frame only, named by their label.
class OneHook : public RuntimeSystem {
 public:
  enum Part { Begins, Step, Ends };
  OneHook(Part part, std::string label) : part_(part), label_(std::move(label)) {}
  void frameBegins(Runtime&) override {
    if (part_ == Begins) calls().push_back(label_);
  }
  void physicsStep(Runtime& rt, double dt) override {
    if (part_ == Step)
      calls().push_back(label_);
    else
      RuntimeSystem::physicsStep(rt, dt);  // the do-nothing one: never called again
  }
  void frameEnds(Runtime& rt) override {
    if (part_ == Ends)
      calls().push_back(label_);
    else
      RuntimeSystem::frameEnds(rt);
  }

 private:
  Part part_;
  std::string label_;
};

/// Leaves every hook as it is: none of them does anything.
class NoHooks : public RuntimeSystem {};

// A system's hooks that do nothing stop being called; the others go on every frame, in the
// order the systems were added, whichever systems come and go.
TEST_F(EngineTest, SystemsKeepTheirHooksInOrderFrameAfterFrame) {
  start({{"One", recorderScene({})}});
  ASSERT_TRUE(rt->enterSceneNow("One"));
  NoHooks idle;
  OneHook ends1(OneHook::Ends, "end1"), step(OneHook::Step, "step"),
      begins(OneHook::Begins, "begin"), ends2(OneHook::Ends, "end2");
  for (RuntimeSystem* s : std::initializer_list<RuntimeSystem*>{&idle, &ends1, &step, &begins})
    rt->addSystem(s);
  const std::vector<std::string> frame = {"begin", "step", "end1"};
  for (int i = 0; i < 3; ++i) {
    SCOPED_TRACE("frame " + std::to_string(i));
    calls().clear();
    rt->frame(0.02);
    EXPECT_EQ(calls(), frame);
  }
  rt->addSystem(&ends2);
  rt->removeSystem(&ends1);
  calls().clear();
  rt->frame(0.04);  // two steps
  EXPECT_EQ(calls(), (std::vector<std::string>{"begin", "step", "step", "end2"}));
  // One that takes itself out and goes in its own hook, its other hooks idle: the pass goes on
  // without reading it again.
  struct Leaving : RuntimeSystem {
    std::unique_ptr<RuntimeSystem>* owner = nullptr;
    void frameEnds(Runtime& rt) override {
      calls().push_back("gone");
      rt.removeSystem(this);
      owner->reset();
    }
  };
  std::unique_ptr<RuntimeSystem> leaving = std::make_unique<Leaving>();
  static_cast<Leaving&>(*leaving).owner = &leaving;
  rt->addSystem(leaving.get());
  calls().clear();
  rt->frame(0.02);
  rt->frame(0.02);
  EXPECT_EQ(calls(),
            (std::vector<std::string>{"begin", "step", "end2", "gone", "begin", "step", "end2"}));
  EXPECT_EQ(leaving, nullptr);
  for (RuntimeSystem* s : std::initializer_list<RuntimeSystem*>{&idle, &step, &begins, &ends2})
    rt->removeSystem(s);
  calls().clear();
  rt->frame(0.02);
  EXPECT_EQ(calls(), std::vector<std::string>{});
}

}  // namespace ks::test
