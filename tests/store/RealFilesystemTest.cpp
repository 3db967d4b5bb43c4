// The store on real filesystems rather than permission bits and file-size limits: a tmpfs
// remounted read-only (with and without the shared-memory file beside the log) and one filled
// to the last byte, then given space again. Mounting needs root with the right to mount; where
// that is missing these cases are skipped (the permission and limit versions still run).

#include <gtest/gtest.h>
#include <sys/mount.h>
#include <unistd.h>

#include <cerrno>
#include <chrono>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <string>
#include <thread>

#include "StoreTestSupport.h"
#include "engine/PrefStore.h"

namespace ks {
namespace {

namespace fs = std::filesystem;
using test::ReportLog;
using test::runInChild;

class RealFilesystemTest : public ::testing::Test {
 protected:
  void SetUp() override {
    mountPoint_ = scratch_.file("fs");
    fs::create_directory(mountPoint_);
    if (::mount("tmpfs", mountPoint_.c_str(), "tmpfs", 0, "size=2m") != 0)
      GTEST_SKIP() << "cannot mount a tmpfs here: " << std::strerror(errno);
    mounted_ = true;
    path_ = mountPoint_ + "/" + PrefStore::kFileName;
  }
  void TearDown() override {
    if (mounted_) ::umount2(mountPoint_.c_str(), MNT_DETACH);
  }
  bool remount(unsigned long flags) {
    return ::mount("tmpfs", mountPoint_.c_str(), "tmpfs", MS_REMOUNT | flags, "size=2m") == 0;
  }

  test::ScratchDir scratch_;
  std::string mountPoint_, path_;
  bool mounted_ = false;
};

class RealReadOnlyTest : public RealFilesystemTest, public ::testing::WithParamInterface<bool> {};

TEST_P(RealReadOnlyTest, ShowsTheValuesInTheLogAndWritesNothing) {
  const bool keepSharedMemoryFile = GetParam();
  { PrefStore(path_, {}).setInt("coins", 10); }
  const test::ChildResult child = runInChild([&](std::string&) {
    auto* store = new PrefStore(path_, {});
    store->setInt("coins", 200);
    store->setString("Control", "Tilt");
    ::_exit(0);
    return 0;
  });
  ASSERT_TRUE(child.exited);
  ASSERT_GT(fs::file_size(path_ + "-wal"), 0u);
  if (!keepSharedMemoryFile) fs::remove(path_ + "-shm");
  const std::string log = test::readBytes(path_ + "-wal");
  ASSERT_TRUE(remount(MS_RDONLY)) << std::strerror(errno);
  {
    ReportLog report;
    PrefStore store(path_, report.reporter());
    EXPECT_EQ(store.getInt("coins"), 200);
    EXPECT_EQ(store.getString("Control"), "Tilt");
    EXPECT_FALSE(store.writable());
    store.setInt("coins", 300);
    EXPECT_EQ(store.getInt("coins"), 300) << "the run goes on in memory";
    ASSERT_EQ(report.lines.size(), 1u);
    EXPECT_NE(report.lines[0].find("kept in memory only"), std::string::npos) << report.lines[0];
  }
  EXPECT_TRUE(test::readBytes(path_ + "-wal") == log);
  ASSERT_TRUE(remount(0)) << std::strerror(errno);
  PrefStore later(path_, {});
  EXPECT_EQ(later.getInt("coins"), 200);
  EXPECT_EQ(later.getString("Control"), "Tilt");
}

INSTANTIATE_TEST_SUITE_P(Store, RealReadOnlyTest, ::testing::Values(true, false),
                         [](const auto& info) {
                           return std::string(info.param ? "with_shm" : "without_shm");
                         });

TEST_F(RealFilesystemTest, FullDiskThenSpaceAgainWritesEverythingMadeMeanwhile) {
  ReportLog report;
  PrefStore store(path_, report.reporter());
  store.setInt("lvl1", 1);
  // Fill the filesystem to its last byte.
  const std::string filler = mountPoint_ + "/filler";
  {
    std::ofstream out(filler, std::ios::binary);
    const std::string block(4096, 'x');
    while (out.write(block.data(), std::streamsize(block.size())) && out.flush()) {
    }
  }
  // Values that need new pages: the log has to grow.
  for (int i = 0; i < 200; ++i) store.setString("k" + std::to_string(i), std::string(500, 'v'));
  store.setInt("coins", 319);
  EXPECT_FALSE(store.writable());
  ASSERT_EQ(report.lines.size(), 1u) << "the refusal is said once";
  EXPECT_NE(report.lines[0].find("refused a write"), std::string::npos) << report.lines[0];

  fs::remove(filler);
  std::this_thread::sleep_for(std::chrono::milliseconds(2100));
  store.retryPending();
  EXPECT_TRUE(store.writable());
  ASSERT_EQ(report.lines.size(), 2u);
  EXPECT_NE(report.lines[1].find("written again"), std::string::npos) << report.lines[1];

  PrefStore later(path_, {});
  EXPECT_EQ(later.getInt("lvl1"), 1);
  EXPECT_EQ(later.getInt("coins"), 319);
  EXPECT_EQ(later.getString("k199"), std::string(500, 'v'));
}

}  // namespace
}  // namespace ks
