#pragma once
// The vehicles of the game, each read once from its description file in assets/vehicles/.
#include <string>
#include <vector>

#include "vehicle/CarHandling.h"

namespace ks {

/// Cars 1 to 4 and the bus, as their description files give them. Everything that needs a
/// vehicle's size, handling, name or model reads it here.
class VehicleCatalog {
 public:
  static constexpr int kCars = 4;
  static constexpr int kBusNumber = 5;

  /// Reads every description from `<assetDir>/vehicles/`. Throws LoadError naming the file,
  /// the object and the field of the first problem.
  static VehicleCatalog load(const std::string& assetDir);
  /// Reads one description; `file` is relative to `assetDir` and names it in errors.
  static CarHandling readFile(const std::string& assetDir, const std::string& file, int number);
  /// Reads a description from JSON text.
  static CarHandling parse(const std::string& text, const std::string& file, int number);

  /// Car 1..4; numbers out of range give the nearest car.
  const CarHandling& car(int number) const;
  const CarHandling& bus() const { return vehicles_.back(); }
  /// The four cars, then the bus.
  const std::vector<CarHandling>& all() const { return vehicles_; }
  /// The description file of vehicle `number` (1..4 cars, 5 the bus), relative to the assets.
  static std::string fileOf(int number);

 private:
  std::vector<CarHandling> vehicles_;
};

/// Showroom bars, 0..1: top speed, tyre grip and braking (deceleration the brakes give).
struct CarRatings {
  float speed = 0, grip = 0, brakes = 0;
};
CarRatings ratingsOf(const CarHandling& car);

}  // namespace ks
