#pragma once
// On every car: counts the checkpoints, failure-zone hits and coins of the level as the car
// enters their zones. The level controller polls the class-level counters.
#include "engine/ClassBuilder.h"
#include "engine/Script.h"

namespace ks {

class AudioSource;
class Text;

class Parkingg : public Script {
 public:
  static inline int counterr = 0;           ///< failure zones touched in this level
  static inline bool mybool = false;        ///< a failure-zone hit waits for the controller
  static inline int counterCheckPoint = 0;  ///< last checkpoint entered, 1..3, 0 for none
  static inline int Coinss = 0;             ///< coins picked up in this level, 10 each

  static constexpr int kCoinValue = 10;

  Ref<Entity> Planee;    ///< shown on start, hidden by every failure-zone hit
  Ref<Entity> driveCam;  ///< the follow camera object
  Ref<Entity> cam;       ///< the camera that shows the car in the final bay
  Ref<AudioSource> CoinSound;
  Ref<Text> CoinsTxt;

  void onStart() override;
  void onFrame() override;
  void onZoneEntered(Entity& zone) override;

  static void describe(ClassBuilder<Parkingg>& c);
};

}  // namespace ks
