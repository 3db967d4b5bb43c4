#pragma once
// One run of the game: the runtime with every layer installed, and the loop that drives it
// (windowed, headless, a scenario or the bot).
#include <memory>
#include <string>

#include "app/CommandLine.h"
#include "app/ScenarioRunner.h"
#include "app/WindowLoop.h"
#include "engine/DataDirectory.h"
#include "engine/Runtime.h"

namespace ks {

class GameSession {
 public:
  GameSession();
  ~GameSession();
  /// Sets up the store, the runtime and the layers; false with a one-line reason on bad data.
  bool open(const CommandLine& cl, std::string& error);
  /// Runs what the command line asked for; returns the exit status.
  int run(std::string& error);
  Runtime& runtime() { return *rt_; }
  /// Whether run() played in a window of its own (not a scenario's nor the bot's).
  bool windowed() const { return window_ != nullptr; }
  /// Ends the process with `code` once a game is over, doing only what the player's data
  /// needs: the scene released and the store closed (each value already reached the disk
  /// when it was written; a refused one is tried a last time), then the directory let go.
  /// The rest (the window, the GL context and the driver's threads, the sound device, the
  /// memory, the libraries' finalisers) is left to the system, which takes all of it down with
  /// the process anyway.
  [[noreturn]] void leaveNow(int code);

 private:
  /// The store, the runtime and its layers; the sound device only `withSound` (without, a
  /// silent stand-in the window's device replaces once it opened).
  bool setUp(const std::string& dataDir, bool withSound, std::string& error);
  /// setUp() beside opening the window and the renderer; the sound device after, while the
  /// game runs.
  bool openWindowed(const std::string& dataDir, std::string& error);
  int runHeadless();
  int runScenario();
  int runWindowed();
  int runBotLevels();
  ScenarioHooks scenarioHooks();

  CommandLine cl_;
  // Declared before the runtime so the store is closed before the directory is let go.
  std::unique_ptr<DataDirectoryLock> dataLock_;
  std::unique_ptr<Runtime> rt_;
  struct Layers;
  std::unique_ptr<Layers> layers_;
  std::shared_ptr<WindowSession> window_;  ///< a windowed run's, opened with the session
  std::string windowError_;                ///< why it did not open
  struct SoundOpening;
  std::unique_ptr<SoundOpening> sound_;  ///< a windowed run's sound device, opening (goes first)
};

}  // namespace ks
