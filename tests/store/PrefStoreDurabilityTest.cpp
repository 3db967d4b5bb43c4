// A value is on disk by the time the write returns: a process that dies straight after the
// write, with no destructor or close running, leaves it for the next run.

#include <gtest/gtest.h>
#include <signal.h>
#include <unistd.h>

#include <string>

#include "StoreTestSupport.h"
#include "engine/PrefStore.h"

namespace ks {
namespace {

using test::ReportLog;
using test::runInChild;
using test::ScratchDir;

enum class Ending { ExitWithoutCleanup, KilledBySignal };

struct EndingCase {
  const char* name;
  Ending ending;
};

class PrefStoreDurabilityTest : public ::testing::TestWithParam<EndingCase> {
 protected:
  ScratchDir dir;
};

TEST_P(PrefStoreDurabilityTest, ValueWrittenByAProcessThatDiesAtOnceIsReadInTheNextRun) {
  {
    PrefStore earlier(dir.store(), {});
    earlier.setInt("coins", 5);
    earlier.setInt("lvl1", 1);
  }
  const Ending ending = GetParam().ending;
  const std::string path = dir.store();
  const test::ChildResult child = runInChild([&](std::string&) {
    // Heap-allocated and never freed: nothing of the store's shutdown may run.
    auto* store = new PrefStore(path, {});
    store->setInt("coins", 1234);
    store->setString("Control", "Steering");
    store->setInt("control", 1);
    store->setInt("lvl1", 1);
    store->setInt("lvl2", 1);
    if (ending == Ending::KilledBySignal) ::kill(::getpid(), SIGKILL);
    ::_exit(0);
    return 0;
  });
  if (ending == Ending::KilledBySignal) {
    ASSERT_FALSE(child.exited);
    ASSERT_EQ(child.code, SIGKILL);
  } else {
    ASSERT_TRUE(child.exited);
    ASSERT_EQ(child.code, 0);
  }

  ReportLog log;
  PrefStore next(dir.store(), log.reporter());
  EXPECT_EQ(next.getInt("coins"), 1234);
  EXPECT_EQ(next.getString("Control"), "Steering");
  EXPECT_EQ(next.getInt("control"), 1);
  EXPECT_EQ(next.getInt("lvl1"), 1);
  EXPECT_EQ(next.getInt("lvl2"), 1);
  EXPECT_TRUE(next.writable());
  EXPECT_TRUE(log.lines.empty()) << log.lines.front();
}

INSTANTIATE_TEST_SUITE_P(Endings, PrefStoreDurabilityTest,
                         ::testing::Values(EndingCase{"exit_without_cleanup",
                                                      Ending::ExitWithoutCleanup},
                                           EndingCase{"killed", Ending::KilledBySignal}),
                         [](const auto& info) { return info.param.name; });

TEST(PrefStoreRunsTest, ValuesCarryAcrossSeveralRunsOfSeparateProcesses) {
  ScratchDir dir;
  const std::string path = dir.store();
  // Each run adds to the balance it reads, as the game's completion sequence does.
  for (int run = 0; run < 3; ++run) {
    const test::ChildResult child = runInChild([&](std::string& message) {
      // Never closed: the child leaves through _exit right after its message is sent.
      auto* store = new PrefStore(path, {});
      const int coins = store->getInt("coins");
      if (coins != run * 100)
        message = "run " + std::to_string(run) + " read " + std::to_string(coins);
      store->setInt("coins", coins + 100);
      return message.empty() ? 0 : 1;
    });
    ASSERT_TRUE(child.exited);
    ASSERT_EQ(child.code, 0) << child.output;
  }
  PrefStore last(path, {});
  EXPECT_EQ(last.getInt("coins"), 300);
}

}  // namespace
}  // namespace ks
