// Trouble with the progress file never costs what could be kept: each case below is staged on
// a real file and the values written before it (and during it) are checked afterwards.
//
// Permission bits do not stop root, so the permission cases run in a child that drops to an
// unprivileged user when the tests run as root.

#include <gtest/gtest.h>
#include <signal.h>
#include <sqlite3.h>
#include <sys/resource.h>
#include <sys/stat.h>
#include <unistd.h>

#include <chrono>
#include <filesystem>
#include <functional>
#include <string>
#include <thread>

#include "StoreTestSupport.h"
#include "engine/DataDirectory.h"
#include "engine/PrefStore.h"
#include "engine/PrefStoreLog.h"

namespace ks {
namespace {

namespace fs = std::filesystem;
using test::ReportLog;
using test::runInChild;
using test::ScratchDir;

/// Leaves the store's last values in its log only, as a run that died does.
void leaveValuesInTheLog(const std::string& path) {
  const test::ChildResult child = runInChild([&](std::string&) {
    auto* store = new PrefStore(path, {});
    store->setInt("coins", 200);
    store->setString("Control", "Tilt");
    ::_exit(0);
    return 0;
  });
  ASSERT_TRUE(child.exited);
  ASSERT_GT(fs::file_size(path + "-wal"), 0u);
}

void expectCoinsAndControl(const std::string& path) {
  PrefStore later(path, {});
  EXPECT_EQ(later.getInt("coins"), 200);
  EXPECT_EQ(later.getString("Control"), "Tilt");
}

TEST(PrefStoreRecoveryTest, EmptyFileBesideALogIsReportedAndLeftUntouched) {
  ScratchDir dir;
  const std::string path = dir.store();
  leaveValuesInTheLog(path);
  // A crash of the filesystem can leave the main file empty while the log holds everything.
  const std::string log = test::readBytes(path + "-wal");
  ASSERT_EQ(::truncate(path.c_str(), 0), 0);
  ReportLog report;
  {
    PrefStore store(path, report.reporter());
    EXPECT_FALSE(store.writable());
    store.setInt("coins", 1);
    EXPECT_EQ(store.getInt("coins"), 1) << "the run goes on in memory";
  }
  ASSERT_EQ(report.lines.size(), 1u);
  EXPECT_NE(report.lines[0].find(path + "-wal"), std::string::npos) << report.lines[0];
  EXPECT_EQ(fs::file_size(path), 0u);
  EXPECT_TRUE(test::readBytes(path + "-wal") == log) << "the log must not be deleted";
}

TEST(PrefStoreRecoveryTest, FileThePlayerCannotReadIsReportedAndLeftUntouched) {
  ScratchDir dir;
  {
    PrefStore earlier(dir.store(), {});
    earlier.setInt("coins", 200);
    earlier.setString("Control", "Tilt");
  }
  const std::string bytes = test::readBytes(dir.store());
  ASSERT_EQ(::chmod(dir.store().c_str(), 0000), 0);
  ASSERT_EQ(::chmod(dir.path().c_str(), 0777), 0);
  const std::string path = dir.store();
  const test::ChildResult child = runInChild([&](std::string& message) {
    if (!test::actAsOrdinaryUser()) return test::kCannotDropPrivileges;
    ReportLog log;
    PrefStore store(path, log.reporter());
    store.setInt("coins", 12);
    if (store.writable()) message += "claims to write a file it cannot read\n";
    if (store.getInt("coins") != 12) message += "value not kept in memory\n";
    if (log.lines.size() != 1) message += "expected one report line\n";
    for (const std::string& line : log.lines) message += line + "\n";
    return store.writable() || log.lines.size() != 1 ? 1 : 0;
  });
  ASSERT_EQ(::chmod(dir.path().c_str(), 0700), 0);
  ASSERT_EQ(::chmod(dir.store().c_str(), 0600), 0);
  if (child.exited && child.code == test::kCannotDropPrivileges)
    GTEST_SKIP() << "running as root and unable to switch to an unprivileged user";
  ASSERT_TRUE(child.exited);
  ASSERT_EQ(child.code, 0) << child.output;
  EXPECT_NE(child.output.find("untouched"), std::string::npos) << child.output;
  EXPECT_TRUE(test::namesStartingWith(dir.path(), std::string(PrefStore::kFileName) + ".").empty())
      << "nothing is moved aside";
  EXPECT_TRUE(test::readBytes(dir.store()) == bytes);
  expectCoinsAndControl(dir.store());
}

TEST(PrefStoreRecoveryTest, DamagedFileGivesItsReadableValuesToTheFreshStore) {
  ScratchDir dir;
  const std::string path = dir.store();
  {
    PrefStore earlier(path, {});
    for (int level = 1; level <= 35; ++level) earlier.setInt("lvl" + std::to_string(level), 1);
    earlier.setInt("coins", 4000);
    // A long text lives on pages of its own, after the table of integers.
    earlier.setString("Control", std::string(20000, 'B'));
  }
  const uintmax_t size = fs::file_size(path);
  ASSERT_GT(size, 4u * 4096);
  {
    std::fstream f(path, std::ios::in | std::ios::out | std::ios::binary);
    f.seekp(std::streamoff(size - 4096));
    f << std::string(4096, '\x5a');
  }
  ReportLog log;
  {
    PrefStore store(path, log.reporter());
    EXPECT_TRUE(store.writable());
    EXPECT_EQ(store.getInt("coins"), 4000);
    EXPECT_EQ(store.getInt("lvl35"), 1);
  }
  ASSERT_EQ(log.lines.size(), 1u);
  EXPECT_NE(log.lines[0].find("values it still held"), std::string::npos) << log.lines[0];
  size_t moved = 0;
  for (auto& name : test::namesStartingWith(dir.path(), std::string(PrefStore::kFileName) + "."))
    moved += !name.ends_with("-wal") && !name.ends_with("-shm");
  EXPECT_EQ(moved, 1u) << "the damaged file itself still goes aside";
  PrefStore reopened(path, {});
  EXPECT_EQ(reopened.getInt("coins"), 4000);
  EXPECT_EQ(reopened.getInt("lvl1"), 1);
}

TEST(PrefStoreRecoveryTest, BusyDatabaseIsRetriedInsteadOfDroppedToMemory) {
  ScratchDir dir;
  const std::string path = dir.store();
  ReportLog log;
  PrefStore store(path, log.reporter());
  store.setInt("coins", 1);
  // Something else holds the file's write lock for longer than the store waits.
  sqlite3* other = nullptr;
  ASSERT_EQ(sqlite3_open(path.c_str(), &other), SQLITE_OK);
  ASSERT_EQ(sqlite3_exec(other, "BEGIN IMMEDIATE", nullptr, nullptr, nullptr), SQLITE_OK);
  store.setInt("coins", 2);
  store.setInt("coins", 3);
  store.setString("Control", "Wheel");
  EXPECT_FALSE(store.writable());
  EXPECT_EQ(log.lines.size(), 1u) << "the refusal is said once";
  sqlite3_exec(other, "COMMIT", nullptr, nullptr, nullptr);
  sqlite3_close(other);
  std::this_thread::sleep_for(std::chrono::milliseconds(2100));
  store.retryPending();
  EXPECT_TRUE(store.writable());
  ASSERT_EQ(log.lines.size(), 2u);
  EXPECT_NE(log.lines[1].find("written again"), std::string::npos) << log.lines[1];
  store.setInt("lvl1", 1);
  PrefStore later(path, {});
  EXPECT_EQ(later.getInt("coins"), 3);
  EXPECT_EQ(later.getString("Control"), "Wheel");
  EXPECT_EQ(later.getInt("lvl1"), 1);
}

TEST(PrefStoreRecoveryTest, FullDiskThenSpaceAgainWritesEverythingMadeMeanwhile) {
  ScratchDir dir;
  const std::string path = dir.store();
  const test::ChildResult child = runInChild([&](std::string& message) {
    ReportLog log;
    auto* store = new PrefStore(path, log.reporter());
    store->setInt("lvl1", 1);
    ::signal(SIGXFSZ, SIG_IGN);
    rlimit full{0, RLIM_INFINITY};
    if (::setrlimit(RLIMIT_FSIZE, &full) != 0) return 2;
    for (int i = 0; i < 20; ++i) store->setInt("coins", 300 + i);
    store->setString("Control", "Steering");
    if (store->writable()) message += "claims to be written on a full disk\n";
    rlimit space{RLIM_INFINITY, RLIM_INFINITY};
    if (::setrlimit(RLIMIT_FSIZE, &space) != 0) return 2;
    std::this_thread::sleep_for(std::chrono::milliseconds(2100));
    store->retryPending();
    if (!store->writable()) message += "not written once there is space\n";
    if (log.lines.size() != 2) message += "expected two report lines\n";
    for (const std::string& line : log.lines) message += line + "\n";
    ::_exit(message.find("expected") == std::string::npos && store->writable() ? 0 : 1);
    return 0;
  });
  ASSERT_TRUE(child.exited) << "child died from signal " << child.code;
  ASSERT_EQ(child.code, 0) << child.output;
  PrefStore later(path, {});
  EXPECT_EQ(later.getInt("lvl1"), 1);
  EXPECT_EQ(later.getInt("coins"), 319);
  EXPECT_EQ(later.getString("Control"), "Steering");
}

struct ReadOnlyCase {
  const char* name;
  bool keepSharedMemoryFile;
};

class PrefStoreReadOnlyLogTest : public ::testing::TestWithParam<ReadOnlyCase> {};

TEST_P(PrefStoreReadOnlyLogTest, ReadOnlyDirectoryShowsTheValuesInTheLog) {
  ScratchDir dir;
  const std::string path = dir.store();
  leaveValuesInTheLog(path);
  if (!GetParam().keepSharedMemoryFile) fs::remove(path + "-shm");
  for (const char* suffix : {"", "-wal", "-shm"}) {
    if (fs::exists(path + suffix)) {
      ASSERT_EQ(::chmod((path + suffix).c_str(), 0444), 0);
    }
  }
  ASSERT_EQ(::chmod(dir.path().c_str(), 0555), 0);
  const test::ChildResult child = runInChild([&](std::string& message) {
    if (!test::actAsOrdinaryUser()) return test::kCannotDropPrivileges;
    ReportLog log;
    PrefStore store(path, log.reporter());
    if (store.getInt("coins") != 200)
      message += "coins " + std::to_string(store.getInt("coins")) + " instead of 200\n";
    if (store.getString("Control") != "Tilt") message += "Control lost\n";
    if (log.lines.size() != 1) message += "expected one report line\n";
    return message.empty() ? 0 : 1;
  });
  ASSERT_EQ(::chmod(dir.path().c_str(), 0700), 0);
  if (child.exited && child.code == test::kCannotDropPrivileges)
    GTEST_SKIP() << "running as root and unable to switch to an unprivileged user";
  ASSERT_TRUE(child.exited);
  EXPECT_EQ(child.code, 0) << child.output;
  for (const char* suffix : {"", "-wal", "-shm"}) {
    if (fs::exists(path + suffix)) ::chmod((path + suffix).c_str(), 0600);
  }
  expectCoinsAndControl(path);
}

INSTANTIATE_TEST_SUITE_P(Store, PrefStoreReadOnlyLogTest,
                         ::testing::Values(ReadOnlyCase{"with_shm", true},
                                           ReadOnlyCase{"without_shm", false}),
                         [](const auto& info) { return std::string(info.param.name); });

// The log SQLite keeps beside the file: a 32-byte header, then a frame (24-byte header and a
// page) per page written; here every write is one frame.
constexpr size_t kLogHeader = 32;
constexpr size_t kFrame = 24 + 4096;
constexpr int kWritesInTheLog = 6;

/// "coins" on the file itself, then w1 = 1 ... w6 = 6 left in the log by a run that died.
void leaveSixWritesInTheLog(const std::string& path) {
  { PrefStore(path, {}).setInt("coins", 50); }
  const test::ChildResult child = runInChild([&](std::string&) {
    auto* store = new PrefStore(path, {});
    for (int i = 1; i <= kWritesInTheLog; ++i) store->setInt("w" + std::to_string(i), i);
    ::_exit(0);
    return 0;
  });
  ASSERT_TRUE(child.exited);
  ASSERT_EQ(fs::file_size(path + "-wal"), kLogHeader + kWritesInTheLog * kFrame);
}

struct LogDamageCase {
  const char* name;
  std::function<void(std::string& log)> damage;
  bool reported;  // false: not damage at all
  int lost;       // the write that can no longer be read (0: none)
};

class PrefStoreLogDamageTest : public ::testing::TestWithParam<LogDamageCase> {};

TEST_P(PrefStoreLogDamageTest, IsReportedKeptAsideAndCostsOnlyWhatCannotBeRead) {
  ScratchDir dir;
  const std::string path = dir.store();
  leaveSixWritesInTheLog(path);
  std::string log = test::readBytes(path + "-wal");
  GetParam().damage(log);
  test::writeBytes(path + "-wal", log);

  const auto expectValues = [&](const PrefStore& store) {
    EXPECT_EQ(store.getInt("coins"), 50);
    for (int i = 1; i <= kWritesInTheLog; ++i)
      EXPECT_EQ(store.getInt("w" + std::to_string(i)), i == GetParam().lost ? 0 : i) << "w" << i;
  };
  ReportLog report;
  {
    PrefStore store(path, report.reporter());
    expectValues(store);
    EXPECT_TRUE(store.writable());
    store.setInt("after", 1);
  }
  const auto kept =
      test::namesStartingWith(dir.path(), std::string(PrefStore::kFileName) + "-wal.damaged-");
  if (GetParam().reported) {
    ASSERT_EQ(report.lines.size(), 1u);
    EXPECT_NE(report.lines[0].find(path + "-wal is damaged"), std::string::npos) << report.lines[0];
    ASSERT_EQ(kept.size(), 1u);
    EXPECT_NE(report.lines[0].find(kept[0]), std::string::npos) << report.lines[0];
    EXPECT_TRUE(test::readBytes(dir.file(kept[0])) == log) << "the log is kept as it was found";
  } else {
    EXPECT_TRUE(report.lines.empty()) << report.lines.front();
    EXPECT_TRUE(kept.empty());
  }
  ReportLog later;
  PrefStore reopened(path, later.reporter());
  EXPECT_TRUE(later.lines.empty()) << "reported once, not at every start: " << later.lines.front();
  expectValues(reopened);
  EXPECT_EQ(reopened.getInt("after"), 1);
}

void flip(std::string& bytes, size_t at) { bytes[at] = char(bytes[at] ^ 0x5a); }

INSTANTIATE_TEST_SUITE_P(
    Store, PrefStoreLogDamageTest,
    ::testing::Values(
        // SQLite alone would stop at the third write and show w1 and w2 only.
        LogDamageCase{"page_of_a_middle_write",
                      [](std::string& log) { flip(log, kLogHeader + 2 * kFrame + 24 + 3000); },
                      true, 0},
        // The stored sum of the third write: the third and fourth fail, the later ones are whole.
        LogDamageCase{"checksum_of_a_middle_write",
                      [](std::string& log) { flip(log, kLogHeader + 2 * kFrame + 17); }, true, 0},
        // A header that fails its checksum hides the whole log.
        LogDamageCase{"log_header", [](std::string& log) { flip(log, 25); }, true, 0},
        // A write that was cut short before it committed leaves frames that fail the chain;
        // they were never acknowledged, so they are no damage.
        LogDamageCase{"write_cut_short",
                      [](std::string& log) {
                        std::string frame = log.substr(kLogHeader + 5 * kFrame, kFrame);
                        frame[4] = frame[5] = frame[6] = frame[7] = 0;  // not a commit
                        flip(frame, 100);
                        log += frame;
                      },
                      false, 0},
        // Damage to the very last write looks just like a crash that cut its frame in two
        // (header written, page not): SQLite drops that write, and no report can tell them
        // apart, so none is made.
        LogDamageCase{"page_of_the_last_write",
                      [](std::string& log) { flip(log, kLogHeader + 5 * kFrame + 24 + 3000); },
                      false, 6}),
    [](const auto& info) { return std::string(info.param.name); });

TEST(PrefStoreLogDamageCasesTest, ALogCutOffAnywhereIsNoDamage) {
  // A crash can leave the log ending anywhere, even inside a frame: that is never damage.
  ScratchDir dir;
  leaveSixWritesInTheLog(dir.store());
  const std::string log = test::readBytes(dir.store() + "-wal");
  for (size_t size = 0; size <= log.size(); size += 61) {
    const StoreLogCheck check = checkStoreLog(log.substr(0, size));
    EXPECT_FALSE(check.damaged) << "cut at " << size << ": " << check.detail;
  }
  std::string damaged = log;
  flip(damaged, kLogHeader + 2 * kFrame + 24 + 3000);
  EXPECT_TRUE(checkStoreLog(damaged).damaged);
  EXPECT_EQ(checkStoreLog(damaged).detail, "frame 3 of 6 fails its checksum");
  EXPECT_EQ(mendStoreLog(damaged).size(), kLogHeader + 5 * kFrame) << "the damaged write alone";
}

TEST(PrefStoreLogDamageCasesTest, DamagedLogWithNowhereToKeepACopyIsLeftAsItIs) {
  ScratchDir dir;
  const std::string path = dir.store();
  leaveSixWritesInTheLog(path);
  std::string log = test::readBytes(path + "-wal");
  flip(log, kLogHeader + 2 * kFrame + 24 + 3000);
  test::writeBytes(path + "-wal", log);
  const std::string bytes = test::readBytes(path);
  // The directory takes no new file, so the log cannot be kept aside; the files themselves
  // could be written, but nothing may write.
  for (const char* suffix : {"", "-wal", "-shm"}) {
    if (fs::exists(path + suffix)) {
      ASSERT_EQ(::chmod((path + suffix).c_str(), 0666), 0);
    }
  }
  ASSERT_EQ(::chmod(dir.path().c_str(), 0555), 0);
  const test::ChildResult child = runInChild([&](std::string& message) {
    if (!test::actAsOrdinaryUser()) return test::kCannotDropPrivileges;
    ReportLog report;
    PrefStore store(path, report.reporter());
    for (int i = 1; i <= kWritesInTheLog; ++i)
      if (store.getInt("w" + std::to_string(i)) != i)
        message += "w" + std::to_string(i) + " lost\n";
    if (store.writable()) message += "claims to write\n";
    if (report.lines.size() != 1) message += "expected one report line\n";
    for (const std::string& line : report.lines) message += line + "\n";
    return message.find("lost") == std::string::npos && !store.writable() &&
                   report.lines.size() == 1
               ? 0
               : 1;
  });
  ASSERT_EQ(::chmod(dir.path().c_str(), 0700), 0);
  if (child.exited && child.code == test::kCannotDropPrivileges)
    GTEST_SKIP() << "running as root and unable to switch to an unprivileged user";
  ASSERT_TRUE(child.exited);
  EXPECT_EQ(child.code, 0) << child.output;
  EXPECT_NE(child.output.find("left it untouched"), std::string::npos) << child.output;
  EXPECT_TRUE(test::readBytes(path + "-wal") == log);
  EXPECT_TRUE(test::readBytes(path) == bytes);
}

TEST(DataDirectoryLockTest, OneGamePerDataDirectory) {
  ScratchDir dir;
  const std::string data = dir.file("kerbside");
  std::string error;
  auto first = std::make_unique<DataDirectoryLock>();
  ASSERT_TRUE(first->acquire(data, error)) << error;
  DataDirectoryLock second;
  EXPECT_FALSE(second.acquire(data, error));
  EXPECT_NE(error.find(data), std::string::npos) << error;
  first.reset();
  EXPECT_TRUE(second.acquire(data, error)) << "free again once the first game ends";
}

}  // namespace
}  // namespace ks
