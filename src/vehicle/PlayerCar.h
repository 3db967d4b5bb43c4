#pragma once

namespace ks {

class CarController;
class Runtime;

/// The car the player drives: the live car the follow camera targets, else the first live car.
CarController* playerCar(Runtime& rt);

}  // namespace ks
