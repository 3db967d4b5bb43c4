#include "game/levels/parking/CheckPointsG1.h"

#include "engine/PrefStore.h"
#include "engine/Runtime.h"
#include "game/levels/parking/GamePlay1.h"

namespace ks {

void CheckPointsG1::onCreate() {
  // The offer may be answered before its start call has run (a press in the frame it came
  // up): read the balance as soon as the panel first shows.
  prefabScorer = runtime().prefs().getInt("coins");
}

void CheckPointsG1::onStart() {
  runtime().setTimeScale(1);
  prefabScorer = runtime().prefs().getInt("coins");
}

void CheckPointsG1::Spent_Coins() {
  if (prefabScorer >= kPrice) {
    prefabScorer -= kPrice;
    runtime().prefs().setInt("coins", prefabScorer);
    CheckPoint_Coins_Info_Panel->setActive(false);
    _GamePlay1->Reset_Position();
  } else {
    CheckPoint_Coins_Info_Panel->setActive(false);
    UnSufficent_Coins->setActive(true);
    GamePlay1::isFailed = true;
  }
}

void CheckPointsG1::Ok() {
  UnSufficent_Coins->setActive(false);
  CheckPoint_Coins_Info_Panel->setActive(false);
  GamePlay1::isFailed = true;
  if (Entity* controls = _GamePlay1->driveButtons.get()) controls->setActive(false);
}

void CheckPointsG1::describe(ClassBuilder<CheckPointsG1>& c) {
  c.field("UnSufficent_Coins", &CheckPointsG1::UnSufficent_Coins)
      .field("CheckPoint_Coins_Info_Panel", &CheckPointsG1::CheckPoint_Coins_Info_Panel)
      .field("prefabScorer", &CheckPointsG1::prefabScorer)
      .field("_GamePlay1", &CheckPointsG1::_GamePlay1);
  c.operation("Spent_Coins", &CheckPointsG1::Spent_Coins).operation("Ok", &CheckPointsG1::Ok);
}

}  // namespace ks
