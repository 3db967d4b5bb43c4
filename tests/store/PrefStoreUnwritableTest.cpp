// When the progress file cannot be written the game goes on: values live in memory, one line is
// reported (not one per write), nothing throws and the file on disk is left sound.
//
// Permission bits do not stop root, so the permission cases run in a child that drops to an
// unprivileged user when the tests run as root. A full disk is staged with a file-size limit,
// which binds root as well.

#include <gtest/gtest.h>
#include <signal.h>
#include <sys/resource.h>
#include <sys/stat.h>
#include <unistd.h>

#include <filesystem>
#include <string>

#include "StoreTestSupport.h"
#include "engine/PrefStore.h"

namespace ks {
namespace {

namespace fs = std::filesystem;
using test::ReportLog;
using test::runInChild;
using test::ScratchDir;

/// Appends a description of every failed check to `message`.
void check(bool ok, const std::string& what, std::string& message) {
  if (!ok) message += what + "\n";
}

/// Checks run in the child against a store that cannot write: the earlier values are there,
/// new ones are kept in memory, exactly one line was reported.
void checkMemoryOnlyStore(PrefStore& store, const ReportLog& log, std::string& message) {
  check(!store.writable(), "store claims to be writable", message);
  check(log.lines.size() == 1, "expected one report line, got " + std::to_string(log.lines.size()),
        message);
  check(store.getInt("coins") == 250,
        "earlier coins lost: " + std::to_string(store.getInt("coins")), message);
  check(store.getString("Control") == "Tilt", "earlier Control lost", message);
  for (int i = 0; i < 20; ++i) store.setInt("coins", 300 + i);
  store.setString("Control", "Steering");
  store.setInt("lvl3", 1);
  check(store.getInt("coins") == 319, "coins not kept in memory", message);
  check(store.getString("Control") == "Steering", "Control not kept in memory", message);
  check(store.getInt("lvl3") == 1, "lvl3 not kept in memory", message);
  check(log.lines.size() == 1, "writes added report lines: " + std::to_string(log.lines.size()),
        message);
}

class PrefStoreUnwritableTest : public ::testing::Test {
 protected:
  void SetUp() override {
    PrefStore earlier(dir.store(), {});
    earlier.setInt("coins", 250);
    earlier.setString("Control", "Tilt");
  }

  /// The values a later, unhindered run finds.
  void expectFileUntouched() {
    ReportLog log;
    PrefStore later(dir.store(), log.reporter());
    EXPECT_EQ(later.getInt("coins"), 250);
    EXPECT_EQ(later.getString("Control"), "Tilt");
    EXPECT_EQ(later.getInt("lvl3"), 0);
    EXPECT_TRUE(later.writable());
    EXPECT_TRUE(log.lines.empty()) << log.lines.front();
  }

  void runLockedDown(mode_t dirMode, mode_t fileMode) {
    ASSERT_EQ(::chmod(dir.store().c_str(), fileMode), 0);
    ASSERT_EQ(::chmod(dir.path().c_str(), dirMode), 0);
    const std::string path = dir.store();
    const test::ChildResult child = runInChild([&](std::string& message) {
      if (!test::actAsOrdinaryUser()) return test::kCannotDropPrivileges;
      ReportLog log;
      PrefStore store(path, log.reporter());
      checkMemoryOnlyStore(store, log, message);
      return message.empty() ? 0 : 1;
    });
    ASSERT_EQ(::chmod(dir.path().c_str(), 0700), 0);
    ASSERT_EQ(::chmod(dir.store().c_str(), 0600), 0);
    if (child.exited && child.code == test::kCannotDropPrivileges) {
      GTEST_SKIP() << "running as root and unable to switch to an unprivileged user";
    }
    ASSERT_TRUE(child.exited) << "child died from signal " << child.code;
    EXPECT_EQ(child.code, 0) << child.output;
    expectFileUntouched();
  }

  ScratchDir dir;
};

TEST_F(PrefStoreUnwritableTest, ReadOnlyDirectoryKeepsValuesInMemory) { runLockedDown(0555, 0444); }

TEST_F(PrefStoreUnwritableTest, ReadOnlyFileInAWritableDirectoryKeepsValuesInMemory) {
  runLockedDown(0777, 0444);
}

TEST_F(PrefStoreUnwritableTest, DiskFillingUpDuringARunIsReportedOnceAndLosesNothingWritten) {
  const std::string path = dir.store();
  const test::ChildResult child = runInChild([&](std::string& message) {
    ReportLog log;
    auto* store = new PrefStore(path, log.reporter());
    store->setInt("lvl1", 1);  // lands on disk before the disk "fills up"
    ::signal(SIGXFSZ, SIG_IGN);
    const rlimit none{0, 0};
    if (::setrlimit(RLIMIT_FSIZE, &none) != 0) return 2;
    for (int i = 0; i < 20; ++i) store->setInt("coins", 300 + i);
    store->setString("Control", "Steering");
    store->setInt("lvl3", 1);
    check(!store->writable(), "store claims to be writable", message);
    check(log.lines.size() == 1,
          "expected one report line, got " + std::to_string(log.lines.size()), message);
    check(store->getInt("coins") == 319, "coins not kept in memory", message);
    check(store->getString("Control") == "Steering", "Control not kept in memory", message);
    delete store;  // closing on a full disk must not break the file either
    return message.empty() ? 0 : 1;
  });
  ASSERT_TRUE(child.exited) << "child died from signal " << child.code;
  ASSERT_EQ(child.code, 0) << child.output;

  ReportLog log;
  PrefStore later(path, log.reporter());
  EXPECT_EQ(later.getInt("lvl1"), 1);
  EXPECT_EQ(later.getInt("coins"), 250);
  EXPECT_EQ(later.getString("Control"), "Tilt");
  EXPECT_TRUE(later.writable());
  EXPECT_TRUE(log.lines.empty()) << log.lines.front();
}

TEST(PrefStoreNoDiskTest, FullDiskBeforeTheFirstRunStartsInMemoryAndLeavesAUsableFile) {
  ScratchDir dir;
  const std::string path = dir.store();
  const test::ChildResult child = runInChild([&](std::string& message) {
    ::signal(SIGXFSZ, SIG_IGN);
    const rlimit none{0, 0};
    if (::setrlimit(RLIMIT_FSIZE, &none) != 0) return 2;
    ReportLog log;
    PrefStore store(path, log.reporter());
    store.setInt("coins", 5);
    store.setString("Control", "Button");
    check(!store.writable(), "store claims to be writable", message);
    check(log.lines.size() == 1,
          "expected one report line, got " + std::to_string(log.lines.size()), message);
    check(store.getInt("coins") == 5, "coins not kept in memory", message);
    check(store.getString("Control") == "Button", "Control not kept in memory", message);
    return message.empty() ? 0 : 1;
  });
  ASSERT_TRUE(child.exited) << "child died from signal " << child.code;
  ASSERT_EQ(child.code, 0) << child.output;

  ReportLog log;
  PrefStore later(path, log.reporter());
  later.setInt("coins", 6);
  EXPECT_TRUE(later.writable());
  EXPECT_TRUE(log.lines.empty()) << log.lines.front();
  EXPECT_EQ(PrefStore(path, {}).getInt("coins"), 6);
}

TEST(PrefStoreNoDiskTest, DirectoryThatCannotBeCreatedKeepsValuesInMemory) {
  ScratchDir dir;
  test::writeBytes(dir.file("blocker"), "a file where a directory should be");
  const std::string path = dir.file("blocker/kerbside/progress.db");
  ReportLog log;
  PrefStore store(path, log.reporter());
  EXPECT_FALSE(store.writable());
  ASSERT_EQ(log.lines.size(), 1u);
  EXPECT_NE(log.lines[0].find(dir.file("blocker/kerbside")), std::string::npos) << log.lines[0];
  store.setInt("coins", 40);
  store.setString("Control", "Tilt");
  store.setInt("coins", 41);
  EXPECT_EQ(store.getInt("coins"), 41);
  EXPECT_EQ(store.getString("Control"), "Tilt");
  EXPECT_EQ(log.lines.size(), 1u);
  EXPECT_EQ(test::readBytes(dir.file("blocker")), "a file where a directory should be");
}

}  // namespace
}  // namespace ks
