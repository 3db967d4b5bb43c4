#include "game/levels/aids/SensorDisplay.h"

#include <algorithm>
#include <cmath>
#include <cstdio>

#include "engine/Runtime.h"
#include "engine/components/Ui.h"
#include "engine/components/World.h"
#include "game/levels/aids/AidNodes.h"
#include "game/state/Options.h"
#include "physics/PhysicsSystem.h"
#include "vehicle/CarController.h"
#include "vehicle/PlayerCar.h"

namespace ks {

namespace {

// Colours a colour-blind player tells apart by brightness as well as hue.
constexpr Color kClear{0.6f, 0.65f, 0.7f, 0.6f};
constexpr Color kFar{0.2f, 0.75f, 1.0f, 0.95f};
constexpr Color kNear{1.0f, 0.85f, 0.1f, 1};
constexpr Color kClose{1.0f, 0.3f, 0.05f, 1};

UiRect* place(Entity& e, Vec2 anchor, Vec2 offset, Vec2 size) {
  UiRect* r = addPart<UiRect>(e, "UiRect");
  r->anchor = anchor;
  r->pivot = {0.5f, 0.5f};
  r->offset = offset;
  r->size = size;
  return r;
}

/// "1.2 m" for 12 tenths of a metre; nothing for none (-1).
std::string metres(int tenths) {
  if (tenths < 0) return "";
  return std::to_string(tenths / 10) + "." + std::to_string(tenths % 10) + " m";
}

}  // namespace

void SensorDisplay::onCreate() {
  last_.range = sensors_.range;
  last_.gap.fill(sensors_.range);
  front = rear = nearest = sensors_.range;
  beepInterval = -1;
  readings = bothEndReadings = 0;
  build();
}

void SensorDisplay::build() {
  Entity* hud = entity().findChild("Hud");
  if (!hud) return;
  Entity& panel = addNode(*hud, "Sensors");
  place(panel, {1, 0.5f}, {-215, 20}, {96, 200});  // left of the level's button column
  panel_ = panel.ref();
  Image* back = addPart<Image>(panel, "Image");
  back->color = {0.05f, 0.07f, 0.1f, 0.55f};
  back->corner = 14;
  Entity& body = addNode(panel, "Car");
  place(body, {0.5f, 0.5f}, {0, 0}, {34, 64});
  addPart<Image>(body, "Image")->color = {0.9f, 0.92f, 0.95f, 0.85f};
  body.get<Image>()->corner = 8;
  static const char* names[4] = {"FrontLeft", "FrontRight", "RearLeft", "RearRight"};
  for (int i = 0; i < 4; ++i) {
    Entity& bar = addNode(panel, names[i]);
    const float x = (i % 2 == 0) ? -20.0f : 20.0f;
    const float y = i < 2 ? -46.0f : 46.0f;
    place(bar, {0.5f, 0.5f}, {x, y}, {36, 14});
    Image* im = addPart<Image>(bar, "Image");
    im->corner = 4;
    im->fillMethod = "horizontal";
    bars_[size_t(i)] = refTo(im);
  }
  auto label = [&](const char* name, float y) {
    Entity& t = addNode(panel, name);
    place(t, {0.5f, 0.5f}, {0, y}, {96, 24});
    Text* text = addPart<Text>(t, "Text");
    text->size = 18;
    text->bold = true;
    text->shadow = {0, 0, 0, 0.8f};
    return refTo(text);
  };
  frontText_ = label("FrontGap", -72);
  rearText_ = label("RearGap", 72);
  beeps_ = refTo(addPart<AudioSource>(entity(), "AudioSource"));
  beeps_->clip = "beep";
  beeps_->volume = 0.7f;
  Entity& toneNode = addNode(entity(), "SensorTone");
  tone_ = refTo(addPart<AudioSource>(toneNode, "AudioSource"));
  tone_->clip = "sensor-tone";
  tone_->loop = true;
  tone_->volume = 0.6f;
}

void SensorDisplay::onFrame() {
  Runtime& rt = runtime();
  const double dt = rt.clock().frameTime;
  if (!physics_) physics_ = PhysicsSystem::of(rt);
  if (!options_) options_ = &Options::of(rt);
  if (options_->revision() != optionsSeen_ || !optionsRead_) {
    optionsSeen_ = options_->revision();
    optionsRead_ = true;
    switchedOn_ = options_->parkingSensors();
  }
  // Sensors work while the car is being driven; a held or frozen car has nothing to warn of.
  CarController* car = playerCar(rt);  // kept by the vehicle layer, so a swapped car is seen
  const bool working = switchedOn_ && physics_ && playerDriving(rt, car);
  if (panel_) panel_->setActive(working);
  if (!working) {
    if (frontAge_ < 1e9 || rearAge_ < 1e9) {
      last_.range = sensors_.range;
      last_.gap.fill(sensors_.range);
      frontAge_ = rearAge_ = 1e9;  // a fresh reading as soon as they work again
    }
  } else {
    readDue(*car, dt);
  }
  front = last_.front();
  rear = last_.rear();
  nearest = last_.nearest();
  sound(working ? nearest : sensors_.range, float(dt));
}

void SensorDisplay::readDue(CarController& car, double dt) {
  constexpr double kSlack = 1e-6;  // what adding up frame times loses
  // The end the car moves towards is read ten times a second, the other (and both while the
  // car stands) three times: one query takes whichever are due.
  frontAge_ += dt;
  rearAge_ += dt;
  if (std::min(frontAge_, rearAge_) < kReadEvery - kSlack) return;  // neither can be due
  const float speed = car.signedSpeed();
  const double frontEvery = speed > kMoving ? kReadEvery : kIdleReadEvery;
  const double rearEvery = speed < -kMoving ? kReadEvery : kIdleReadEvery;
  unsigned due = 0;
  if (frontAge_ >= frontEvery - kSlack) due |= kFrontEnd;
  if (rearAge_ >= rearEvery - kSlack) due |= kRearEnd;
  if (!due) return;
  // An end that would fall due before the next reading goes along in this one's query.
  if (frontAge_ + kReadEvery > frontEvery) due |= kFrontEnd;
  if (rearAge_ + kReadEvery > rearEvery) due |= kRearEnd;
  PhysicsSystem& physics = *physics_;
  const Entity& own = car.entity();
  const SensorReadings r = sensors_.read(
      physics.world(), *car.model(),
      [&](BodyId b, bool zone) {
        Entity* e = physics.entityOf(b);
        if (!e) return !zone;
        if (isUnder(*e, own)) return false;
        // Zones count only as the skins that fail a level; checkpoints, coins and bays do not.
        return !zone || e->tag() == "Failed" || e->tag() == "fail";
      },
      due);
  last_.range = r.range;
  for (size_t c = 0; c < 4; ++c)
    if (due & (c < 2 ? kFrontEnd : kRearEnd)) last_.gap[c] = r.gap[c];
  if (due & kFrontEnd) frontAge_ = 0;
  if (due & kRearEnd) rearAge_ = 0;
  ++readings;
  if (due == kBothEnds) ++bothEndReadings;
  show(last_);
}

void SensorDisplay::show(const SensorReadings& r) {
  for (size_t i = 0; i < 4; ++i) {
    Image* im = bars_[i].get();
    if (!im) continue;
    const float gap = r.gap[i];
    const float t = 1 - gap / r.range;  // 0 clear .. 1 touching
    im->setFill(std::max(0.3f, t));
    im->color = gap >= r.range ? kClear : gap < rhythm_.solid ? kClose : gap < 0.8f ? kNear : kFar;
  }
  // The figures change only when their tenth of a metre does.
  auto figure = [&](Text* text, float gap, int& shown) {
    const int tenths = gap >= r.range ? -1 : int(std::lround(gap * 10));
    if (!text || tenths == shown) return;
    shown = tenths;
    text->text = metres(tenths);
  };
  figure(frontText_.get(), r.front(), frontTenths_);
  figure(rearText_.get(), r.rear(), rearTenths_);
}

void SensorDisplay::sound(float gap, float dt) {
  if (gap != soundGap_) {  // the rhythm changes only with a new reading
    soundGap_ = gap;
    interval_ = rhythm_.interval(gap);
  }
  beepInterval = interval_;
  const bool continuous = beepInterval == 0;
  if (continuous != toneOn_ && tone_) {
    toneOn_ = continuous;
    if (continuous)
      tone_->play();
    else
      tone_->stop();
  }
  if (clock_.advance(dt, beepInterval) && beeps_) beeps_->playOneShot();
}

void SensorDisplay::describe(ClassBuilder<SensorDisplay>& c) {
  c.global("front", &SensorDisplay::front)
      .global("rear", &SensorDisplay::rear)
      .global("nearest", &SensorDisplay::nearest)
      .global("beepInterval", &SensorDisplay::beepInterval, -1.0f)
      .global("readings", &SensorDisplay::readings)
      .global("bothEndReadings", &SensorDisplay::bothEndReadings);
}

}  // namespace ks
