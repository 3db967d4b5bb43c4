// The options in the saved-progress store: defaults, damaged or out-of-range values falling
// back with one log line, values surviving a restart, and rebinding with its conflicts.
#include <gtest/gtest.h>

#include <memory>
#include <string>

#include "engine/PrefStore.h"
#include "engine/Runtime.h"
#include "game/state/Options.h"
#include "store/StoreTestSupport.h"

namespace ks {
namespace {

// Two runtimes built one after the other on the same path stand for two launches of the game. Echo
// is off to keep expected log lines out of the test output; lines() still holds them for the
// checks.
std::unique_ptr<Runtime> runtimeOn(const std::string& storeFile) {
  RuntimeOptions o;
  o.assetDir = KERBSIDE_ASSET_DIR;
  o.prefs = std::make_unique<PrefStore>(storeFile, [](const std::string&) {});
  auto rt = std::make_unique<Runtime>(std::move(o));
  rt->log().setEcho(false);
  return rt;
}

// With no store handed over, each call starts from the default options, whatever another test has
// set.
std::unique_ptr<Runtime> runtimeInMemory() {
  RuntimeOptions o;
  o.assetDir = KERBSIDE_ASSET_DIR;
  auto rt = std::make_unique<Runtime>(std::move(o));
  rt->log().setEcho(false);
  return rt;
}

// Counts lines, not occurrences: the comparison adds 0 or 1, so a line holding the text twice
// still counts once.
size_t linesNaming(Runtime& rt, const std::string& text) {
  size_t n = 0;
  for (const std::string& l : rt.log().lines()) n += l.find(text) != std::string::npos;
  return n;
}

TEST(OptionsStore, FreshStoreReadsTheDefaults) {
  auto rt = runtimeInMemory();
  Options& o = Options::of(*rt);
  EXPECT_TRUE(o.parkingSensors());
  EXPECT_TRUE(o.guideLines());
  EXPECT_TRUE(o.ghostCar());
  EXPECT_TRUE(o.shadows());
  EXPECT_FLOAT_EQ(o.renderScale(), 1.0f);
  EXPECT_FALSE(o.colourBlind());
  EXPECT_EQ(o.word("resolution"), "1280x720");
  EXPECT_EQ(o.word("throttleKey"), "up");
  EXPECT_EQ(o.word("throttleKey2"), "w");
  EXPECT_EQ(o.word("throttlePad"), "pad right trigger");
  EXPECT_EQ(o.word("orbitPad"), "pad left shoulder");
  EXPECT_EQ(&Options::of(*rt), &o);  // one per runtime
  // A value missing from the store is not damage, so reading a default logs nothing.
  EXPECT_TRUE(rt->log().lines().empty());
}

TEST(OptionsStore, DamagedOrOutOfRangeValueFallsBackWithOneLogLine) {
  struct Case {
    const char* option;
    const char* stored;
    const char* expected;
  };
  // The rows fail in different ways: 9 and 0.1 are numbers out of range, nan passes plain
  // less-than and greater-than checks, 1e400 is too large for a double, and "pad a" is a real
  // control offered to a key slot.
  const Case cases[] = {
      {"shadows", "maybe", "1"},
      {"renderScale", "abc", "1"},
      {"renderScale", "9", "1"},
      {"renderScale", "0.1", "1"},
      {"renderScale", "nan", "1"},
      {"padDeadZone", "1e400", "0.15"},
      {"resolution", "12x7", "1280x720"},
      {"throttleKey", "warp", "up"},
      {"throttlePad", "pad z", "pad right trigger"},
      {"handbrakeKey", "pad a", "space"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(std::string(c.option) + " = " + c.stored);
    auto rt = runtimeInMemory();
    const OptionKey* k = Options::find(c.option);
    ASSERT_NE(k, nullptr);
    // The bad text goes in before this runtime's first Options::of, as if an earlier run had left
    // it there.
    rt->prefs().setString(k->name(), c.stored);
    Options& o = Options::of(*rt);
    EXPECT_EQ(o.word(c.option), c.expected);
    // Both counts are needed: this one shows that the line names the stored key, the next that
    // nothing else was logged.
    EXPECT_EQ(linesNaming(*rt, k->name()), 1u);
    EXPECT_EQ(rt->log().lines().size(), 1u);
    // The stored text is left as it was: nothing the player had is overwritten unasked.
    EXPECT_EQ(rt->prefs().getString(k->name()), c.stored);
  }
}

TEST(OptionsStore, ValuesSurviveARestart) {
  // Declared first, so it outlives both runtimes that use its store.
  test::ScratchDir dir;
  {
    // The inner scope destroys this runtime before the second opens the file, so the values can
    // only come back through the store.
    auto rt = runtimeOn(dir.store());
    Options& o = Options::of(*rt);
    EXPECT_EQ(o.set("renderScale", "0.75"), "");
    EXPECT_EQ(o.set("colourBlind", "on"), "");
    EXPECT_EQ(o.set("resolution", "1600x900"), "");
    EXPECT_TRUE(o.bind("throttleKey", "i").done);
  }
  auto rt = runtimeOn(dir.store());
  Options& o = Options::of(*rt);
  EXPECT_FLOAT_EQ(o.renderScale(), 0.75f);
  EXPECT_TRUE(o.colourBlind());
  EXPECT_EQ(o.word("resolution"), "1600x900");
  EXPECT_EQ(o.word("throttleKey"), "i");
  // A stored value that could not be read back would have fallen back with a log line.
  EXPECT_TRUE(rt->log().lines().empty());
}

TEST(OptionsStore, SetRefusesValuesOutsideTheOptionAndKeepsTheOldOne) {
  auto rt = runtimeInMemory();
  Options& o = Options::of(*rt);
  struct Case {
    const char* option;
    const char* value;
  };
  for (const Case& c : {Case{"renderScale", "3"}, Case{"renderScale", "x"}, Case{"vsync", "2"},
                        Case{"resolution", "1x1"}, Case{"nosuch", "1"}}) {
    SCOPED_TRACE(c.option);
    // For "nosuch" word() is asked about an unknown option, and must answer the same before and
    // after the refused set.
    std::string before = o.word(c.option);
    EXPECT_NE(o.set(c.option, c.value), "");
    EXPECT_EQ(o.word(c.option), before);
  }
  // Moves the scale off its default of 1 first. Otherwise a 5 that was ignored would look the same
  // as a 5 held to the top of the range, and the revision would have no change to count.
  o.setNumber("renderScale", 0.5);
  unsigned rev = o.revision();
  o.setNumber("renderScale", 5);  // held to its range
  EXPECT_FLOAT_EQ(o.renderScale(), 1.0f);
  EXPECT_GT(o.revision(), rev);
}

TEST(OptionsStore, ABoundKeySwapsOverFromTheActionThatHadIt) {
  auto rt = runtimeInMemory();
  Options& o = Options::of(*rt);
  // Throttle's first key was "up", so brake's second slot receives "up" in exchange for "s", and
  // neither slot is left empty.
  Options::BindOutcome b = o.bind("throttleKey", "s");  // "s" is brake's second key
  EXPECT_TRUE(b.done);
  EXPECT_EQ(o.word("throttleKey"), "s");
  EXPECT_EQ(o.word("brakeKey2"), "up");
  EXPECT_NE(b.notice.find("BRAKE"), std::string::npos) << b.notice;
  EXPECT_EQ(o.notice(), b.notice);
  EXPECT_TRUE(rt->log().contains("options: S WAS ON BRAKE"));

  // Controller controls swap among themselves, never with keys.
  b = o.bind("handbrakePad", "pad y");
  EXPECT_TRUE(b.done);
  EXPECT_EQ(o.word("cameraPad"), "pad a");
  // Both names are valid controls but of the wrong kind for the slot, so the bind is refused
  // outright instead of swapping.
  EXPECT_FALSE(o.bind("handbrakePad", "space").done);
  EXPECT_FALSE(o.bind("handbrakeKey", "pad x").done);
  EXPECT_EQ(o.word("handbrakeKey"), "space");
}

TEST(OptionsStore, EscapeStaysWithPause) {
  auto rt = runtimeInMemory();
  Options& o = Options::of(*rt);
  // A swap here would hand "up" to pause and Escape to throttle, so the bind is refused and both
  // slots stay as they were.
  Options::BindOutcome b = o.bind("throttleKey", "escape");
  EXPECT_FALSE(b.done);
  EXPECT_NE(b.notice.find("ESCAPE"), std::string::npos);
  EXPECT_EQ(o.word("throttleKey"), "up");
  // Pause's Escape slot takes W: throttle is left without a second key rather than on Escape.
  b = o.bind("pauseKey2", "w");
  EXPECT_TRUE(b.done);
  EXPECT_EQ(o.word("throttleKey2"), "none");
  // The slot reading "none" is left out of the list, and keys come before the pad control.
  EXPECT_EQ(o.controlsOf(DriveAction::Throttle),
            (std::vector<std::string>{"up", "pad right trigger"}));
  o.resetBindings();
  EXPECT_EQ(o.word("throttleKey2"), "w");
  EXPECT_EQ(o.word("pauseKey2"), "escape");
}

TEST(OptionsStore, ActionsReadTheirBoundControlsFromTheFrameInput) {
  auto rt = runtimeInMemory();
  Options& o = Options::of(*rt);
  rt->input().keysPressed = {"r"};
  // Pad buttons share these lists with the keys, under the same names that bind() takes.
  rt->input().keysHeld = {"r", "pad left shoulder"};
  EXPECT_TRUE(o.pressed(DriveAction::Retry));
  EXPECT_FALSE(o.pressed(DriveAction::Pause));
  EXPECT_TRUE(o.held(DriveAction::Orbit));
  // The frame input does not change here, so Retry can only stop being pressed because its binding
  // is looked up at the time of the call.
  o.bind("retryKey", "f5");
  EXPECT_FALSE(o.pressed(DriveAction::Retry));
  DriveBindings d = o.driveBindings();
  // The first key comes before the second.
  EXPECT_EQ(d.throttleKeys, (std::vector<std::string>{"up", "w"}));
  EXPECT_EQ(d.handbrakeKeys, (std::vector<std::string>{"space"}));
}

}  // namespace
}  // namespace ks
