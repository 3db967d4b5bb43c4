#pragma once
// Level controller of the first parking mode (levels 1 to 10) on the shared parking flow: its
// own level groups, the car stored under "CarNum", a random music track and the tutorial of
// the first level ever played.
#include <string>
#include <vector>

#include "game/levels/parking/ParkingFlow.h"

namespace ks {

class GamePlay1 : public ParkingFlow {
 public:
  static inline bool isFailed = false;  ///< the level has failed
  static inline bool ischeck = false;   ///< a checkpoint zone has been passed
  static inline int currentCoins = 0;   ///< coins earned by the last completed level
  static inline bool GoToMode = false;  ///< the main menu opens its mode panel on its next start

  static constexpr int kLevels = 10;  ///< levels of this mode

  Ref<Entity> lv1, lv2, lv3, lv4, lv5, lv6, lv7, lv8, lv9, lv10;  ///< level groups, inactive
  std::vector<Ref<Entity>> Sound;  ///< music tracks; a track plays while its object is active
  Ref<Entity> tutorial;
  std::vector<Ref<Entity>> Player;  ///< car objects; entry N-1 is car N

  void onCreate() override;
  /// Ends the tutorial overlay (scheduled 4 s after creation on the first level ever).
  void Delay();
  void DisableAllSound();

  const ParkingMode& mode() const override;
  ParkingFlags flags() const override;
  Entity* levelGroup(int n) const override;
  /// Countdown length of level `n` in seconds, 0 outside 1..10.
  static int levelTargetTime(int n);

  static void describe(ClassBuilder<GamePlay1>& c);

 protected:
  Entity* chooseCar() override;
  void startMusic() override;
  void resumeMusic() override;
  void stopMusic() override;
};

}  // namespace ks
