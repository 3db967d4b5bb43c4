// The main menu's car showroom: browsing the four cars and buying cars 2 to 4 with coins.
#include "engine/PrefStore.h"
#include "engine/Runtime.h"
#include "game/menus/MainMenu.h"
#include "game/state/Coins.h"
#include "game/state/StoreKeys.h"

namespace ks {

namespace {

struct CarOffer {
  int price;          // coins
  int owned;          // ownership key number (keys::kCarOwned), 0 for the free car
  const char* label;  // label while not owned
  Color color;        // label colour
};

// Cars 1 to 4; car 1 is always available.
const CarOffer kCars[4] = {
    {0, 0, "FREE", {1, 0, 0, 1}},
    {1500, 1, "1500", {0, 1, 0, 1}},
    {3000, 2, "3000", {1, 235.0f / 255, 4.0f / 255, 1}},
    {4000, 3, "4000", {0, 0, 1, 1}},
};

}  // namespace

void MainMenu::onlyCar(int n) {
  Ref<Entity>* cars[4] = {&car1, &car2, &car3, &car4};
  for (int i = 0; i < 4; ++i)
    if (i != n - 1) (*cars[i])->setActive(false);
  (*cars[n - 1])->setActive(true);
}

void MainMenu::onlyProgress(int n) {
  Ref<Entity>* displays[5] = {&progress_1, &progress_2, &progress_3, &progress_4, &progress_5};
  for (int i = 0; i < 5; ++i)
    if (i != n - 1) (*displays[i])->setActive(false);
  (*displays[n - 1])->setActive(true);
}

void MainMenu::SelectCar() {
  int n = carNumber;
  if (n < 1 || n > 4) return;
  const CarOffer& car = kCars[n - 1];
  PrefStore& prefs = runtime().prefs();
  CoinsCars->color = car.color;
  onlyCar(n);
  onlyProgress(n);
  left->setActive(n != 1);
  right->setActive(n != 4);
  // No buy button stays up from the car shown before: car 1 and owned cars have none.
  purchase1->setActive(false);
  purchase2->setActive(false);
  purchase3->setActive(false);
  purchase4->setActive(false);
  if (n == 1) {
    CoinsCars->set("FREE");
    selectBtn->setActive(true);
  } else if (keys::kCarOwned.read(prefs, car.owned) == 1) {
    CoinsCars->set("OWNED");
    selectBtn->setActive(true);
  } else {
    // Car 2 has its own buy button; cars 3 and 4 share the second one.
    CoinsCars->set(car.label);
    selectBtn->setActive(false);
    (n == 2 ? purchase1 : purchase2)->setActive(true);
  }
  keys::kCarNum.write(prefs, n);
}

void MainMenu::CarNumberIncrease() {
  click();
  if (carNumber >= 1 && carNumber <= 4) ++carNumber;
  if (carNumber == 5) carNumber = 1;
  SelectCar();
}

void MainMenu::CarNumberDecrease() {
  click();
  if (carNumber >= 1 && carNumber <= 4) --carNumber;
  if (carNumber == 0) carNumber = 4;
  SelectCar();
}

void MainMenu::BuyMethod() {
  click();
  int n = carNumber;
  if (n < 2 || n > 4) return;
  const CarOffer& car = kCars[n - 1];
  PrefStore& prefs = runtime().prefs();
  int coins = keys::kCoins.read(prefs);
  if (coins >= car.price) {
    CoinsCars->set("OWNED");
    keys::kCoins.write(prefs, addCoins(coins, -car.price));
    (n == 2 ? purchase1 : purchase2)->setActive(false);
    selectBtn->setActive(true);
    keys::kCarOwned.write(prefs, car.owned, 1);
    startSequence("successLoad");
  } else {
    startSequence("NotEnoughLoad");
  }
}

Sequence MainMenu::successLoad() {
  successMsg->setActive(true);
  co_await wait(2);
  successMsg->setActive(false);
}

Sequence MainMenu::NotEnoughLoad() {
  notEnoughMsg->setActive(true);
  co_await wait(2);
  notEnoughMsg->setActive(false);
}

}  // namespace ks
