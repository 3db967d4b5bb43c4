#pragma once
// One vehicle as its description file (assets/vehicles/*.json, read by VehicleCatalog) gives it.
#include <string>

#include "engine/Math.h"

namespace ks {

enum class DriveWheels { Front, Rear, All };

/// A pair of lamps mirrored about the car's centre line: the right one's centre and its face.
struct LampPair {
  Vec3 at{};    ///< right lamp's centre (x > 0), metres from the car's origin
  Vec2 size{};  ///< width and height of each lamp's face
};

/// Dimensions, handling and look of one vehicle. Metres, kilograms, newtons, km/h, degrees.
/// The car's origin is on the ground under the middle of its body, facing +Z.
struct CarHandling {
  int number = 1;     ///< 1..4 for the cars, 5 for the bus
  std::string name;   ///< as the showroom shows it
  std::string file;   ///< the description it was read from, relative to the assets
  std::string model;  ///< body model (glTF), relative to the assets
  // Body: a lower box from `bodyBottom` up, and a cabin box on top of it.
  Vec3 bodySize{1.8f, 0.75f, 4.4f};
  float bodyBottom = 0.28f;
  Vec3 cabinSize{1.6f, 0.55f, 2.3f};
  float cabinOffsetZ = -0.25f;
  float mass = 1150;
  float centerOfMassHeight = 0.42f;
  // Wheels: axles at +-wheelBase/2, wheel centres +-track/2 apart sideways.
  float wheelRadius = 0.32f;
  float wheelWidth = 0.22f;
  float wheelBase = 2.6f;
  float track = 1.52f;
  float suspensionRest = 0.22f;
  float suspensionStiffness = 32;  ///< Per unit of chassis mass, as Bullet's vehicle counts it.
  float dampingCompression = 2.6f;
  float dampingRelaxation = 3.6f;
  float rollInfluence = 0.05f;
  // Drive.
  DriveWheels drive = DriveWheels::Front;
  float powerKw = 70;
  float maxDriveForce = 5200;  ///< Total at the wheels, at low speed.
  float topSpeedKmh = 110;
  float reverseTopSpeedKmh = 22;
  float brakeForce = 9000;        ///< Total with the brake fully pressed.
  float handbrakeForce = 6000;    ///< Rear wheels, fully pulled.
  float coastForce = 250;         ///< Engine braking and rolling resistance with no pedal pulling.
  float dragCoefficient = 0.42f;  ///< Air drag force = this * v^2 (v in m/s).
  // Grip and steering.
  float grip = 2.4f;            ///< Tyre friction slip.
  float handbrakeGrip = 1.1f;   ///< Rear tyres while the handbrake is pulled.
  float maxSteerDeg = 36;       ///< At a standstill.
  float highSpeedSteerDeg = 9;  ///< At `steerFadeKmh` and above.
  float steerFadeKmh = 90;
  float steerRateDeg = 160;  ///< How fast the front wheels turn, degrees per second.

  // Look: the generator of the body model reads these; the model carries them.
  Color bodyColour{1, 1, 1, 1}, trimColour{0, 0, 0, 1}, glassColour{0, 0, 0, 1};
  Color tyreColour{0, 0, 0, 1}, hubColour{1, 1, 1, 1};
  LampPair headLights, brakeLights, reverseLights;

  float length() const { return bodySize.z; }
  float width() const { return bodySize.x; }
  /// Height of the roof above the ground.
  float height() const { return bodyBottom + bodySize.y + cabinSize.y; }
  /// Where the rear axle is along the car, relative to its origin.
  float rearAxleZ() const { return -0.5f * wheelBase; }
};

}  // namespace ks
