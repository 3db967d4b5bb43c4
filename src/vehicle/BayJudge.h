#pragma once
// Whether a car stands in a parking bay: every wheel within the painted lines, the heading
// along the bay, and (nearly) stopped.
#include "engine/Math.h"

namespace ks {

class CarModel;

/// The inside of a bay's lines, as a level lays it out. Its pose is the bay object's: the
/// lines run `width` along the object's X and `length` along its Z, a parked car faces +Z.
struct BayShape {
  float width = 2.5f;
  float length = 5.0f;
  float headingTolerance = 15;  ///< Degrees either side of the bay's axis.
  bool eitherWay = false;       ///< A car facing -Z counts as well.
  float stoppedKmh = 2;         ///< Under this the car counts as stopped.
};

/// A car with no tyre within reach of the lines is outside, and nothing more is judged: the
/// other fields keep their defaults.
struct BayVerdict {
  bool inside = false;   ///< every wheel's tyre within the lines
  bool aligned = false;  ///< heading within the tolerance
  bool stopped = false;
  float headingOff = 0;  ///< degrees from the nearest allowed heading
  float accuracy = 0;    ///< how centred and straight the car stands, 0..100 (stopAccuracy)
  /// The car is in the bay the way it should be, whatever its speed.
  bool inLines() const { return inside && aligned; }
  bool parked() const { return inside && aligned && stopped; }
};

/// How centred and straight a car stands in a box, 0..100: `offset` is the car's centre in
/// the box's frame (x across, z along), `slack` how far it could move each way and still be
/// inside, `headingOff` degrees from the box's axis against `tolerance`. Straightness and
/// centring across weigh 40 each, centring along 20 (a bay's length is the easy part).
float stopAccuracy(const Vec3& offset, const Vec2& slack, float headingOff, float tolerance);

/// Judges a car against a bay whose object stands at `position`, turned by `rotation`.
BayVerdict judgeBay(const BayShape& bay, const Vec3& position, const Quat& rotation,
                    const CarModel& car);

}  // namespace ks
