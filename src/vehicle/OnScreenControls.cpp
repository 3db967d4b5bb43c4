/*
 * Combines button holds, the wheel and tilt into one DriveInput. Buttons reach driving only
 * through the role table, so a role can move to another button without either being rebuilt.
 * advance changes the throttle level and the wheel over time, while read only samples the current
 * state, so a held throttle shows in read only after advance has run.
 */
#include "vehicle/OnScreenControls.h"

#include <algorithm>

namespace ks {

namespace {
int slot(ControlRole r) { return static_cast<int>(r); }
}  // namespace

OnScreenControls::OnScreenControls() {
  // Same order as ControlRole, whose values index roles_. Every role gets a button here, which
  // lets buttonFor dereference without a null check.
  const char* names[] = {"Throttle", "Brake", "Left", "Right", "Handbrake"};
  for (int i = 0; i < 5; ++i) roles_[i] = &addButton(names[i]);
}

OnScreenButton& OnScreenControls::addButton(std::string name) {
  // A known name returns the existing button with its holds intact, so names stay unique.
  if (OnScreenButton* b = find(name)) return *b;
  // Held by unique_ptr so that button addresses, which roles_ keeps, survive growth of the vector.
  buttons_.push_back(std::make_unique<OnScreenButton>(std::move(name)));
  return *buttons_.back();
}

OnScreenButton* OnScreenControls::find(std::string_view name) {
  for (auto& b : buttons_)
    if (b->name() == name) return b.get();
  return nullptr;
}

const OnScreenButton* OnScreenControls::find(std::string_view name) const {
  return const_cast<OnScreenControls*>(this)->find(name);
}

void OnScreenControls::assign(ControlRole role, std::string_view buttonName) {
  roles_[slot(role)] = &addButton(std::string(buttonName));
}

OnScreenButton& OnScreenControls::buttonFor(ControlRole role) { return *roles_[slot(role)]; }

const OnScreenButton& OnScreenControls::buttonFor(ControlRole role) const {
  return *roles_[slot(role)];
}

bool OnScreenControls::roleLive(ControlRole role, ControlLayout layout) {
  if (role == ControlRole::SteerLeft || role == ControlRole::SteerRight)
    return layout == ControlLayout::Buttons;
  return true;
}

bool OnScreenControls::live(const OnScreenButton& button, ControlLayout layout) const {
  // One button may hold several roles, and a single live one is enough.
  for (int i = 0; i < 5; ++i)
    if (roles_[i] == &button && roleLive(static_cast<ControlRole>(i), layout)) return true;
  return false;
}

void OnScreenControls::advance(float dt) {
  // With dt 0.02 a held button adds 0.08 per step, reaching full in 0.25 s.
  if (buttonFor(ControlRole::Throttle).pressed())
    throttle_ = std::min(1.0f, throttle_ + kThrottleRise * dt);
  else
    throttle_ = std::max(0.0f, throttle_ - kThrottleFall * dt);
  wheel_.advance(dt);
}

DriveInput OnScreenControls::read(ControlLayout layout) const {
  DriveInput in;
  in.throttle = throttle_;
  in.brake = buttonFor(ControlRole::Brake).pressed() ? 1.0f : 0.0f;
  in.handbrake = buttonFor(ControlRole::Handbrake).pressed() ? 1.0f : 0.0f;
  switch (layout) {
    case ControlLayout::Buttons:
      in.steer = (buttonFor(ControlRole::SteerRight).pressed() ? 1.0f : 0.0f) -
                 (buttonFor(ControlRole::SteerLeft).pressed() ? 1.0f : 0.0f);
      break;
    case ControlLayout::Wheel:
      in.steer = wheel_.steer();
      break;
    case ControlLayout::Tilt:
      in.steer = tilt_.devicePresent() ? tilt_.steer() : 0.0f;
      break;
  }
  return in;
}

}  // namespace ks
