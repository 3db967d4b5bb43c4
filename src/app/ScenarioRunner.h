#pragma once
// Line-based scenarios run headless against the real game (docs/scenarios.md).
#include <functional>
#include <istream>
#include <map>
#include <set>
#include <string>
#include <vector>

#include "app/ScenarioLine.h"
#include "engine/Runtime.h"

#if defined(__SANITIZE_ADDRESS__)
#define KERBSIDE_ADDRESS_SANITIZER 1
#elif defined(__has_feature)
#if __has_feature(address_sanitizer)
#define KERBSIDE_ADDRESS_SANITIZER 1
#endif
#endif

namespace ks {

class Runtime;
class Entity;

/// What the car package lends the runner.
struct ScenarioHooks {
  /// Holds drive inputs until changed.
  std::function<void(float throttle, float brake, float steer, float handbrake)> drive;
  /// Puts the player's car at the pose of `target`; returns an error or "".
  std::function<std::string(Entity& target)> teleport;
  /// The player's car's speed along its facing, km/h, negative while reversing; an error
  /// (and no number) when there is no car.
  std::function<std::string(float& kmh)> carSpeed;
  /// The car package's control layout: "Buttons", "Tilt" or "Wheel".
  std::function<std::string()> layout;
  /// The autopilot drives the current level's route; returns an error or "".
  std::function<std::string(double gameSeconds)> bot;
  /// Writes a screenshot of the current frame (windowed runs only); returns an error or "".
  std::function<std::string(const std::string& file)> screenshot;
  /// Draws a frame after each frame the runner runs (windowed runs).
  std::function<void()> afterFrame;
  /// How many times the sound system started each clip in this run.
  std::function<std::map<std::string, long>()> soundsStarted;
  /// Puts a left-button press (down) or release at window pixels into the window's event
  /// queue, read after the next frame (windowed runs only).
  std::function<void(float x, float y, bool down)> click;
  /// Sends a key press (down) or release through the input layer, read by the next frame;
  /// returns an error or "" (a name that is no key).
  std::function<std::string(const std::string& key, bool down)> key;
};

class ScenarioRunner;

/// One command or expectation of the scenario language; docs/scenarios.md lists them all.
struct ScenarioCommand {
  std::string name;                ///< the words that start the line: "frames", "expect text"
  std::vector<std::string> forms;  ///< the arguments, one entry per way of writing them
  std::string help;                ///< what it does or when it passes, as the docs say it
  std::function<void(ScenarioRunner&, const ScenarioLine&)> run;

  /// The docs' first column: each form in backticks, "/" between them.
  std::string usage() const;
};

class ScenarioRunner {
 public:
  ScenarioRunner(Runtime& rt, ScenarioHooks hooks, double frameTime = 1.0 / 60);
  ~ScenarioRunner();
  ScenarioRunner(const ScenarioRunner&) = delete;
  ScenarioRunner& operator=(const ScenarioRunner&) = delete;

  /// Every command, then every expectation, in the docs' order (ScenarioCommands.cpp).
  static const std::vector<ScenarioCommand>& commands();

  /// Runs the file; returns the exit status (0 passed, 1 an expectation failed, 2 bad file).
  int runFile(const std::string& file);
  /// Runs scenario text; `name` names it in messages.
  int runText(const std::string& text, const std::string& name);
  static constexpr size_t kMaxLineBytes = 64 * 1024;
  /// `expect memory within` checks only where freed memory is given back: the address
  /// sanitizer holds it back for a while, so growth there means nothing.
#ifdef KERBSIDE_ADDRESS_SANITIZER
  static constexpr bool kChecksMemory = false;
#else
  static constexpr bool kChecksMemory = true;
#endif
  static constexpr size_t kMaxFileBytes = 4 * 1024 * 1024;
  /// The reason of the last failure.
  const std::string& failure() const { return failure_; }

  /// Resolves a path form ("/A/B", "tag:T", "script:C", "field:C.f[i]", each optionally
  /// followed by "/Child/Path"); nullptr and `error` set when nothing matches.
  Entity* resolve(const std::string& path, std::string& error) const;
  /// As resolve(); `gone` tells whether the path names an object that was released (an object
  /// once at that path, a reference whose object went, or no active object with the tag).
  Entity* resolve(const std::string& path, std::string& error, bool& gone) const;

 private:
  int runStream(std::istream& in, const std::string& name);
  /// Keeps the paths of released objects, so that they read as inactive.
  struct ReleaseWatch : RuntimeSystem {
    std::set<std::string> paths;
    void objectReleasing(Runtime&, Entity& e) override;
    void sceneReleasing(Runtime& rt) override;
    /// True when `path` or an object above it was released.
    bool holds(const std::string& path) const;
  };

  void runLine(const std::vector<std::string>& words, const std::vector<bool>& quoted);
  void step();
  bool runGame(double seconds, std::string& error);
  /// Plays like a restless player for `seconds` of frames: random drive inputs and, unless
  /// `driveOnly`, presses of random live buttons and the back key, all from the runtime's
  /// seeded random generator.
  void roam(double seconds, bool driveOnly);
  /// The object at `path`; the expectation fails with the reason when there is none.
  Entity* entity(const std::string& path) const;

  /// Starts of `clip` since `sounds count` (the start of the run until then).
  long soundsSinceMark(const std::string& clip);

  Runtime& rt_;
  ScenarioHooks hooks_;
  std::map<std::string, long> soundMark_;  // the counts at the last `sounds count`
  double dt_;
  size_t logMark_ = 0;
  /// The highest peak resident memory seen so far, in KiB (read now and then while frames run).
  long notePeakMemory();
  long framesRun_ = 0;
  long peakMemoryKb_ = 0;
  long memoryMarkKb_ = -1;  // peak resident memory at `mark memory`; -1: none yet
  std::string baseDir_ = ".";
  std::string failure_;
  ReleaseWatch released_;
};

/// The process's peak resident memory so far, in KiB (0 when the system does not say).
long peakResidentKb();

/// Splits a scenario line into words; "quoted text" is one word (without the quotes, with
/// \" and \\ escapes). Returns false on an unterminated quote.
bool splitScenarioLine(const std::string& line, std::vector<std::string>& words,
                       std::vector<bool>& quoted);

}  // namespace ks
