#pragma once
#include <BulletDynamics/Vehicle/btVehicleRaycaster.h>

class btDynamicsWorld;
class btCollisionObject;

namespace ks {

class PreciseRayCallback;

/// Wheel rays that hit solid ground only: never the car's own body and never a trigger zone
/// (a checkpoint lying on the road must not lift the wheels off it).
class CarRaycaster : public btVehicleRaycaster {
 public:
  CarRaycaster(btDynamicsWorld& world, const btCollisionObject* chassis)
      : world_(world), chassis_(chassis) {}
  void* castRay(const btVector3& from, const btVector3& to,
                btVehicleRaycasterResult& result) override;

 protected:
  /// Runs the set-up query: over the whole world, unless a caller knows a cheaper way to the
  /// same answer.
  virtual void cast(PreciseRayCallback& ray);

 private:
  btDynamicsWorld& world_;
  const btCollisionObject* chassis_;
};

}  // namespace ks
