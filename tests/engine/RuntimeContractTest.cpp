/*
 * Pins down the order and timing that scripts may rely on: creation before start, start before
 * frame calls, physics steps before frames, waits in game time, and what survives a load. Each
 * test starts a runtime from scene texts, usually enters one at once, and advances it with
 * frames(). Recorder components append label:call entries to the log behind calls(), which
 * countCalls() and indexOf() read. That log grows through a whole test unless it is cleared, so a
 * count is the total since the last clear, not since the last frame.
 */
#include <cmath>
#include <limits>

#include "EngineFixture.h"

namespace ks::test {

TEST_F(EngineTest, CreationRunsBeforeStartAndStartBeforeFrame) {
  start({{"One", recorderScene({{"A", true}, {"B", true}, {"Hidden", false}})}});
  ASSERT_TRUE(rt->enterSceneNow("One"));
  // Creation calls of the whole scene, none of the inactive object, before any start.
  EXPECT_EQ(calls(), (std::vector<std::string>{"A:create", "A:enabled", "B:create", "B:enabled"}));
  frames(1);
  // B's start against A's frame is the telling pair: a loop that started and then framed each
  // object in turn would log A:start, A:frame, B:start and fail here.
  EXPECT_LT(indexOf("B:start"), indexOf("A:frame"));
  EXPECT_LT(indexOf("A:start"), indexOf("A:frame"));
  EXPECT_EQ(countCalls("Hidden:create"), 0u);

  // Activated later: created at once, started before its first frame.
  calls().clear();
  rt->findPath("/Hidden")->setActive(true);
  EXPECT_EQ(calls(), (std::vector<std::string>{"Hidden:create", "Hidden:enabled"}));
  frames(1);
  EXPECT_LT(indexOf("Hidden:start"), indexOf("Hidden:frame"));

  // Deactivated: disabled call, then no calls at all.
  calls().clear();
  rt->findPath("/A")->setActive(false);
  frames(3);
  EXPECT_EQ(countCalls("A:disabled"), 1u);
  EXPECT_EQ(countCalls("A:frame"), 0u);
  // Shown again: enabled, no second creation or start.
  rt->findPath("/A")->setActive(true);
  frames(1);
  EXPECT_EQ(countCalls("A:create"), 0u);
  EXPECT_EQ(countCalls("A:start"), 0u);
  EXPECT_EQ(countCalls("A:enabled"), 1u);
}

TEST_F(EngineTest, PhysicsStepsComeBeforeFrameCallsAtFiftyHertz) {
  start({{"One", recorderScene({{"A", true}})}});
  ASSERT_TRUE(rt->enterSceneNow("One"));
  frames(1, 0.05);  // 2.5 steps' worth: two steps this frame
  EXPECT_EQ(countCalls("A:step"), 2u);
  EXPECT_LT(indexOf("A:step"), indexOf("A:frame"));
  frames(1, 0.05);  // the half step carried over completes a third
  // Two steps before plus three now: the 0.01 s left over and the new 0.05 s make 0.06 s, three
  // steps of 0.02 s.
  EXPECT_EQ(countCalls("A:step"), 5u);
  rt->setTimeScale(0);
  calls().clear();
  frames(100);
  EXPECT_EQ(countCalls("A:step"), 0u);
  EXPECT_EQ(countCalls("A:frame"), 100u);
}

TEST_F(EngineTest, WaitsRunInScaledGameTime) {
  start({{"One", recorderScene({{"A", true}})}});
  ASSERT_TRUE(rt->enterSceneNow("One"));
  frames(1);
  // At 0.01 the one-second wait takes 100 s of real time; checking at 99 s and again at 101 s
  // leaves room for rounding on both sides.
  rt->setTimeScale(0.01);
  recorder("/A")->startSequence("Waiter");
  EXPECT_EQ(countCalls("A:waiting"), 1u);  // runs at once up to its first wait
  frames(60 * 99);                         // 99 s of real time = 0.99 s of game time
  EXPECT_EQ(countCalls("A:waited"), 0u);
  frames(60 * 2);
  EXPECT_EQ(countCalls("A:waited"), 1u);

  rt->setTimeScale(0);
  recorder("/A")->startSequence("Waiter");
  frames(60 * 600);
  EXPECT_EQ(countCalls("A:waited"), 1u) << "a wait never ends while time stands still";
  rt->setTimeScale(1);
  frames(61);
  EXPECT_EQ(countCalls("A:waited"), 2u);
}

TEST_F(EngineTest, WaitOfZeroEndsInALaterFrame) {
  start({{"One", recorderScene({{"A", true}})}});
  ASSERT_TRUE(rt->enterSceneNow("One"));
  frames(1);
  auto* r = recorder("/A");
  // Here the sequence itself is passed along with its name. It runs up to its wait inside
  // startSequence(), and even a wait of zero gives way until a frame has run.
  r->startSequence("Zero", r->Zero());
  EXPECT_EQ(countCalls("A:after"), 0u);
  frames(1);
  EXPECT_EQ(countCalls("A:after"), 1u);
}

TEST_F(EngineTest, StopByNameStopsEverySequenceOfThatName) {
  start({{"One", recorderScene({{"A", true}})}});
  ASSERT_TRUE(rt->enterSceneNow("One"));
  frames(1);
  auto* r = recorder("/A");
  r->startSequence("Counter");
  r->startSequence("Counter");
  r->startSequence("Waiter");
  frames(2);
  EXPECT_EQ(countCalls("A:tick"), 4u);
  r->stopSequences("Counter");
  // Long enough for the one-second Waiter to finish, which shows that the stop went by name and
  // not by object.
  frames(70);
  EXPECT_EQ(countCalls("A:tick"), 4u);
  EXPECT_EQ(countCalls("A:waited"), 1u) << "other names run on";
}

TEST_F(EngineTest, SequencesEndWithTheirObject) {
  start({{"One", recorderScene({{"A", true}})}});
  ASSERT_TRUE(rt->enterSceneNow("One"));
  frames(1);
  recorder("/A")->startSequence("Counter");
  frames(1);
  // Off and on again with no frame between: being active once more does not bring the sequence
  // back, so the tick from the first frame stays the only one.
  rt->findPath("/A")->setActive(false);
  rt->findPath("/A")->setActive(true);
  frames(3);
  EXPECT_EQ(countCalls("A:tick"), 1u) << "deactivation ends sequences";
  recorder("/A")->startSequence("Counter");
  rt->destroy(*rt->findPath("/A"));
  frames(3);
  EXPECT_EQ(rt->scheduler().runningCount(), 0u);
}

TEST_F(EngineTest, ScheduledCallsRunAfterTheirDelayAndCanBeCancelled) {
  start({{"One", recorderScene({{"A", true}, {"B", true}})}});
  ASSERT_TRUE(rt->enterSceneNow("One"));
  frames(1);
  recorder("/A")->callLater("Ping", 0.5);
  recorder("/B")->callLater("Ping", 0.5);
  recorder("/B")->callLater("Ping", 2.0);
  frames(29);
  EXPECT_EQ(recorder("/A")->pings, 0);
  frames(2);
  EXPECT_EQ(recorder("/A")->pings, 1);
  EXPECT_EQ(recorder("/B")->pings, 1);
  recorder("/B")->cancelCalls();
  // B's two-second call would have come at frame 120, well within these 200, so the unchanged
  // count is the cancel at work. A's count shows that a call runs once and does not repeat.
  frames(200);
  EXPECT_EQ(recorder("/B")->pings, 1);
  EXPECT_EQ(recorder("/A")->pings, 1);
}

TEST_F(EngineTest, ReloadKeepsClassLevelFieldsAndResetsTheRest) {
  start({{"One", recorderScene({{"A", true}})}});
  ASSERT_TRUE(rt->enterSceneNow("One"));
  frames(1);
  // pings belongs to the component and is back at 0 in the new one; starts is static and counts on
  // over the reload, once for each of the two lives of A.
  recorder("/A")->pings = 7;
  Ref<Entity> old = rt->findPath("/A")->ref();
  rt->reloadScene();
  EXPECT_TRUE(old) << "a reload takes effect after the frame";
  frames(1);
  EXPECT_FALSE(old) << "a reference into the unloaded scene reads as none";
  frames(1);
  EXPECT_EQ(recorder("/A")->pings, 0);
  EXPECT_EQ(Recorder::starts, 2);
  EXPECT_EQ(rt->types().global("Recorder.starts")->get(), "2");
}

TEST_F(EngineTest, BackgroundLoadHoldsAtNinetyPercentUntilAllowed) {
  start({{"One", recorderScene({{"A", true}})}, {"Two", recorderScene({{"B", true}})}});
  ASSERT_TRUE(rt->enterSceneNow("One"));
  auto op = rt->loadSceneInBackground("Two");
  ASSERT_TRUE(op);
  std::vector<float> seen;
  for (int i = 0; i < 10; ++i) {
    frames(1);
    seen.push_back(op->progress());
  }
  // seen[2] is the progress after the third frame, half of the 0.9 at which the load then waits.
  EXPECT_FLOAT_EQ(seen[2], 0.45f);
  EXPECT_FLOAT_EQ(seen.back(), 0.9f);
  EXPECT_EQ(rt->sceneName(), "One");
  EXPECT_EQ(countCalls("B:create"), 0u) << "nothing of the held scene runs";
  op->allowActivation = true;
  frames(1);
  EXPECT_TRUE(op->done());
  EXPECT_FLOAT_EQ(op->progress(), 1.0f);
  EXPECT_EQ(rt->sceneName(), "Two");
  EXPECT_EQ(countCalls("B:create"), 1u);

  EXPECT_EQ(rt->loadSceneInBackground("Nowhere"), nullptr);
  EXPECT_TRUE(rt->log().contains("not in the build"));
}

TEST_F(EngineTest, KeptObjectsSurviveLoadsAndFindingSkipsInactive) {
  start({{"One", recorderScene({{"A", true}, {"Off", false}})},
         {"Two", recorderScene({{"B", true}})}});
  ASSERT_TRUE(rt->enterSceneNow("One"));
  rt->findPath("/A")->setTag("Keeper");
  rt->keepAcrossLoads(*rt->findPath("/A"));
  EXPECT_EQ(rt->findActive("Off"), nullptr);
  rt->loadScene("Two");
  frames(2);
  EXPECT_EQ(rt->sceneName(), "Two");
  ASSERT_NE(rt->findActiveByTag("Keeper"), nullptr);
  EXPECT_EQ(countCalls("A:create"), 1u);
  EXPECT_GT(countCalls("A:frame"), 0u);
}

TEST_F(EngineTest, ZoneCallsSurviveAScriptDestroyingTheOtherObject) {
  start({{"One", recorderScene({{"Car", true}, {"Coin", true}})}});
  ASSERT_TRUE(rt->enterSceneNow("One"));
  frames(1);
  recorder("/Car")->destroyOtherOnZone = true;
  Entity* coin = rt->findPath("/Coin");
  Ref<Entity> coinRef = coin->ref();
  // Car's recorder destroys Coin while the call is still being handed out. Coin is released by the
  // end of the frame, after which the raw pointer must not be used and only coinRef can be asked.
  rt->zoneCall(*coin, *rt->findPath("/Car"), true);
  frames(1);
  EXPECT_FALSE(coinRef);
  EXPECT_EQ(countCalls("Car:enter Coin"), 1u);
  EXPECT_EQ(rt->findActive("Coin"), nullptr);
}

TEST_F(EngineTest, RandomRangeIsHalfOpenAndRepeatsWithTheSeed) {
  start({{"One", recorderScene({})}});
  std::vector<int> a, b;
  rt->seed(42);
  // 200 draws from three values make it practically certain that both ends turn up, 0 included and
  // 3 left out.
  for (int i = 0; i < 200; ++i) a.push_back(rt->randomRange(0, 3));
  rt->seed(42);
  for (int i = 0; i < 200; ++i) b.push_back(rt->randomRange(0, 3));
  EXPECT_EQ(a, b);
  EXPECT_EQ(*std::min_element(a.begin(), a.end()), 0);
  EXPECT_EQ(*std::max_element(a.begin(), a.end()), 2);
  // An empty range gives back its low end.
  EXPECT_EQ(rt->randomRange(5, 5), 5);
}

TEST_F(EngineTest, ButtonsPressOnlyWhenLiveAndPressable) {
  start({{"One", R"({"objects": [
    {"name": "Target", "components": [{"type": "Recorder", "label": "T"}]},
    {"name": "Go", "components": [{"type": "Button", "onPress": [
        {"target": "/Target", "call": "Recorder.Say", "arg": "hello"},
        {"target": "/Target", "call": "Recorder.Ping"}]}]}]})"}});
  ASSERT_TRUE(rt->enterSceneNow("One"));
  auto* b = rt->findPath("/Go")->get<Button>();
  EXPECT_TRUE(b->press());
  EXPECT_EQ(countCalls("T:say hello"), 1u);
  EXPECT_EQ(recorder("/Target")->pings, 1);
  b->pressable = false;
  EXPECT_FALSE(b->press());
  b->pressable = true;
  // Still pressable but in an inactive object: either condition alone is enough to refuse, and a
  // refused press makes none of its calls.
  rt->findPath("/Go")->setActive(false);
  EXPECT_FALSE(b->press());
  EXPECT_EQ(recorder("/Target")->pings, 1);
}

}  // namespace ks::test

namespace ks::test {

// Trickster stands before Recorder in T, so its action runs before that Recorder is created. A and
// B lie on either side to show whether the walk over the scene goes on. The word is pasted into
// the JSON unescaped and so must be plain.
std::string tricksterScene(const std::string& what) {
  return R"({"objects": [
    {"name": "A", "components": [{"type": "Recorder", "label": "A"}]},
    {"name": "T", "components": [{"type": "Trickster", "onCreateDo": ")" +
         what + R"("},
       {"type": "Recorder", "label": "T"}],
     "children": [{"name": "Kid", "components": [{"type": "Recorder", "label": "Kid"}]}]},
    {"name": "B", "components": [{"type": "Recorder", "label": "B"}]}]})";
}

TEST_F(EngineTest, CreationCallsMayDestroyKeepOrHideTheirOwnObject) {
  start({{"Destroy", tricksterScene("destroy")},
         {"Keep", tricksterScene("keep")},
         {"Hide", tricksterScene("hide")},
         {"Other", recorderScene({{"C", true}})}});

  ASSERT_TRUE(rt->enterSceneNow("Destroy"));
  EXPECT_NE(rt->findPath("/T"), nullptr) << "released at the end of the frame, not mid-entry";
  frames(1);
  EXPECT_EQ(rt->findPath("/T"), nullptr);
  EXPECT_EQ(countCalls("T:start"), 0u) << "an object on its way out does not start";
  EXPECT_EQ(countCalls("B:start"), 1u);

  calls().clear();
  ASSERT_TRUE(rt->enterSceneNow("Keep"));
  EXPECT_EQ(countCalls("B:create"), 1u) << "the rest of the scene is entered";
  rt->loadScene("Other");
  frames(2);
  EXPECT_NE(rt->findPath("/T/Kid"), nullptr);
  EXPECT_GT(countCalls("Kid:frame"), 0u);
  // A kept object outlives scene changes, so T has to go by hand or the next scene would have two
  // objects at /T.
  rt->destroy(*rt->findPath("/T"));
  frames(1);

  calls().clear();
  ASSERT_TRUE(rt->enterSceneNow("Hide"));
  frames(2);
  EXPECT_FALSE(rt->findPath("/T")->activeInScene());
  EXPECT_EQ(countCalls("T:enabled"), 0u) << "components after the hiding one never went live";
  // A disabled call answers an earlier enabled one, so components that never went live get
  // neither.
  EXPECT_EQ(countCalls("T:disabled"), 0u);
  EXPECT_EQ(countCalls("Kid:create"), 0u) << "children of a hidden object are not created";
  EXPECT_EQ(countCalls("B:start"), 1u);
  rt->findPath("/T")->setActive(true);
  frames(1);
  EXPECT_EQ(countCalls("T:create"), 1u);
  EXPECT_EQ(countCalls("Kid:start"), 1u);
}

// An infinite time scale left the physics catch-up unable to drain (the frame never ended);
// 1e12 took as many steps as the frame was long.
TEST_F(EngineTest, NoTimeScaleHangsAFrame) {
  start({{"One", recorderScene({{"A", true}})}});
  ASSERT_TRUE(rt->enterSceneNow("One"));
  EXPECT_FALSE(rt->setTimeScale(std::numeric_limits<double>::infinity()));
  EXPECT_FALSE(rt->setTimeScale(std::nan("")));
  EXPECT_EQ(rt->timeScale(), 1.0) << "a refused scale changes nothing";
  EXPECT_TRUE(rt->setTimeScale(1e12));
  // A finite scale that is too large is accepted and cut to the limit, whereas infinity and NaN
  // are refused.
  EXPECT_EQ(rt->timeScale(), Runtime::kMaxTimeScale);
  frames(3);
  // Less than one step may remain after the frame, or the backlog would be carried on into the
  // next.
  EXPECT_LT(rt->clock().physicsAccumulator, Clock::kPhysicsStep);
  EXPECT_EQ(countCalls("A:step"), 3u * 8u) << "at most eight physics steps a frame";
}

}  // namespace ks::test
