#pragma once
// Parking sensors: the gap from each corner of a car to the nearest obstacle, by ray casts into
// the physics world, and the beep rhythm a driver hears for a gap.
#include <array>

#include "engine/FunctionRef.h"
#include "physics/BodyId.h"
#include "physics/PhysicsWorld.h"

namespace ks {

class CarModel;
class PhysicsWorld;

/// Corners in the order the sensors report them.
enum class SensorCorner { FrontLeft, FrontRight, RearLeft, RearRight };

/// The ends of the car a reading covers (a bit set).
enum SensorEnds : unsigned { kFrontEnd = 1, kRearEnd = 2, kBothEnds = 3 };

/// One reading of the four corners, metres; a corner that sees nothing reads `range`.
struct SensorReadings {
  std::array<float, 4> gap{};
  float range = 0;

  float at(SensorCorner c) const { return gap[static_cast<size_t>(c)]; }
  float front() const;
  float rear() const;
  float nearest() const;
};

/// Each corner looks out with a fan of rays at the height of the body's middle: straight on
/// along the car, in across the bumper and turned out to the side, so a post beside or before
/// the bumper counts as well as a wall ahead. The car's own body is never an obstacle; what else is
/// one, `counts` decides.
class ParkingSensors {
 public:
  float range = 2.0f;  ///< metres the sensors look beyond the body
  static constexpr int kRaysPerCorner = 6;
  static_assert(kRaysPerCorner <= PhysicsWorld::RayFan::kMaxRays);

  /// Takes a body or zone handle and whether it is a zone; true when it is an obstacle.
  using Obstacle = FunctionRef<bool(BodyId, bool zone)>;
  /// Reads the corners of `ends`; the others read `range`.
  SensorReadings read(const PhysicsWorld& world, const CarModel& car, Obstacle counts,
                      unsigned ends = kBothEnds) const;

 private:
  /// The still things near the car, kept from one reading to the next (see PhysicsWorld), and
  /// the car's body they were gathered for.
  mutable PhysicsWorld::NearCache near_;
  mutable BodyId nearOwn_{};
  /// The corners' fans, made again for each reading (their spare lanes stay zero).
  mutable std::array<PhysicsWorld::RayFan, 4> fans_{};
};

/// The rhythm of the warning beeps: silent beyond `quiet`, beeps ever closer together as the gap
/// shrinks, and one continuous tone below `solid`.
struct SensorBeeps {
  float quiet = 1.5f;     ///< metres; no beeps at or beyond
  float solid = 0.3f;     ///< metres; a continuous tone below
  float slowest = 0.9f;   ///< seconds between beeps just inside `quiet`
  float fastest = 0.12f;  ///< seconds between beeps just above `solid`

  /// Seconds between beeps for a gap; 0 for the continuous tone, a negative value for silence.
  float interval(float gap) const;
};

/// Plays a beep rhythm over time: fed the gap each frame, it says when a beep is due.
class BeepClock {
 public:
  /// Advances by `dt` seconds at `interval` (SensorBeeps::interval); true when a beep starts
  /// now. A rhythm that speeds up cuts the current wait short rather than finishing it.
  bool advance(float dt, float interval);
  void reset() { wait_ = 0; }

 private:
  float wait_ = 0;
};

}  // namespace ks
