#include "game/levels/aids/CameraSet.h"

#include <algorithm>
#include <cmath>

#include "engine/Runtime.h"
#include "engine/components/Ui.h"
#include "engine/components/World.h"
#include "game/levels/aids/AidNodes.h"
#include "game/state/Options.h"
#include "game/state/ParkingModes.h"
#include "game/state/StoreKeys.h"
#include "vehicle/CarController.h"
#include "vehicle/PlayerCar.h"

namespace ks {

namespace {

constexpr int kPriority = 1000;      // above every camera a level has
constexpr float kOrbitKeyRate = 70;  // degrees per second while the orbit key is held
constexpr float kStickYawRate = 140, kStickPitchRate = 70;
constexpr float kStickDeadZone = 0.2f;

}  // namespace

const char* CameraSet::viewName(int v) {
  switch (v) {
    case Cockpit:
      return "COCKPIT";
    case Replay:
      return "REPLAY CAM";
    default:
      return "LEVEL VIEW";
  }
}

int CameraSet::modeOf(const std::string& scene) {
  if (const ParkingMode* m = parkingModeOfScene(scene)) return m->number;
  if (scene == "Missions") return 4;
  if (scene == "BusLevel") return 5;
  return 0;
}

void CameraSet::onCreate() {
  orbiting = false;
  const int mode = modeOf(runtime().sceneName());
  const int kept = mode ? keys::kCameraView.read(runtime().prefs(), mode) : Level;
  view = kept >= 0 && kept < kViews ? kept : Level;  // a value from nowhere reads as the default
  build();
}

void CameraSet::build() {
  Entity& eye = addNode(entity(), "ViewCamera");
  Camera* cam = addPart<Camera>(eye, "Camera");
  cam->priority = kPriority;
  cam->fov = 60;
  cam->nearPlane = 0.05f;
  eye_ = eye.ref();
  camera_ = refTo(cam);
  eye.setActive(false);
  Entity* hud = entity().findChild("Hud");
  if (!hud) return;
  Entity& button = addNode(*hud, "ViewButton");
  UiRect* r = addPart<UiRect>(button, "UiRect");
  r->anchor = {1, 0};
  r->pivot = {1, 0};
  r->offset = {-150, 28};  // above the hint line, clear of the pause button
  r->size = {150, 40};
  Image* im = addPart<Image>(button, "Image");
  im->color = {0.08f, 0.12f, 0.18f, 0.75f};
  im->corner = 10;
  Button* b = addPart<Button>(button, "Button");
  Binding bind;
  bind.target = entity().ref();
  bind.typeName = "CameraSet";
  bind.operation = "Next";
  b->onPress.push_back(std::move(bind));
  Entity& text = addNode(button, "Label");
  UiRect* tr = addPart<UiRect>(text, "UiRect");
  tr->stretch = true;
  Text* t = addPart<Text>(text, "Text");
  t->size = 18;
  t->bold = true;
  t->text = viewName(view);
  label_ = refTo(t);
}

void CameraSet::Next() { Choose((view + 1) % kViews); }

void CameraSet::ShowReplay() { Choose(Replay); }

void CameraSet::Choose(int v) {
  if (v < 0 || v >= kViews) return;
  view = v;
  cinema_.reset();
  remember();
}

void CameraSet::remember() {
  if (label_) label_->text = viewName(view);
  if (const int mode = modeOf(runtime().sceneName()))
    keys::kCameraView.write(runtime().prefs(), mode, view);
}

void CameraSet::onFrame() {
  Runtime& rt = runtime();
  const Options& options = Options::of(rt);
  if (options.pressed(DriveAction::CameraSet)) Next();
  const InputFrame& in = rt.input();
  const float lx = std::fabs(in.lookX) > kStickDeadZone ? in.lookX : 0;
  const float ly = std::fabs(in.lookY) > kStickDeadZone ? in.lookY : 0;
  const bool keyHeld = options.held(DriveAction::Orbit);
  const bool wasOrbiting = orbiting;
  orbiting = keyHeld || lx != 0 || ly != 0;

  CarController* car = playerCar(rt);
  Entity* subject = replaySubject.get();
  const bool driving = playerDriving(rt);
  // The set steps aside while the level shows its outcome (the car held in the bay, frozen
  // on a failure), so the level's own cameras are seen; a replay of another subject goes on.
  if (Entity* button = label_ ? label_->entity().parent() : nullptr) button->setActive(driving);
  bool on = (view != Level || orbiting) && driving;
  if (view == Replay && subject && !orbiting) on = true;
  if (eye_) eye_->setActive(on);
  if (!on || !eye_ || !camera_) return;

  const float dt = float(rt.clock().unscaledFrameTime);
  Entity& eye = *eye_;
  if (orbiting) {
    if (!wasOrbiting) orbit_.yawDeg = 180;  // starts from behind the car
    orbit_.turn(keyHeld ? kOrbitKeyRate : lx * kStickYawRate, -ly * kStickPitchRate, dt);
    CameraPose p = orbit_.pose(car->model()->position(), car->model()->rotation());
    eye.setPosition(p.position);
    eye.setRotation(p.rotation);
    camera_->fov = 60;
    return;
  }
  if (view == Cockpit) {
    const CarModel& m = *car->model();
    CameraPose p = cockpitPose(m.handling(), m.position(), m.rotation());
    eye.setPosition(p.position);
    eye.setRotation(p.rotation);
    camera_->fov = 65;
    return;
  }
  // The replay camera films the subject, or the player's car.
  Entity* filmed = subject ? subject : &car->entity();
  if (filmed != filmed_) {
    cinema_.reset();
    subjectAt_ = filmed->position();
    subjectVelocity_ = {};
    sinceSubjectMoved_ = 0;
  }
  filmed_ = filmed;
  Vec3 velocity;
  if (!subject) {
    velocity = car->model() ? car->model()->linearVelocity() : Vec3{};
  } else {
    // A subject posed by steps (a ghost) moves on some frames only: its velocity is what it
    // moved since it last moved, over the game time that took.
    const Vec3 at = subject->position();
    sinceSubjectMoved_ += rt.clock().frameTime;
    if (at != subjectAt_) {
      subjectVelocity_ = (at - subjectAt_) * float(1 / std::max(sinceSubjectMoved_, 1e-3));
      subjectAt_ = at;
      sinceSubjectMoved_ = 0;
    } else if (sinceSubjectMoved_ > 0.25) {
      subjectVelocity_ = {};  // it has stopped
    }
    velocity = subjectVelocity_;
  }
  cinema_.update(filmed->position(), filmed->rotation(), velocity);
  eye.setPosition(cinema_.pose().position);
  eye.setRotation(cinema_.pose().rotation);
  camera_->fov = cinema_.fovY();
}

void CameraSet::describe(ClassBuilder<CameraSet>& c) {
  c.operation("Next", &CameraSet::Next)
      .operation("ShowReplay", &CameraSet::ShowReplay)
      .operation("Choose", &CameraSet::Choose)
      .global("view", &CameraSet::view)
      .global("orbiting", &CameraSet::orbiting)
      .global("replaySubject", &CameraSet::replaySubject);
}

}  // namespace ks
