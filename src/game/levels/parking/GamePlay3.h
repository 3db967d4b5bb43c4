#pragma once
// Level controller of the third parking mode (levels 1 to 15, stored as "lvl21" to "lvl35")
// on the shared parking flow: the car the menus left in the main menu's car number, random
// music tracks, ads as in mode 1, no tutorial, the failure run at once.
#include <vector>

#include "game/levels/parking/ParkingFlow.h"

namespace ks {

class GamePlay3 : public ParkingFlow {
 public:
  static inline bool isFailed = false;  ///< the level has failed
  static inline bool ischeck = false;   ///< a checkpoint zone has been passed
  static inline int currentCoins = 0;   ///< coins earned by the last completed level

  static constexpr int kLevels = 15;

  Ref<Entity> lv21, lv22, lv23, lv24, lv25, lv26, lv27, lv28, lv29, lv30, lv31, lv32, lv33, lv34,
      lv35;                         ///< level groups: lv(20 + n) is level n
  std::vector<Ref<Entity>> Sound;   ///< music tracks
  std::vector<Ref<Entity>> Player;  ///< car objects; entry N-1 is car N

  void DisableAllSound();

  const ParkingMode& mode() const override;
  ParkingFlags flags() const override;
  Entity* levelGroup(int n) const override;

  static void describe(ClassBuilder<GamePlay3>& c);

 protected:
  Entity* chooseCar() override;
  void startMusic() override;
  void resumeMusic() override;
  void stopMusic() override;
};

}  // namespace ks
