#pragma once
// On the continue offer of a mode-3 level: as in mode 1, 50 coins for a continue from the
// checkpoint entered last, or the level fails.
#include "game/levels/parking/ContinueOffer.h"

namespace ks {

class GamePlay3;

class CheckPointsG3 : public ContinueOffer {
 public:
  Ref<GamePlay3> _GamePlay3;

  static void describe(ClassBuilder<CheckPointsG3>& c);

 protected:
  ParkingFlow& controller() override;
};

}  // namespace ks
