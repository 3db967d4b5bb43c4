#pragma once
// On the continue offer of a mode-1 level: pays 50 coins for a continue from the checkpoint
// entered last, or fails the level when the player declines or cannot pay.
#include "game/levels/parking/ContinueOffer.h"

namespace ks {

class GamePlay1;

class CheckPointsG1 : public ContinueOffer {
 public:
  Ref<GamePlay1> _GamePlay1;

  static void describe(ClassBuilder<CheckPointsG1>& c);

 protected:
  ParkingFlow& controller() override;
};

}  // namespace ks
