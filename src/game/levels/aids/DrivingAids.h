#pragma once
// The driving aids of every level (parking sensors, reversing guide lines, the target glow and
// arrow, the camera set, ground shadows and one-key retry): on entering a level scene this
// system adds one object, "/DrivingAids", that holds their scripts and a HUD canvas of its own.
// Nothing of the level itself is changed; the options' switches turn each aid off.
#include <memory>

#include "engine/ClassBuilder.h"
#include "engine/Runtime.h"

namespace ks {

class TypeRegistry;

class DrivingAids : public RuntimeSystem {
 public:
  explicit DrivingAids(Runtime& rt);
  ~DrivingAids() override;
  DrivingAids(const DrivingAids&) = delete;
  DrivingAids& operator=(const DrivingAids&) = delete;

  void sceneEntered(Runtime& rt) override;

  /// Adds the aids' object to the current scene now (what entering a level does).
  static Entity* addTo(Runtime& rt);

 private:
  Runtime& rt_;
};

/// Makes the aids' system for `rt` (after the vehicle layer); keep it for the runtime's life.
std::unique_ptr<DrivingAids> installDrivingAids(Runtime& rt);

}  // namespace ks
