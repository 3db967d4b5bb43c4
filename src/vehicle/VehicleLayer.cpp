/*
 * Connects the vehicle code to the runtime: it registers the component types, loads the catalog
 * and hooks into the physics system. Before a physics step it judges the live parking bays, then
 * merges held input, autopilot, keyboard, gamepad and on-screen controls into one input for the
 * player's car. The layer lists itself as a service, so other code finds it through of(), and its
 * destructor undoes both the listing and the step hook.
 */
#include "vehicle/VehicleLayer.h"

#include <algorithm>

#include "engine/Runtime.h"
#include "physics/PhysicsSystem.h"
#include "vehicle/BayCamera.h"
#include "vehicle/CarController.h"
#include "vehicle/CarLights.h"
#include "vehicle/DriveControls.h"
#include "vehicle/DriveReadout.h"
#include "vehicle/FollowCamera.h"
#include "vehicle/LevelPace.h"
#include "vehicle/ParkingBay.h"
#include "vehicle/PlayerCar.h"
#include "vehicle/Route.h"

namespace ks {

namespace {

KeyboardDriveKeys keysOf(const InputFrame& in, const DriveBindings& b) {
  KeyboardDriveKeys k;
  if (in.keysHeld.empty()) return k;  // the usual step: no names to compare
  k.throttle = anyHeld(in, b.throttleKeys);
  k.brake = anyHeld(in, b.brakeKeys);
  k.left = anyHeld(in, b.leftKeys);
  k.right = anyHeld(in, b.rightKeys);
  k.handbrake = anyHeld(in, b.handbrakeKeys);
  return k;
}

}  // namespace

void registerVehicleComponents(TypeRegistry& registry) {
  registerScript<CarController>(registry, "CarController");
  registerScript<DriveControls>(registry, "DriveControls");
  registerScript<FollowCamera>(registry, "FollowCamera");
  registerScript<CarLights>(registry, "CarLights");
  registerScript<BayCamera>(registry, "BayCamera");
  registerScript<DriveReadout>(registry, "DriveReadout");
  registerScript<LevelPace>(registry, "LevelPace");
  registerType<Route>(registry, "Route", false);
  registerType<ParkingBay>(registry, "ParkingBay", false);
}

VehicleLayer::VehicleLayer(Runtime& rt) : rt_(rt), catalog_(VehicleCatalog::load(rt.assetDir())) {
  rt.listService(this);
  if (PhysicsSystem* physics = PhysicsSystem::of(rt)) {
    // The callback captures this, so the hook must be removed before the layer goes away. The
    // destructor does that with the kept hook_.
    hook_ = physics->addBeforeStep([this](Runtime& r, double dt) { beforeStep(r, dt); });
    physics->addBodyBuilder([](const Entity& e) { return e.get<CarController>() != nullptr; });
  } else {
    rt.log().error("vehicle layer: no physics system installed, cars will not drive");
  }
}

VehicleLayer::~VehicleLayer() {
  rt_.unlistService(this);
  if (PhysicsSystem* physics = PhysicsSystem::of(rt_)) physics->removeBeforeStep(hook_);
}

VehicleLayer* VehicleLayer::of(const Runtime& rt) { return rt.service<VehicleLayer>(); }

// Works without an installed layer too, by reading the file afresh on each call, which can throw
// LoadError. Both ways clamp numbers alike: 0 gives car 1, and 5 gives the bus.
CarHandling vehicleDescription(const Runtime& rt, int number) {
  if (VehicleLayer* layer = VehicleLayer::of(rt))
    return number == VehicleCatalog::kBusNumber ? layer->catalog().bus()
                                                : layer->catalog().car(number);
  int n =
      number == VehicleCatalog::kBusNumber ? number : std::clamp(number, 1, VehicleCatalog::kCars);
  return VehicleCatalog::readFile(rt.assetDir(), VehicleCatalog::fileOf(n), n);
}

std::unique_ptr<VehicleLayer> installVehicle(Runtime& rt) {
  return std::make_unique<VehicleLayer>(rt);
}

void VehicleLayer::beforeStep(Runtime& rt, double dt) {
  float step = static_cast<float>(dt);
  DriveControls* controls = DriveControls::current(rt);
  // Comes before the car check, so buttons are read even when no car is live.
  if (controls) controls->readButtons(step);
  CarController* car = playerCar(rt);
  // Bays judge the car as it stands after the last step, so a zone opened now is entered in
  // this very step.
  // Only the live bays (a level's scene holds every level's bays), kept by the runtime while
  // nothing live changes; copied, as a verdict may show or hide things. A bay hidden by an
  // earlier one's verdict is passed over, as a walk of every bay would.
  const std::vector<Component*>& live = rt.liveComponentsOf<ParkingBay>();
  bays_.assign(live.begin(), live.end());
  for (Component* c : bays_)
    if (c->live()) static_cast<ParkingBay*>(c)->judge(car);
  // Bays have been judged by now, with a null car if there is none. The autopilot and the key ramp
  // do not advance on such a step.
  if (!car) return;
  DriveInput other = held_.value_or(DriveInput{});
  if (autopilotActive_) {
    // Merges per control: the stronger pedal wins, and so does the larger steering angle whatever
    // its sign. Held 0.3 against the pilot's -0.8 gives -0.8, and a tie keeps the held value.
    DriveInput pilot = autopilot_.step(step);
    other = {std::max(other.throttle, pilot.throttle), std::max(other.brake, pilot.brake),
             std::abs(pilot.steer) > std::abs(other.steer) ? pilot.steer : other.steer,
             std::max(other.handbrake, pilot.handbrake)};
  }
  static const GamepadDriveState kNoPad;
  const GamepadDriveState& pad = controls ? controls->gamepad : kNoPad;
  // The ramp carries state between steps, so it is advanced once per step, even with no key down,
  // to let the steering return.
  DriveInput keys = keyRamp_.advance(keysOf(rt.input(), mixer_.bindings), step);
  car->input() = mixer_.mixKeyboardInput(controls ? controls->controls() : noControls_, keys, pad,
                                         controlLayout(), &other);
}

// The ramp holds its own copies of the two steering scales, so changing mixer_.bindings directly
// would leave them stale.
void VehicleLayer::setBindings(const DriveBindings& b) {
  mixer_.bindings = b;
  keyRamp_.steerRiseScale = b.steerSensitivity;
  keyRamp_.steerReturnScale = b.steerReturn;
}

// Returns an empty string on success, otherwise the reason for the failure.
std::string VehicleLayer::teleport(Entity& target) {
  CarController* car = playerCar(rt_);
  if (!car) return "no live car to move";
  car->place(target.position(), target.rotation());
  return "";
}

}  // namespace ks
