#pragma once
// The bus level's stops: a painted box at the kerb that the bus must pull into and halt in,
// and the run that counts the stops served and the scrapes on the way. Serving every stop
// completes the run, whose time and accuracy go to the level's records (BestRun).
#include <vector>

#include "engine/ClassBuilder.h"
#include "engine/Script.h"

namespace ks {

class AudioSource;
class CarController;
class MeshRenderer;
class Text;

/// One stop. Its object's pose is the box's centre, facing the way the bus drives through it.
class BusStop : public Script {
 public:
  Vec2 size{3.4f, 14};        ///< the painted box, across and along the road, metres
  Ref<MeshRenderer> marking;  ///< coloured as the stop's state changes
  Ref<AudioSource> chime;     ///< optional: played when the stop is served
  bool served = false;
  float heldFor = 0;   ///< seconds the bus has stood inside so far
  float accuracy = 0;  ///< how centred and straight the bus halted when served, 0..100

  static constexpr float kHaltSeconds = 1.0f;
  static constexpr float kStoppedKmh = 2.0f;
  static constexpr float kMaxHeadingDeg = 15;

  /// Whether the bus is wholly inside the box and facing along it.
  bool holds(const CarController& bus) const;
  /// How centred and straight the bus stands in the box, 0..100.
  float accuracyOf(const CarController& bus) const;
  /// One physics step of the bus near this stop; returns true when this step served it.
  bool observe(const CarController& bus, float dt);

  static void describe(ClassBuilder<BusStop>& c);

 private:
  void paint(int state);
  int painted_ = -1;
};

/// On the bus: serves the stops and counts scrapes (any contact but the ground), for the HUD.
class BusRun : public Script {
 public:
  std::vector<Ref<BusStop>> stops;
  Ref<Text> stopsLabel;    ///< "STOPS 1/4"
  Ref<Text> scrapesLabel;  ///< "SCRAPES 0"
  int served = 0;
  int scrapes = 0;

  void onPhysicsStep() override;
  void onFrame() override;
  void onCollided(Entity& other) override;

  static void describe(ClassBuilder<BusRun>& c);
};

}  // namespace ks
