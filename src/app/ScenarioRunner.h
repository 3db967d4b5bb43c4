#pragma once
// Line-based scenarios run headless against the real game (docs/scenarios.md).
#include <functional>
#include <string>
#include <vector>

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
  /// Puts a left-button press (down) or release at window pixels into the window's event
  /// queue, read after the next frame (windowed runs only).
  std::function<void(float x, float y, bool down)> click;
};

class ScenarioRunner {
 public:
  ScenarioRunner(Runtime& rt, ScenarioHooks hooks, double frameTime = 1.0 / 60)
      : rt_(rt), hooks_(std::move(hooks)), dt_(frameTime) {}

  /// Runs the file; returns the exit status (0 passed, 1 an expectation failed, 2 bad file).
  int runFile(const std::string& file);
  /// Runs scenario text; `name` names it in messages.
  int runText(const std::string& text, const std::string& name);
  /// The reason of the last failure.
  const std::string& failure() const { return failure_; }

  /// Resolves a path form ("/A/B", "tag:T", "script:C", "field:C.f[i]", each optionally
  /// followed by "/Child/Path"); nullptr and `error` set when nothing matches.
  Entity* resolve(const std::string& path, std::string& error) const;

 private:
  int runLine(const std::vector<std::string>& words, const std::vector<bool>& quoted);
  void step();
  bool runGame(double seconds, std::string& error);

  Runtime& rt_;
  ScenarioHooks hooks_;
  double dt_;
  size_t logMark_ = 0;
  std::string baseDir_ = ".";
  std::string failure_;
};

/// Splits a scenario line into words; "quoted text" is one word (without the quotes, with
/// \" and \\ escapes). Returns false on an unterminated quote.
bool splitScenarioLine(const std::string& line, std::vector<std::string>& words,
                       std::vector<bool>& quoted);

}  // namespace ks
