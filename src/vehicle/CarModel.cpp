#include "vehicle/CarModel.h"

#include <btBulletDynamicsCommon.h>

#include <algorithm>
#include <bit>
#include <cmath>

#include "physics/BulletConvert.h"
#include "physics/PhysicsWorld.h"
#include "physics/PreciseRayCallback.h"
#include "vehicle/CarRaycaster.h"

namespace ks {

namespace {

constexpr float kGravity = 9.81f;

BodyDesc chassisDesc(const CarHandling& s, const Vec3& position, const Quat& rotation,
                     std::uint64_t owner) {
  BodyDesc d;
  d.type = BodyType::Dynamic;
  d.mass = s.mass;
  d.position = position;
  d.rotation = rotation;
  d.owner = owner;
  d.friction = 0.3f;
  d.alwaysAwake = true;
  d.angularDamping = 0.1f;
  d.centerOfMass = {0, s.centerOfMassHeight, 0};
  ShapePart lower;
  lower.kind = ShapeKind::Box;
  lower.halfExtents = s.bodySize * 0.5f;
  lower.offset = {0, s.bodyBottom + 0.5f * s.bodySize.y, 0};
  d.shape.parts = {lower};
  if (s.cabinSize.y > 0) {
    ShapePart cabin;
    cabin.kind = ShapeKind::Box;
    cabin.halfExtents = s.cabinSize * 0.5f;
    cabin.offset = {0, s.bodyBottom + s.bodySize.y + 0.5f * s.cabinSize.y, s.cabinOffsetZ};
    d.shape.add(cabin);
  }
  return d;
}

}  // namespace

/// Runs the car's own step inside Bullet's step, after the bodies have moved.
class CarModel::StepAction : public btActionInterface {
 public:
  explicit StepAction(CarModel& car) : car_(car) {}
  void updateAction(btCollisionWorld*, btScalar dt) override { car_.physicsStep(dt); }
  void debugDraw(btIDebugDraw*) override {}

 private:
  CarModel& car_;
};

/// The wheels' rays, keeping what each one hit: Bullet keeps only that a wheel touched
/// something. The vehicle casts one ray per wheel, in wheel order, each step, each against the
/// bodies near the car alone.
class CarModel::WheelRays : public CarRaycaster {
 public:
  WheelRays(PhysicsWorld& world, const btCollisionObject* chassis)
      : CarRaycaster(world.bullet(), chassis), world_(world) {}
  void* castRay(const btVector3& from, const btVector3& to,
                btVehicleRaycasterResult& result) override {
    void* hit = CarRaycaster::castRay(from, to, result);
    if (next_ < kWheels) hits_[next_++] = static_cast<const btCollisionObject*>(hit);
    return hit;
  }
  /// Before the vehicle's step: the next ray is the first wheel's.
  void restart() { next_ = 0; }
  /// What wheel `i`'s ray hit in the step, or nullptr.
  const btCollisionObject* hit(int i) const { return i < next_ ? hits_[i] : nullptr; }

 protected:
  void cast(PreciseRayCallback& ray) override { world_.castNear(ray, ground_); }

 private:
  PhysicsWorld& world_;
  PhysicsWorld::GroundCache ground_;
  const btCollisionObject* hits_[kWheels] = {};
  int next_ = 0;
};

CarModel::CarModel(PhysicsWorld& world, const CarHandling& handling, const Vec3& position,
                   const Quat& rotation, std::uint64_t owner)
    : world_(world),
      handling_(handling),
      body_(world.add(chassisDesc(handling, position, rotation, owner))),
      gearbox_(handling.topSpeedKmh) {
  btRigidBody* chassis = world_.rigidBody(body_);
  raycaster_ = std::make_unique<WheelRays>(world_, chassis);
  btRaycastVehicle::btVehicleTuning tuning;
  vehicle_ = std::make_unique<btRaycastVehicle>(tuning, chassis, raycaster_.get());
  vehicle_->setCoordinateSystem(0, 1, 2);  // right X, up Y, forward Z
  addWheels();
  action_ = std::make_unique<StepAction>(*this);
  world_.bullet().addAction(action_.get());
}

CarModel::~CarModel() {
  world_.bullet().removeAction(action_.get());
  world_.remove(body_);
}

void CarModel::addWheels() {
  const CarHandling& s = handling_;
  // Hang the wheels so that, loaded with the car's weight, they touch the ground at y = 0.
  float sag = kGravity / (4.0f * s.suspensionStiffness);
  float hangY = s.wheelRadius + s.suspensionRest - sag - s.centerOfMassHeight;
  btRaycastVehicle::btVehicleTuning t;
  t.m_suspensionStiffness = s.suspensionStiffness;
  t.m_suspensionCompression = s.dampingCompression;
  t.m_suspensionDamping = s.dampingRelaxation;
  t.m_maxSuspensionTravelCm = s.suspensionRest * 100.0f;
  t.m_frictionSlip = s.grip;
  t.m_maxSuspensionForce = s.mass * kGravity * 3.0f;
  const float x = 0.5f * s.track, z = 0.5f * s.wheelBase;
  const btVector3 points[kWheels] = {
      {-x, hangY, z}, {x, hangY, z}, {-x, hangY, -z}, {x, hangY, -z}};
  for (int i = 0; i < kWheels; ++i) {
    btWheelInfo& w = vehicle_->addWheel(points[i], btVector3(0, -1, 0), btVector3(-1, 0, 0),
                                        s.suspensionRest, s.wheelRadius, t, i < 2);
    w.m_rollInfluence = s.rollInfluence;
  }
  vehicle_->resetSuspension();
  measureReach();
}

bool CarModel::isDriven(int wheel) const {
  switch (handling_.drive) {
    case DriveWheels::Front:
      return wheel < 2;
    case DriveWheels::Rear:
      return wheel >= 2;
    case DriveWheels::All:
      return true;
  }
  return true;
}

float CarModel::forwardSpeed() const {
  Vec3 v = world_.linearVelocity(body_);
  return dot(v, world_.rotation(body_).forward());
}

Vec3 CarModel::linearVelocity() const { return world_.linearVelocity(body_); }

bool CarModel::frozen() const { return world_.kinematic(body_); }

float CarModel::speed() const { return std::abs(forwardSpeed()) * 3.6f; }

void CarModel::setSpeed(float kmh) {
  Quat q = world_.rotation(body_);
  Vec3 f = q.forward(), up = q.up();
  Vec3 v = world_.linearVelocity(body_);
  float sign = gearbox_.reversing() ? -1.0f : 1.0f;
  world_.setLinearVelocity(body_, up * dot(v, up) + f * (sign * kmh / 3.6f));
}

Vec3 CarModel::position() const { return world_.position(body_); }
Quat CarModel::rotation() const { return world_.rotation(body_); }

void CarModel::place(const Vec3& position, const Quat& rotation) {
  world_.setPose(body_, position, rotation);
  world_.setLinearVelocity(body_, {});
  world_.setAngularVelocity(body_, {});
  gearbox_.reset();
  steerDeg_ = 0;
  brakeInput_ = 0;
  for (int i = 0; i < kWheels; ++i) {
    vehicle_->setSteeringValue(0, i);
    vehicle_->applyEngineForce(0, i);
    vehicle_->setBrake(0, i);
  }
  vehicle_->resetSuspension();
  measureReach();
}

float CarModel::forwardTopKmh() const {
  return limitKmh_ > 0 ? std::min(handling_.topSpeedKmh, limitKmh_) : handling_.topSpeedKmh;
}

float CarModel::reverseTopKmh() const {
  float top = handling_.reverseTopSpeedKmh;
  return reverseLimitKmh_ > 0 ? std::min(top, reverseLimitKmh_) : top;
}

void CarModel::physicsStep(float dt) {
  btRigidBody* chassis = world_.rigidBody(body_);
  if (!chassis || !chassis->isInWorld() || chassis->isStaticOrKinematicObject() || dt <= 0) return;
  const CarHandling& s = handling_;
  DriveInput in = controllable_ ? input_.clamped() : DriveInput{0, 0, 0, 1};
  float v = forwardSpeed();
  float speedAbs = std::abs(v);
  Gearbox::Output g = gearbox_.update(in, v, engineOn_, dt);
  brakeInput_ = g.brake;

  // Engine: constant pull at low speed, then limited by power, fading out at top speed (or at
  // the level's speed limit).
  float driveForce = 0;
  if (g.drive != 0) {
    float top = (g.drive > 0 ? forwardTopKmh() : reverseTopKmh()) / 3.6f;
    bool withMotion = (g.drive > 0) == (v > 0);
    float available = std::min(s.maxDriveForce, s.powerKw * 1000.0f / std::max(speedAbs, 1.0f));
    float fade = withMotion ? std::clamp((top - speedAbs) / (0.08f * top), 0.0f, 1.0f) : 1.0f;
    driveForce = g.drive * available * fade;
  }
  int driven = 0;
  for (int i = 0; i < kWheels; ++i) driven += isDriven(i);

  // Steering narrows with speed and turns at a limited rate.
  float fade = std::clamp(speedAbs * 3.6f / s.steerFadeKmh, 0.0f, 1.0f);
  float maxSteer = s.maxSteerDeg + (s.highSpeedSteerDeg - s.maxSteerDeg) * fade;
  float target = in.steer * maxSteer;
  float stepDeg = s.steerRateDeg * dt;
  steerDeg_ += std::clamp(target - steerDeg_, -stepDeg, stepDeg);

  // Nothing pulling: engine braking and rolling resistance slow the car, and once it stands
  // the automatic hold keeps it there until a pedal pulls again.
  float serviceBrake = g.brake * s.brakeForce;
  if (driveForce == 0 && g.brake == 0) serviceBrake = s.coastForce;
  if (g.hold) serviceBrake = std::max(serviceBrake, s.brakeForce);
  for (int i = 0; i < kWheels; ++i) {
    bool rear = i >= 2;
    vehicle_->setSteeringValue(rear ? 0.0f : steerDeg_ * kDegToRad, i);
    float engine = isDriven(i) && driven > 0 ? driveForce / static_cast<float>(driven) : 0.0f;
    float brake = serviceBrake / kWheels + (rear ? in.handbrake * s.handbrakeForce * 0.5f : 0.0f);
    // Bullet ignores the brake of a wheel that has engine force; braking wins.
    if (brake > s.coastForce / kWheels + 1.0f) engine = 0;
    vehicle_->applyEngineForce(engine, i);
    vehicle_->setBrake(engine != 0 ? 0.0f : brake * dt, i);
    btWheelInfo& w = vehicle_->getWheelInfo(i);
    w.m_frictionSlip = rear && in.handbrake > 0.5f ? s.handbrakeGrip : s.grip;
  }

  // Air drag on the horizontal motion.
  btVector3 vel = chassis->getLinearVelocity();
  btVector3 flat(vel.x(), 0, vel.z());
  float flatSpeed = flat.length();
  if (flatSpeed > 0.01f) chassis->applyCentralImpulse(-flat * (s.dragCoefficient * flatSpeed * dt));

  raycaster_->restart();
  vehicle_->updateVehicle(dt);
  castStep_ = world_.stepCount();  // counted once the step is over
  measureReach();
  for (int i = 0; i < kWheels; ++i)
    spin_[i] = std::fmod(spin_[i] + v / s.wheelRadius * dt, 6.2831853f);
}

WheelPose CarModel::wheelLocalPose(int index) const {
  WheelPose p;
  if (index < 0 || index >= kWheels) return p;
  const btWheelInfo& w = vehicle_->getWheelInfo(index);
  btVector3 c =
      w.m_chassisConnectionPointCS + w.m_wheelDirectionCS * w.m_raycastInfo.m_suspensionLength;
  p.position = fromBt(c) + Vec3{0, handling_.centerOfMassHeight, 0};
  p.front = index < 2;
  p.grounded = w.m_raycastInfo.m_isInContact;
  // The wheels are drawn every step; their turns change only with the steering and the roll.
  static const Quat kStraight = Quat::axisAngle({0, 1, 0}, 0.0f);
  auto same = [](float a, float b) {
    return std::bit_cast<std::uint32_t>(a) == std::bit_cast<std::uint32_t>(b);
  };
  if (p.front && !same(steerDeg_, steerSeen_)) {
    steerSeen_ = steerDeg_;
    steerTurn_ = Quat::axisAngle({0, 1, 0}, steerDeg_);
  }
  if (!same(spin_[index], roll_.spin)) {  // the wheels roll alike: one turn serves all four
    roll_.spin = spin_[index];
    roll_.turn = Quat::axisAngle({1, 0, 0}, spin_[index] * kRadToDeg);
  }
  p.rotation = (p.front ? steerTurn_ : kStraight) * roll_.turn;
  return p;
}

void CarModel::measureReach() {
  float most = 0;
  for (int i = 0; i < kWheels; ++i) {
    const btWheelInfo& w = vehicle_->getWheelInfo(i);
    const Vec3 c = fromBt(w.m_chassisConnectionPointCS +
                          w.m_wheelDirectionCS * w.m_raycastInfo.m_suspensionLength) +
                   Vec3{0, handling_.centerOfMassHeight, 0};
    const float x = std::abs(c.x) + 0.5f * handling_.wheelWidth;
    const float z = std::abs(c.z) + handling_.wheelRadius;
    most = std::max(most, x * x + c.y * c.y + z * z);
  }
  reach_ = std::sqrt(most);
}

std::array<Vec3, CarModel::kWheels> CarModel::wheelPositions() const {
  std::array<Vec3, kWheels> out;
  const Vec3 at = position();
  const Quat q = rotation();
  for (int i = 0; i < kWheels; ++i) {
    const btWheelInfo& w = vehicle_->getWheelInfo(i);
    btVector3 c =
        w.m_chassisConnectionPointCS + w.m_wheelDirectionCS * w.m_raycastInfo.m_suspensionLength;
    out[static_cast<std::size_t>(i)] =
        at + q.rotate(fromBt(c) + Vec3{0, handling_.centerOfMassHeight, 0});
  }
  return out;
}

std::optional<CarModel::LevelGround> CarModel::levelGround() const {
  // The wheels' rays were cast at the car's pose after this step's move: they hold while
  // nothing has moved it since.
  if (castStep_ + 1 != world_.stepCount() || !world_.posesAsStepped()) return std::nullopt;
  constexpr float kLevelNormal = 1 - 1e-6f;  // up to a twentieth of a degree off vertical
  constexpr float kSameHeight = 1e-4f;       // metres
  const btCollisionObject* ground = nullptr;
  float low = 0, high = 0, sum = 0;
  btVector3 feet[kWheels];
  for (int i = 0; i < kWheels; ++i) {
    const btWheelInfo::RaycastInfo& r = vehicle_->getWheelInfo(i).m_raycastInfo;
    const btCollisionObject* under = raycaster_->hit(i);
    if (!r.m_isInContact || !under || r.m_contactNormalWS.y() < kLevelNormal) return std::nullopt;
    if (i > 0 && under != ground) return std::nullopt;
    ground = under;
    const float y = r.m_contactPointWS.y();
    low = i > 0 ? std::min(low, y) : y;
    high = i > 0 ? std::max(high, y) : y;
    sum += y;
    feet[i] = r.m_contactPointWS;
  }
  if (high - low > kSameHeight) return std::nullopt;
  // A convex shape's level top is one flat convex face: what lies inside the four feet lies on
  // it (a compound of several parts may have gaps or steps).
  const btCollisionShape* shape = ground->getCollisionShape();
  if (shape->isCompound()) {
    const auto* compound = static_cast<const btCompoundShape*>(shape);
    if (compound->getNumChildShapes() != 1) return std::nullopt;
    shape = compound->getChildShape(0);
  }
  if (!shape->isConvex()) return std::nullopt;
  // The footprint FL, FR, RR, RL seen from above: the origin on the inner side of every edge.
  const Vec3 at = position();
  const int ring[kWheels] = {0, 1, 3, 2};
  float turn = 0;
  for (int k = 0; k < kWheels; ++k) {
    const btVector3& a = feet[ring[k]];
    const btVector3& b = feet[ring[(k + 1) % kWheels]];
    const float side = (b.x() - a.x()) * (at.z - a.z()) - (b.z() - a.z()) * (at.x - a.x());
    if (side == 0 || (turn != 0 && (side > 0) != (turn > 0))) return std::nullopt;
    turn = side;
  }
  return LevelGround{world_.idOf(ground), sum / kWheels};
}

WheelPose CarModel::wheelPose(int index) const {
  WheelPose p = wheelLocalPose(index);
  Quat q = rotation();
  p.position = position() + q.rotate(p.position);
  p.rotation = q * p.rotation;
  return p;
}

}  // namespace ks
