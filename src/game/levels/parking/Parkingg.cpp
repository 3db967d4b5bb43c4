/*
 * Turns the zones a car enters into class-level state. Checkpoints and the third failure hit raise
 * flags on all three GamePlay classes, so this script need not know which one runs the level.
 * Coins add to a total that the frame call copies to the label.
 */
#include "game/levels/parking/Parkingg.h"

#include <string>

#include "engine/Runtime.h"
#include "engine/components/Ui.h"
#include "engine/components/World.h"
#include "game/levels/parking/GamePlay1.h"
#include "game/levels/parking/GamePlay2.h"
#include "game/levels/parking/GamePlay3.h"
#include "game/state/Coins.h"

namespace ks {

namespace {

void checkpointEntered(int number) {
  GamePlay1::ischeck = true;
  GamePlay2::ischeck = true;
  GamePlay3::ischeck = true;
  Parkingg::counterCheckPoint = number;
}

}  // namespace

void Parkingg::onStart() {
  runtime().setTimeScale(1);
  if (Planee) Planee->setActive(true);
  runtime().types().resetGlobals("Parkingg");  // a level starts with no hits, checkpoint or coins
}

void Parkingg::onFrame() {
  // Hits 1 and 2 are tolerated; counterr reaching 3 fails the level, and the flags are raised
  // again on every frame while it stays there.
  if (counterr > 2) {
    GamePlay1::isFailed = true;
    GamePlay2::isFailed = true;
    GamePlay3::isFailed = true;
  }
  if (Text* t = CoinsTxt.get()) t->setNumber(Coinss);
}

void Parkingg::onZoneEntered(Entity& zone) {
  // Every rule whose tag the zone carries applies, in this order.
  const std::string& tag = zone.tag();
  if (tag == "Check1") checkpointEntered(1);
  if (tag == "Check2") checkpointEntered(2);
  if (tag == "Check3") checkpointEntered(3);
  if (tag == "ParkPoint") runtime().log().info("parked");
  if (tag == "Failed") {
    if (Planee) Planee->setActive(false);
    mybool = true;
    ++counterr;
  }
  if (tag == "Coin") {
    // Coin is the last rule because tag refers into the zone, so nothing may read it after this.
    // Destroying the zone also keeps the coin from counting twice.
    runtime().destroy(zone);
    if (CoinSound) CoinSound->playOneShot();
    Coinss = addCoins(Coinss, kCoinValue);
  }
}

void Parkingg::describe(ClassBuilder<Parkingg>& c) {
  c.global("counterr", &counterr).global("mybool", &mybool);
  c.global("counterCheckPoint", &counterCheckPoint).global("Coinss", &Coinss);
  c.field("Planee", &Parkingg::Planee)
      .field("driveCam", &Parkingg::driveCam)
      .field("cam", &Parkingg::cam)
      .field("CoinSound", &Parkingg::CoinSound)
      .field("CoinsTxt", &Parkingg::CoinsTxt);
}

}  // namespace ks
