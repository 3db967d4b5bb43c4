#include "game/levels/parking/ContinueOffer.h"

#include "engine/PrefStore.h"
#include "engine/Runtime.h"
#include "game/levels/parking/ParkingFlow.h"
#include "game/state/StoreKeys.h"

namespace ks {

void ContinueOffer::onCreate() {
  // The offer may be answered before its start call has run (a press in the frame it came
  // up): read the balance as soon as the panel first shows.
  prefabScorer = controller().mode().coinKey.read(runtime().prefs());
}

void ContinueOffer::onStart() {
  runtime().setTimeScale(1);
  prefabScorer = controller().mode().coinKey.read(runtime().prefs());
}

void ContinueOffer::Spent_Coins() {
  ParkingFlow& gp = controller();
  const int price = gp.mode().continuePrice;
  if (prefabScorer >= price) {
    prefabScorer -= price;
    gp.mode().coinKey.write(runtime().prefs(), prefabScorer);
    CheckPoint_Coins_Info_Panel->setActive(false);
    gp.Reset_Position();
  } else {
    CheckPoint_Coins_Info_Panel->setActive(false);
    UnSufficent_Coins->setActive(true);
    gp.flags().isFailed = true;
  }
}

void ContinueOffer::Ok() {
  UnSufficent_Coins->setActive(false);
  CheckPoint_Coins_Info_Panel->setActive(false);
  ParkingFlow& gp = controller();
  gp.flags().isFailed = true;
  if (Entity* controls = gp.driveButtons.get()) controls->setActive(false);
}

}  // namespace ks
