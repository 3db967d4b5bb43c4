#pragma once
// The --bot command: which levels of which mode the autopilot plays ("1-10", "mode2:11-20",
// "mode3:1,4,7"), and the run over the parking levels through the mode table, one line each.
#include <optional>
#include <string>
#include <vector>

namespace ks {

class Runtime;
struct ParkingMode;

struct BotRequest {
  std::string mode;         ///< the NAME of NAME:RANGE ("mode1", "mode2", ...), "" for a bare range
  std::vector<int> levels;  ///< in the order given
};

/// Parses "RANGE" or "NAME:RANGE", where RANGE is "A-B" or "A,B,C" (or both, "1-3,7").
std::optional<BotRequest> parseBotRequest(const std::string& text, std::string& error);

/// Plays `levels` of a parking mode, each with every car it can be played with (`everyCar`)
/// or with the car the store and menus hold; prints one line per level. Returns the number of
/// levels that failed.
int runParkingBot(Runtime& rt, const ParkingMode& mode, const std::vector<int>& levels,
                  bool everyCar);

}  // namespace ks
