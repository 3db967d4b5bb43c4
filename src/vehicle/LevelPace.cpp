/*
 * Writes the level's limits into the player's CarController each time the object is enabled, and
 * logs an error if no active Player object has one.
 */
#include "vehicle/LevelPace.h"

#include "engine/Entity.h"
#include "engine/Runtime.h"
#include "vehicle/CarController.h"

namespace ks {

void LevelPace::describe(ClassBuilder<LevelPace>& c) {
  c.field("speedLimitKmh", &LevelPace::speedLimitKmh)
      .field("reverseLimitKmh", &LevelPace::reverseLimitKmh);
}

void LevelPace::onEnabled() {
  Entity* car = runtime().findActiveByTag("Player");
  CarController* controller = car ? car->get<CarController>() : nullptr;
  if (!controller) {
    runtime().log().error(entity().path() + ": LevelPace finds no player car to set limits on");
    return;
  }
  // Each limit is tested separately, and a negative one is skipped like 0.
  if (speedLimitKmh > 0) controller->speedLimitKmh = speedLimitKmh;
  if (reverseLimitKmh > 0) controller->reverseLimitKmh = reverseLimitKmh;
}

}  // namespace ks
