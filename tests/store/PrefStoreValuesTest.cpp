// What goes in comes back out: defaults, key case, the split between integer and text values,
// and values that would break naive SQL or text handling.

#include <gtest/gtest.h>

#include <climits>
#include <filesystem>
#include <memory>
#include <string>

#include "StoreTestSupport.h"
#include "engine/PrefStore.h"

namespace ks {
namespace {

using test::ReportLog;
using test::ScratchDir;

// Checks a store by writing through its setters and reading back through its getters, mostly from
// a second store opened once the first is destroyed, so that the value has to come from the file.
// The fixture gives each test an empty directory of its own and a list of the lines reported, and
// every call of open() goes to the same path. Where no trouble is expected, several tests also
// require that list to stay empty. The last test does without the fixture, since the in-memory
// store has no file.
class PrefStoreValuesTest : public ::testing::Test {
 protected:
  std::unique_ptr<PrefStore> open() {
    return std::make_unique<PrefStore>(dir.store(), log.reporter());
  }

  ScratchDir dir;
  // The reporter handed out by open() points at this object. Stores are locals of the test bodies,
  // so they are gone before the fixture is destroyed.
  ReportLog log;
};

TEST_F(PrefStoreValuesTest, FreshStoreReadsZeroAndEmptyTextAndReportsNothing) {
  auto store = open();
  for (const char* key : {"coins", "TotalScore", "lvl1", "Control", "control", "privacy", ""}) {
    EXPECT_EQ(store->getInt(key), 0) << key;
    EXPECT_EQ(store->getString(key), "") << key;
  }
  EXPECT_TRUE(store->writable());
  EXPECT_EQ(store->path(), dir.store());
  EXPECT_TRUE(log.lines.empty());
  // Only reads have happened so far, so opening alone must have created the file.
  EXPECT_TRUE(std::filesystem::exists(dir.store()));
}

TEST_F(PrefStoreValuesTest, CreatesMissingParentDirectories) {
  // The scratch directory starts empty, so a, b and c must all be made by the constructor.
  const std::string nested = dir.file("a/b/c/progress.db");
  PrefStore store(nested, log.reporter());
  store.setInt("coins", 5);
  EXPECT_TRUE(store.writable());
  EXPECT_TRUE(std::filesystem::is_regular_file(nested));
  EXPECT_TRUE(log.lines.empty());
}

TEST_F(PrefStoreValuesTest, KeysDifferingOnlyInCaseAreSeparateKeysOfDifferentTypes) {
  {
    auto store = open();
    store->setString("Control", "Steering");
    store->setInt("control", 1);
    EXPECT_EQ(store->getString("Control"), "Steering");
    EXPECT_EQ(store->getInt("control"), 1);
    EXPECT_EQ(store->getString("control"), "");
    EXPECT_EQ(store->getInt("Control"), 0);
    // Zero is also what a missing key reads as. After reopening, a 1 here would mean that the
    // overwrite was lost.
    store->setInt("control", 0);
    EXPECT_EQ(store->getString("Control"), "Steering") << "writing one key changed the other";
    // A third spelling: if keys were compared without regard to case, "control" would now read 7.
    store->setInt("CONTROL", 7);
    EXPECT_EQ(store->getInt("control"), 0);
  }
  auto reopened = open();
  EXPECT_EQ(reopened->getString("Control"), "Steering");
  EXPECT_EQ(reopened->getInt("control"), 0);
  EXPECT_EQ(reopened->getInt("CONTROL"), 7);
  EXPECT_EQ(reopened->getString("control"), "");
  EXPECT_EQ(reopened->getInt("Control"), 0);
}

TEST_F(PrefStoreValuesTest, IntegerAndTextValuesOfOneKeyNeverMix) {
  {
    auto store = open();
    store->setInt("k", 42);
    EXPECT_EQ(store->getString("k"), "") << "an integer must not read back as text";
    store->setString("k", "17");
    EXPECT_EQ(store->getInt("k"), 42) << "a text that looks like a number must not replace it";
    // This key never gets an integer, so getInt must give the default 0 and not parse the text
    // into 99.
    store->setString("t", "99");
    EXPECT_EQ(store->getInt("t"), 0);
  }
  auto reopened = open();
  EXPECT_EQ(reopened->getInt("k"), 42);
  EXPECT_EQ(reopened->getString("k"), "17");
  EXPECT_EQ(reopened->getInt("t"), 0);
  EXPECT_EQ(reopened->getString("t"), "99");
}

TEST_F(PrefStoreValuesTest, OverwritesKeepOnlyTheLastValue) {
  {
    auto store = open();
    // Keeping the first value would read back 100 and adding them up 1700; only replacing gives
    // 1550.
    store->setInt("coins", 100);
    store->setInt("coins", 50);
    store->setInt("coins", 1550);
    store->setString("Control", "Button");
    store->setString("Control", "Tilt");
  }
  auto reopened = open();
  EXPECT_EQ(reopened->getInt("coins"), 1550);
  EXPECT_EQ(reopened->getString("Control"), "Tilt");
}

// One key receives both the number and the text, so each row also checks that the two kinds live
// side by side. The name becomes part of the test's name, where GoogleTest accepts only letters,
// digits and underscores.
struct ValueCase {
  const char* name;
  std::string key;
  std::string text;
  int number;
};

// Each row runs with a fresh fixture, so rows that share the key "coins" cannot see each other's
// values.
class PrefStoreRoundTripTest : public PrefStoreValuesTest,
                               public ::testing::WithParamInterface<ValueCase> {};

TEST_P(PrefStoreRoundTripTest, SurvivesReopening) {
  const ValueCase& value = GetParam();
  {
    auto store = open();
    store->setInt(value.key, value.number);
    store->setString(value.key, value.text);
    EXPECT_EQ(store->getInt(value.key), value.number);
    EXPECT_EQ(store->getString(value.key), value.text);
  }
  auto reopened = open();
  EXPECT_EQ(reopened->getInt(value.key), value.number);
  EXPECT_EQ(reopened->getString(value.key), value.text);
  EXPECT_TRUE(log.lines.empty());
}

// The strings with a NUL inside are built with an explicit length, because the plain conversion
// would stop at the first NUL and leave just "a" and "x". The long text is 1 << 20, or 1048576,
// characters.
INSTANTIATE_TEST_SUITE_P(
    Values, PrefStoreRoundTripTest,
    ::testing::Values(ValueCase{"largest", "coins", "x", INT_MAX},
                      ValueCase{"smallest", "coins", "x", INT_MIN},
                      ValueCase{"minus_one", "levels", "", -1},
                      ValueCase{"quotes", "it's \"quoted\"", "O'Brien said \"hi\"", 3},
                      ValueCase{"sql_in_key_and_value", "k'); DROP TABLE int_values; --",
                                "'); DELETE FROM text_values; --", 4},
                      ValueCase{"empty_key", "", "value of the empty key", 5},
                      ValueCase{"embedded_nul", std::string("a\0b", 3), std::string("x\0y\0", 4),
                                6},
                      ValueCase{"invalid_utf8", "\xff\xfe key", "\xc3\x28\xa0\xa1", 7},
                      ValueCase{"unicode", "Schlüssel", "Lenkrad \xe2\x9c\x93", 8},
                      ValueCase{"percent_and_placeholders", "?1 %s :key", "%d ?2 @v $x", 9},
                      ValueCase{"long_text", "long", std::string(1 << 20, 'z'), 10}),
    [](const ::testing::TestParamInfo<ValueCase>& info) { return info.param.name; });

TEST_F(PrefStoreValuesTest, SecondStoreOnTheSameFileSeesWritesOfAStillOpenOne) {
  auto first = open();
  first->setInt("coins", 321);
  first->setString("Control", "Button");
  // The first store is still alive here, so its writes must be visible without waiting for its
  // destructor.
  auto second = open();
  EXPECT_EQ(second->getInt("coins"), 321);
  EXPECT_EQ(second->getString("Control"), "Button");
}

TEST_F(PrefStoreValuesTest, RewritingAnUnchangedValueDoesNotTouchTheDisk) {
  auto store = open();
  store->setInt("lvl1", 1);
  store->setString("Control", "Tilt");
  // Hides the fixture's log: this is the path of the write-ahead log that SQLite keeps beside the
  // database. The store stays open throughout, as closing the last connection normally removes
  // that file.
  const std::string log = dir.store() + "-wal";
  ASSERT_TRUE(std::filesystem::exists(log));
  const auto before = std::filesystem::file_size(log);
  for (int frame = 0; frame < 100; ++frame) {
    store->setInt("lvl1", 1);
    store->setString("Control", "Tilt");
  }
  EXPECT_EQ(std::filesystem::file_size(log), before);
  // Shows that the size does react to a real change; without this, the equality above could hold
  // for a log that never grows.
  store->setInt("lvl1", 2);
  EXPECT_GT(std::filesystem::file_size(log), before) << "a changed value must reach the log";
}

TEST_F(PrefStoreValuesTest, AThrowingReporterDoesNotStopTheStore) {
  test::writeBytes(dir.store(), "definitely not a database, but long enough to look like one");
  // An exception that escaped from the reporter through the constructor or a setter would fail the
  // test before the checks below.
  PrefStore store(dir.store(), [](const std::string&) { throw std::runtime_error("log is gone"); });
  store.setInt("coins", 8);
  EXPECT_EQ(store.getInt("coins"), 8);
  EXPECT_TRUE(store.writable());
}

TEST(PrefStoreInMemoryTest, KeepsValuesWithoutAnyFile) {
  auto store = PrefStore::inMemory();
  EXPECT_EQ(store->path(), "");
  EXPECT_TRUE(store->writable());
  EXPECT_EQ(store->getInt("coins"), 0);
  store->setInt("coins", 12);
  store->setString("Control", "Tilt");
  store->setInt("control", 1);
  EXPECT_EQ(store->getInt("coins"), 12);
  EXPECT_EQ(store->getString("Control"), "Tilt");
  EXPECT_EQ(store->getInt("control"), 1);
  EXPECT_EQ(store->getInt("Control"), 0);
  // The first store is still open and holds 12, so a shared database would show up here.
  auto other = PrefStore::inMemory();
  EXPECT_EQ(other->getInt("coins"), 0) << "in-memory stores must not share values";
}

}  // namespace
}  // namespace ks
