#include "game/levels/route/CheckPointsG4.h"

#include "engine/PrefStore.h"
#include "engine/Runtime.h"
#include "game/levels/route/GamePlay.h"
#include "game/state/StoreKeys.h"

namespace ks {

void CheckPointsG4::onCreate() {
  // The offer may be answered in the frame it came up, before its start call: read the
  // balance as soon as the panel first shows.
  prefabScorer = keys::kCoins.read(runtime().prefs());
}

void CheckPointsG4::onStart() {
  runtime().setTimeScale(1);
  prefabScorer = keys::kCoins.read(runtime().prefs());
}

void CheckPointsG4::Spent_Coins() {
  CheckPoint_Coins_Info_Panel->setActive(false);
  if (prefabScorer < GamePlay::kContinuePrice) {
    UnSufficent_Coins->setActive(true);
    _GamePlay->LevelFail();
    return;
  }
  if (Entity* overlay = _GamePlay->loading.get()) overlay->setActive(true);
  _GamePlay->SetPositionsOfPlayer();
}

void CheckPointsG4::Ok() {
  UnSufficent_Coins->setActive(false);
  CheckPoint_Coins_Info_Panel->setActive(false);
  _GamePlay->LevelFail();
}

void CheckPointsG4::describe(ClassBuilder<CheckPointsG4>& c) {
  c.field("CheckPoint_Coins_Info_Panel", &CheckPointsG4::CheckPoint_Coins_Info_Panel)
      .field("UnSufficent_Coins", &CheckPointsG4::UnSufficent_Coins)
      .field("_GamePlay", &CheckPointsG4::_GamePlay)
      .field("prefabScorer", &CheckPointsG4::prefabScorer);
  c.operation("Spent_Coins", &CheckPointsG4::Spent_Coins).operation("Ok", &CheckPointsG4::Ok);
}

}  // namespace ks
