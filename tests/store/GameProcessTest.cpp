// The real game on a real data directory. Killed with SIGKILL at random moments in the middle of
// its store writes, it loses no write it had acknowledged and leaves a file that opens without a
// word; a second game started on the same directory is turned away and changes nothing.

#include <gtest/gtest.h>
#include <signal.h>
#include <sys/wait.h>
#include <unistd.h>

#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <random>
#include <string>
#include <thread>
#include <vector>

#include "StoreTestSupport.h"
#include "engine/PrefStore.h"

namespace ks {
namespace {

namespace fs = std::filesystem;

/// A running game whose log (stderr) the test reads line by line.
class Game {
 public:
  Game(const std::string& dataDir, const std::string& scenario) {
    int ends[2];
    if (::pipe(ends) != 0) std::abort();
    pid_ = ::fork();
    if (pid_ < 0) std::abort();
    if (pid_ == 0) {
      ::dup2(ends[1], 2);
      ::close(ends[0]);
      ::close(ends[1]);
      ::execl(KERBSIDE_BINARY, KERBSIDE_BINARY, "--headless", "--data-dir", dataDir.c_str(),
              "--scenario", scenario.c_str(), static_cast<char*>(nullptr));
      ::_exit(127);
    }
    ::close(ends[1]);
    log_ = ::fdopen(ends[0], "r");
  }
  ~Game() {
    if (pid_ > 0) kill();
    if (log_ != nullptr) std::fclose(log_);
  }
  Game(const Game&) = delete;
  Game& operator=(const Game&) = delete;

  /// Reads log lines until one holds `text`; false when the game ended first.
  bool readUntil(const std::string& text) {
    char line[4096];
    while (std::fgets(line, sizeof line, log_) != nullptr) {
      all_ += line;
      if (std::string(line).find(text) != std::string::npos) return true;
    }
    return false;
  }
  /// Reads "ack N" lines until N reaches `count`; returns the last N read.
  int readAcks(int count) {
    char line[4096];
    int last = 0;
    while (last < count && std::fgets(line, sizeof line, log_) != nullptr) {
      int n = 0;
      if (std::sscanf(line, "[log] scenario: ack %d", &n) == 1) last = n;
    }
    return last;
  }
  void kill() {
    ::kill(pid_, SIGKILL);
    ::waitpid(pid_, nullptr, 0);
    pid_ = -1;
  }
  /// Waits for the game to end by itself; its exit status, or -1 when a signal ended it.
  int wait() {
    while (readUntil("\n")) {
    }
    int status = 0;
    ::waitpid(pid_, &status, 0);
    pid_ = -1;
    return WIFEXITED(status) ? WEXITSTATUS(status) : -1;
  }
  const std::string& output() const { return all_; }

 private:
  pid_t pid_ = -1;
  FILE* log_ = nullptr;
  std::string all_;
};

// Syncing is no part of what a kill can undo (the kernel keeps what was written), so the data
// directory may sit in memory, where each write's sync costs nothing and the runs stay quick.
fs::path quickScratchBase() {
  std::error_code ec;
  if (fs::is_directory("/dev/shm", ec) && ::access("/dev/shm", W_OK) == 0) return "/dev/shm";
  return fs::temp_directory_path();
}

// CI kills the game this many times; KERBSIDE_KILL_RUNS and KERBSIDE_KILL_SEED ask for a longer
// or a different campaign by hand.
constexpr int kRuns = 40;
constexpr int kWrites = 1500;

int fromEnvironment(const char* name, int fallback) {
  const char* value = std::getenv(name);
  return value != nullptr && *value != '\0' ? std::atoi(value) : fallback;
}

/// Run `run`'s scenario: each step writes a key of its own and the balance, then says so.
std::string writeScenario(const test::ScratchDir& dir, int run) {
  const std::string path = dir.file("writes" + std::to_string(run) + ".scn");
  std::ofstream out(path);
  for (int i = 1; i <= kWrites; ++i) {
    out << "key set r" << run << "w" << i << " " << i << "\n";
    out << "key set Control \"run " << run << " step " << i << "\"\n";
    out << "log \"ack " << i << "\"\n";
  }
  return path;
}

TEST(GameProcessTest, EveryAcknowledgedWriteSurvivesASigkillAtARandomMoment) {
  test::ScratchDir dir(quickScratchBase());
  const std::string data = dir.file("data");
  const int runs = fromEnvironment("KERBSIDE_KILL_RUNS", kRuns);
  std::mt19937 random(unsigned(fromEnvironment("KERBSIDE_KILL_SEED", 13)));
  std::vector<int> acknowledged;  // per run: the last step whose "ack" line was read
  for (int run = 0; run < runs; ++run) {
    const std::string scenario = writeScenario(dir, run);
    const int target = std::uniform_int_distribution<int>(1, kWrites - 1)(random);
    {
      Game game(data, scenario);
      const int last = game.readAcks(target);
      ASSERT_EQ(last, target) << "run " << run << ": the game ended before the kill";
      // The game runs on while the kill is on its way; a few microseconds more spread the
      // moments it lands on over the whole of a write.
      std::this_thread::sleep_for(
          std::chrono::microseconds(std::uniform_int_distribution<int>(0, 400)(random)));
      game.kill();
      acknowledged.push_back(last);
    }
    // What the next start of the game finds: every run's acknowledged steps, no report.
    test::ReportLog report;
    PrefStore store(data + "/" + PrefStore::kFileName, report.reporter());
    EXPECT_TRUE(report.lines.empty()) << "run " << run << ": " << report.lines.front();
    EXPECT_TRUE(store.writable());
    for (int r = 0; r <= run; ++r) {
      for (int i = 1; i <= acknowledged[r]; ++i) {
        const std::string key = "r" + std::to_string(r) + "w" + std::to_string(i);
        ASSERT_EQ(store.getInt(key), i) << "after run " << run << ": " << key << " lost";
      }
    }
    int step = 0, seenRun = -1;
    ASSERT_EQ(std::sscanf(store.getString("Control").c_str(), "run %d step %d", &seenRun, &step), 2)
        << store.getString("Control");
    EXPECT_EQ(seenRun, run);
    EXPECT_GE(step, acknowledged[run]);
  }
}

TEST(GameProcessTest, SecondGameOnTheSameDataDirectoryIsTurnedAwayAndChangesNothing) {
  test::ScratchDir dir(quickScratchBase());
  const std::string data = dir.file("data");
  const std::string first = dir.file("first.scn");
  test::writeBytes(first, "key set coins 200\nlog \"ready\"\nrun 100000\n");
  const std::string second = dir.file("second.scn");
  test::writeBytes(second, "key set coins 1\nlog \"second game wrote\"\n");

  {
    Game running(data, first);
    ASSERT_TRUE(running.readUntil("scenario: ready")) << running.output();
    Game other(data, second);
    EXPECT_EQ(other.wait(), 2) << other.output();
    EXPECT_NE(other.output().find("another game is running on the data directory " + data),
              std::string::npos)
        << other.output();
    EXPECT_EQ(other.output().find("second game wrote"), std::string::npos);
    running.kill();
  }
  EXPECT_EQ(PrefStore(data + "/" + PrefStore::kFileName, {}).getInt("coins"), 200);

  // A game that died (even by SIGKILL) leaves the directory free for the next one.
  Game next(data, second);
  EXPECT_EQ(next.wait(), 0) << next.output();
  EXPECT_EQ(PrefStore(data + "/" + PrefStore::kFileName, {}).getInt("coins"), 1);
}

}  // namespace
}  // namespace ks
