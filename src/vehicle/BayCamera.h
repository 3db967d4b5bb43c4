#pragma once
#include "engine/ClassBuilder.h"
#include "engine/Script.h"

namespace ks {

/// The camera that shows a car parked in its bay, on an object under the car. Switched on, it
/// takes the first of a few viewpoints round the car (its own place in the scene first, then
/// the same mirrored, from the front, lower, square on, and from above) from which nothing solid
/// stands between it and the car, so it never looks at the car through a wall.
class BayCamera : public Script {
 public:
  float lookHeight = 0.8f;  ///< aim this far above the car's origin

  /// Where the camera went, relative to the car: which of the viewpoints was clear (0 is the
  /// scene's own), -1 when none was and it kept its place.
  int chosen() const { return chosen_; }

  void onCreate() override;
  void onEnabled() override;

  static void describe(ClassBuilder<BayCamera>& c);

 private:
  bool clear(const Vec3& from, const Vec3& to) const;
  Vec3 authored_{};
  bool remembered_ = false;
  int chosen_ = -1;
};

}  // namespace ks
