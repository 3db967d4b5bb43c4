#include "vehicle/DriveReadout.h"

#include <charconv>
#include <cmath>
#include <string>
#include <string_view>

#include "engine/components/Ui.h"
#include "vehicle/CarController.h"
#include "vehicle/PlayerCar.h"

namespace ks {

void DriveReadout::describe(ClassBuilder<DriveReadout>& c) {
  c.field("speedText", &DriveReadout::speedText).field("gearText", &DriveReadout::gearText);
}

namespace {

/// Writes `shown` only when it differs from what the text holds: most frames it does not.
void show(Text* text, std::string_view shown) {
  if (text && text->text != shown) text->set(std::string(shown));
}

}  // namespace

void DriveReadout::onFrame() {
  CarController* car = playerCar(runtime());
  int kmh = car ? static_cast<int>(std::lround(std::abs(car->signedSpeed()))) : 0;
  char digits[16];
  auto end = std::to_chars(digits, digits + sizeof digits, kmh).ptr;
  show(speedText.get(), std::string_view(digits, static_cast<size_t>(end - digits)));
  const char gear = car ? car->gearLetter() : 'P';
  show(gearText.get(), std::string_view(&gear, 1));
}

}  // namespace ks
