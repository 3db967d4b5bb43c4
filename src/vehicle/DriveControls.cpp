#include "vehicle/DriveControls.h"

#include <algorithm>

#include "engine/Runtime.h"
#include "vehicle/CarController.h"
#include "vehicle/PlayerCar.h"
#include "vehicle/VehicleLayer.h"

namespace ks {

void DriveControls::describe(ClassBuilder<DriveControls>& c) {
  c.field("throttleButton", &DriveControls::throttleButton, Need::Optional)
      .field("brakeButton", &DriveControls::brakeButton, Need::Optional)
      .field("leftButton", &DriveControls::leftButton, Need::Optional)
      .field("rightButton", &DriveControls::rightButton, Need::Optional)
      .field("handbrakeButton", &DriveControls::handbrakeButton, Need::Optional)
      .field("wheelObject", &DriveControls::wheelObject, Need::Optional)
      .field("buttonsGroup", &DriveControls::buttonsGroup, Need::Optional)
      .field("tiltGroup", &DriveControls::tiltGroup, Need::Optional)
      .field("wheelGroup", &DriveControls::wheelGroup, Need::Optional);
}

DriveControls* DriveControls::current(Runtime& rt) {
  DriveControls* d = rt.findComponent<DriveControls>();
  return d && d->live() ? d : nullptr;
}

void DriveControls::readButtons(float dt) {
  auto feed = [this](ControlRole role, const Ref<Button>& b) {
    OnScreenButton& m = controls_.buttonFor(role);
    // Held first: a button not held (every step of a keyboard drive) needs its object unread.
    if (b && b->held && b->live())
      m.pointerDown();
    else
      m.pointerUp();
  };
  feed(ControlRole::Throttle, throttleButton);
  feed(ControlRole::Brake, brakeButton);
  feed(ControlRole::SteerLeft, leftButton);
  feed(ControlRole::SteerRight, rightButton);
  feed(ControlRole::Handbrake, handbrakeButton);
  controls_.advance(dt);
}

void DriveControls::showLayout() {
  ControlLayout l = controlLayout();
  // The player may hide the on-screen set (keys and a controller still drive).
  const VehicleLayer* layer = VehicleLayer::of(runtime());
  const bool shown = !layer || layer->bindings().showOnScreen;
  if (Entity* g = buttonsGroup.get()) g->setActive(shown && l == ControlLayout::Buttons);
  if (Entity* g = tiltGroup.get()) g->setActive(shown && l == ControlLayout::Tilt);
  if (Entity* g = wheelGroup.get()) g->setActive(shown && l == ControlLayout::Wheel);
  if (shown == shownAll_) return;
  shownAll_ = shown;
  for (const Ref<Button>* b :
       {&throttleButton, &brakeButton, &leftButton, &rightButton, &handbrakeButton})
    if (Button* button = b->get()) button->entity().setActive(shown);
}

void DriveControls::onFrame() {
  showLayout();
  if (Entity* w = wheelObject.get()) {
    // The wheel shows the steering the car is given, whoever gives it (keys, pad, buttons);
    // while the pointer holds it, it follows the pointer.
    const SteeringWheelControl& wheel = controls_.wheel();
    float angle = wheel.angle();
    if (!wheel.held())
      if (CarController* car = playerCar(runtime()))
        angle = std::clamp(car->input().steer, -1.0f, 1.0f) * wheel.maxAngleDeg;
    if (angle != wheelAngle_) {  // held still, the wheel keeps its turn
      wheelAngle_ = angle;
      wheelTurn_ = Quat::axisAngle({0, 0, 1}, -angle);
    }
    w->setLocalRotation(wheelTurn_);
  }
}

}  // namespace ks
