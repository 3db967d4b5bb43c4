#pragma once
// The autopilot playing mission levels: each level is entered, driven through the player's
// inputs from the start to the finish, and reported in one line.
#include <string>
#include <vector>

namespace ks {

class Runtime;

/// How one mission level went.
struct MissionRun {
  int level = 0;
  bool completed = false;
  std::string failure;     ///< why not, when not completed
  double gameSeconds = 0;  ///< from the start to the completion panel
  int levelTime = 0;       ///< the level time the level began with
  double secondsLeft = 0;  ///< what the level time still showed at the finish
  int gates = 0, gatesPassed = 0;
  int coins = 0;    ///< picked up in the level
  int balance = 0;  ///< the coin balance afterwards
  std::string line() const;
};

/// Plays mission level `level` from a fresh start of the scene "Missions".
MissionRun playMission(Runtime& rt, int level);

/// Plays the levels in order, printing one line each; returns the exit status.
int runMissionBot(Runtime& rt, const std::vector<int>& levels);

}  // namespace ks
