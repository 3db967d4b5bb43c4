// The private X server the test and benchmark programs start when there is no display.
#include <fcntl.h>
#include <gtest/gtest.h>
#include <signal.h>
#include <sys/wait.h>
#include <unistd.h>

#include <cerrno>
#include <chrono>
#include <cstdlib>
#include <filesystem>
#include <string>
#include <thread>

#include "render/VirtualDisplay.h"

namespace ks::render {
namespace {

namespace fs = std::filesystem;

/// Runs the test without DISPLAY (so a server of its own is started) and puts it back after.
class VirtualDisplayTest : public ::testing::Test {
 protected:
  void SetUp() override {
    if (!VirtualDisplay::xvfbInstalled()) GTEST_SKIP() << "Xvfb is not installed";
    if (const char* d = std::getenv("DISPLAY")) saved_ = d;
    unsetenv("DISPLAY");
  }
  void TearDown() override {
    if (!saved_.empty()) setenv("DISPLAY", saved_.c_str(), 1);
  }
  std::string saved_;
};

bool alive(pid_t pid) { return kill(pid, 0) == 0 || errno == EPERM; }

TEST_F(VirtualDisplayTest, TheServerHoldsNoneOfItsStartersFiles) {
  // A file the starter has open (without close-on-exec, as a lock a caller holds is) must not
  // be held by the server too.
  const fs::path file = fs::temp_directory_path() / ("ks_vd_" + std::to_string(getpid()));
  int fd = open(file.c_str(), O_CREAT | O_RDWR, 0600);
  ASSERT_GE(fd, 0);
  VirtualDisplay display;
  std::string error;
  ASSERT_TRUE(display.ensure(&error)) << error;
  const pid_t server = display.serverProcess();
  ASSERT_GT(server, 0);
  int held = 0;
  for (const auto& e : fs::directory_iterator("/proc/" + std::to_string(server) + "/fd")) {
    std::error_code ec;
    if (fs::read_symlink(e.path(), ec) == file) ++held;
  }
  EXPECT_EQ(held, 0);
  display.stop();
  close(fd);
  fs::remove(file);
}

TEST_F(VirtualDisplayTest, TheServerGoesWhenItsStarterDiesWithoutStoppingIt) {
  int pipeFds[2];
  ASSERT_EQ(pipe(pipeFds), 0);
  const pid_t starter = fork();
  ASSERT_GE(starter, 0);
  if (starter == 0) {
    // As a crashing test program would: the display is started and never stopped.
    close(pipeFds[0]);
    auto* display = new VirtualDisplay();
    pid_t server = display->ensure(nullptr) ? display->serverProcess() : -1;
    (void)!write(pipeFds[1], &server, sizeof server);
    _exit(0);
  }
  close(pipeFds[1]);
  pid_t server = -1;
  ASSERT_EQ(read(pipeFds[0], &server, sizeof server), static_cast<ssize_t>(sizeof server));
  close(pipeFds[0]);
  waitpid(starter, nullptr, 0);
  ASSERT_GT(server, 0);
  bool gone = false;
  for (int i = 0; i < 100 && !gone; ++i) {
    gone = !alive(server);
    if (!gone) std::this_thread::sleep_for(std::chrono::milliseconds(50));
  }
  if (!gone) kill(server, SIGKILL);
  EXPECT_TRUE(gone) << "Xvfb " << server << " outlived the program that started it";
}

}  // namespace
}  // namespace ks::render
