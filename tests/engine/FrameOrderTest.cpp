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

}  // namespace ks::test
