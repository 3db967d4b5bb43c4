#include "game/cosmetics/BLights.h"

#include <algorithm>

#include "engine/Entity.h"
#include "engine/Runtime.h"
#include "engine/components/World.h"
#include "game/menus/MainMenu.h"
#include "vehicle/CarController.h"

namespace ks {

CarController* BLights::chosenCar() const {
  int n = MainMenu::carNumber;
  if (n < 0 || size_t(n) >= drive.size()) return nullptr;  // out of range: nothing this frame
  return drive[size_t(n)].get();
}

void BLights::onFrame() {
  CarController* car = chosenCar();
  if (!car) return;
  if (car->brakeInput() < 0.5f && car->speed() < kOffBelowSpeed) BrakeRelease();
}

void BLights::BrakePress() {
  CarController* car = chosenCar();
  if (!car || car->driveDirection() < 1) return;
  setLights(true, kLitBrightness);
}

void BLights::BrakeRelease() { setLights(false, 0); }

void BLights::setLights(bool on, float brightness) {
  // Released every frame the car stands: while the lights are as this call would leave them
  // (nothing live has changed since they were set, and they are the same objects), they are
  // left alone. Only this script sets their flares' brightness.
  const std::uint64_t changes = runtime().liveChanges();
  if (applied_.valid && applied_.on == on && applied_.brightness == brightness &&
      applied_.liveChanges == changes && applied_.lights.size() == B_Light.size() &&
      std::equal(B_Light.begin(), B_Light.end(), applied_.lights.begin(),
                 [](const Ref<Entity>& r, const Entity* e) { return r.rawUnchecked() == e; }))
    return;
  // The flares are looked up once, not on every call.
  flares_.resize(B_Light.size());
  for (size_t i = 0; i < B_Light.size(); ++i) {
    Entity* light = B_Light[i].get();
    if (!light) continue;
    light->setActive(on);
    // A light without a flare is still shown or hidden; only its brightness is skipped.
    if (LensFlare* flare = flares_[i].of(*light)) flare->brightness = brightness;
  }
  applied_.valid = true;
  applied_.on = on;
  applied_.brightness = brightness;
  applied_.liveChanges = runtime().liveChanges();
  applied_.lights.resize(B_Light.size());
  for (size_t i = 0; i < B_Light.size(); ++i) applied_.lights[i] = B_Light[i].rawUnchecked();
}

void BLights::describe(ClassBuilder<BLights>& c) {
  c.field("drive", &BLights::drive).field("B_Light", &BLights::B_Light);
  c.operation("BrakePress", &BLights::BrakePress).operation("BrakeRelease", &BLights::BrakeRelease);
}

}  // namespace ks
