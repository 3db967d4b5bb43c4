#pragma once
// The continue offer of a mission level: 20 coins restart the level at the gate passed last;
// declining, or too few coins, fails the level.
#include "engine/ClassBuilder.h"
#include "engine/Script.h"

namespace ks {

class GamePlay;

class CheckPointsG4 : public Script {
 public:
  Ref<Entity> CheckPoint_Coins_Info_Panel;  ///< the offer
  Ref<Entity> UnSufficent_Coins;            ///< message: the coins do not suffice
  Ref<GamePlay> _GamePlay;
  int prefabScorer = 0;  ///< coin balance read when the offer first showed

  void onCreate() override;
  void onStart() override;
  /// Accept: the controller takes the price and reloads; too few coins fail the level.
  void Spent_Coins();
  /// Decline, or close the not-enough-coins message: the level fails.
  void Ok();

  static void describe(ClassBuilder<CheckPointsG4>& c);
};

}  // namespace ks
