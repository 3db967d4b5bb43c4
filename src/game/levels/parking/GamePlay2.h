#pragma once
// Level controller of the second parking mode (levels 11 to 20, against the clock) on the
// shared parking flow: a random car of four, one music object switched by the title menu's
// music flag, a completion camera, and the award to "TotalScore". No ads, no tutorial.
#include "game/levels/parking/ParkingFlow.h"

namespace ks {

class GamePlay2 : public ParkingFlow {
 public:
  static inline bool isFailed = false;  ///< the level has failed
  static inline bool ischeck = false;   ///< a checkpoint zone has been passed
  static inline int currentCoins = 0;   ///< coins earned by the last completed level

  Ref<Entity> lv11, lv12, lv13, lv14, lv15, lv16, lv17, lv18, lv19, lv20;  ///< level groups
  Ref<Entity> Sound;        ///< the music object, playing while active
  Ref<Entity> CompleteCam;  ///< set on start: the camera of the completion sequence
  int carcolor = 0;         ///< 0..3: which of the four cars is driven
  Ref<Entity> Player1, Player2, Player3, Player4;  ///< the four cars, inactive in the scene

  const ParkingMode& mode() const override;
  ParkingFlags flags() const override;
  Entity* levelGroup(int n) const override;

  static void describe(ClassBuilder<GamePlay2>& c);

 protected:
  Entity* chooseCar() override;
  void findStartObjects() override;
  void startMusic() override;
  void resumeMusic() override;
  void stopMusic() override;
  void completionCamera(bool on) override;
};

}  // namespace ks
