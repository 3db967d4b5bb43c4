#pragma once
// On the continue offer of a mode-1 level: pays 50 coins for a continue from the checkpoint
// entered last, or fails the level when the player declines or cannot pay.
#include "engine/ClassBuilder.h"
#include "engine/Script.h"

namespace ks {

class GamePlay1;

class CheckPointsG1 : public Script {
 public:
  static constexpr int kPrice = 50;

  Ref<Entity> UnSufficent_Coins;            ///< message: the coins do not suffice
  Ref<Entity> CheckPoint_Coins_Info_Panel;  ///< the offer panel
  int prefabScorer = 0;                     ///< coin balance, read on start, lowered by payments
  Ref<GamePlay1> _GamePlay1;

  void onCreate() override;
  void onStart() override;
  /// Accept: pay and continue, or show the message and fail when the coins do not suffice.
  void Spent_Coins();
  /// Decline: the level fails.
  void Ok();

  static void describe(ClassBuilder<CheckPointsG1>& c);
};

}  // namespace ks
