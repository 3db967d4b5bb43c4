/*
 * Ties a scene object to a simulated car. Creation builds the model in the shared physics world,
 * has the physics system adopt its body and finds the wheel children. Each physics step then
 * copies the public settings into the model, and brings wheel poses and engine revs back out to
 * the scene. While there is no model, the getters return resting values and drive input goes to a
 * spare.
 */
#include "vehicle/CarController.h"

#include <algorithm>
#include <string_view>

#include "engine/Entity.h"
#include "engine/Runtime.h"
#include "engine/components/World.h"
#include "physics/PhysicsSystem.h"
#include "vehicle/VehicleLayer.h"

namespace ks {

namespace {
// The order must match the model's wheel indices, since one index picks both the name and the
// pose.
const char* const kWheelNames[CarModel::kWheels] = {"WheelFL", "WheelFR", "WheelRL", "WheelRR"};
constexpr std::string_view kEngineClip = "engine";  // compared by length first, every step
}  // namespace

CarController::CarController() = default;

CarController::~CarController() {
  model_.reset();  // before the world it lives in may go
}

void CarController::describe(ClassBuilder<CarController>& c) {
  c.field("carNumber", &CarController::carNumber)
      .field("canControl", &CarController::canControl)
      .field("engineRunning", &CarController::engineRunning)
      .field("speedLimitKmh", &CarController::speedLimitKmh)
      .field("reverseLimitKmh", &CarController::reverseLimitKmh);
}

void CarController::onCreate() {
  rigid_ = entity().get<RigidBody>();
  for (auto& c : entity().components())
    if (auto* a = dynamic_cast<AudioSource*>(c.get())) sounds_.push_back(a);
  PhysicsSystem* physics = PhysicsSystem::of(runtime());
  if (!physics || model_) return;
  world_ = physics->sharedWorld();
  Entity& e = entity();
  model_ = std::make_unique<CarModel>(*world_, vehicleDescription(runtime(), carNumber),
                                      e.position(), e.rotation());
  // Input written before the model existed carries over to it.
  model_->setInput(spareInput_);
  physics->adopt(e, model_->body());
  for (int i = 0; i < CarModel::kWheels; ++i) {
    if (Entity* w = e.findChild(kWheelNames[i])) {
      wheels_[i] = w->ref();
      // The child's own rotation is kept so that a wheel mesh turned in the scene keeps that turn
      // under the steering and roll.
      wheelBase_[i] = w->localRotation();
    }
  }
  writeWheels();
}

float CarController::speed() const { return model_ ? model_->speed() : 0.0f; }

float CarController::signedSpeed() const { return model_ ? model_->forwardSpeed() * 3.6f : 0.0f; }

void CarController::setSpeed(float kmh) {
  if (model_) model_->setSpeed(kmh);
}

float CarController::brakeInput() const { return model_ ? model_->brakeInput() : 0.0f; }

int CarController::driveDirection() const { return model_ ? model_->driveDirection() : 1; }

bool CarController::frozen() const {
  // The cached pointer is filled in onCreate, so before that the component is looked up afresh.
  const RigidBody* rb = created ? rigid_ : entity().get<RigidBody>();
  if (rb && rb->kinematic) return true;
  return model_ && model_->frozen();
}

char CarController::gearLetter() const {
  // These cases come before the direction, so a car held at rest in reverse shows P, not R.
  if (!model_ || !canControl || frozen() || model_->holding() || !model_->engineRunning())
    return 'P';
  return model_->driveDirection() < 0 ? 'R' : 'D';
}

// A reference taken before the model exists keeps naming the spare input, so fetch it again
// afterwards.
DriveInput& CarController::input() { return model_ ? model_->input() : spareInput_; }

void CarController::place(const Vec3& position, const Quat& rotation) {
  entity().setPosition(position);
  entity().setRotation(rotation);
  // The model is placed too, because it also clears the speeds, gearbox, steering and brakes.
  if (model_) model_->place(position, rotation);
}

// Needs a model: onCreate has just built one, and onPhysicsStep returns early without one.
void CarController::writeWheels() {
  for (int i = 0; i < CarModel::kWheels; ++i) {
    Entity* w = wheels_[i].get();
    if (!w) continue;
    WheelPose p = model_->wheelLocalPose(i);
    w->setLocalPosition(p.position);
    // The base rotation acts first, then the wheel's pose; normalizing removes rounding error from
    // the product.
    w->setLocalRotation((p.rotation * wheelBase_[i]).normalized());
  }
}

void CarController::onPhysicsStep() {
  if (!model_) return;
  model_->setControllable(canControl);
  model_->setEngineRunning(engineRunning);
  model_->setSpeedLimits(speedLimitKmh, reverseLimitKmh);
  writeWheels();
  for (AudioSource* a : sounds_) {
    if (a->clip != kEngineClip) continue;
    float throttle = std::max(model_->input().throttle, model_->input().brake);
    // Revs of 0.6 with a pedal fully down give 0.45 + 0.25 = 0.7.
    a->rev = std::clamp(0.75f * model_->engineRevs() + 0.25f * throttle, 0.0f, 1.0f);
  }
}

}  // namespace ks
