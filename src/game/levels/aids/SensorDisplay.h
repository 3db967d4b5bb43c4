#pragma once
// The parking sensors as the player meets them: four bars round a little car in the HUD, one
// per corner, coloured and filled by the gap, the nearest gap in figures at front and rear, and
// beeps that come faster as the gap closes and run together into one tone at the last bit.
#include <array>

#include "engine/ClassBuilder.h"
#include "engine/Script.h"
#include "vehicle/ParkingSensors.h"

namespace ks {

class AudioSource;
class CarController;
class Image;
class Options;
class PhysicsSystem;
class Text;

class SensorDisplay : public Script {
 public:
  /// Game seconds between readings of the end the car moves towards: ten a second, as a car's
  /// sensor unit reads.
  static constexpr double kReadEvery = 0.1;
  /// Game seconds between readings of an end the car moves away from or stands still by: its
  /// gaps grow or stay as they are, so it is read less often.
  static constexpr double kIdleReadEvery = 0.3;
  /// km/h: slower than this the car stands still for the sensors.
  static constexpr float kMoving = 1.0f;
  /// Readings taken since the scene started, and how many of those read both ends.
  static inline int readings = 0;
  static inline int bothEndReadings = 0;
  // The last reading, metres (the sensors' range when nothing is near or they are off).
  static inline float front = 0;
  static inline float rear = 0;
  static inline float nearest = 0;
  /// Seconds between beeps now: 0 the continuous tone, below 0 silent.
  static inline float beepInterval = -1;

  void onCreate() override;
  void onFrame() override;

  static void describe(ClassBuilder<SensorDisplay>& c);

 private:
  void build();
  void show(const SensorReadings& r);
  void sound(float gap, float dt);
  void readDue(CarController& car, double dt);

  ParkingSensors sensors_;
  SensorBeeps rhythm_;
  BeepClock clock_;
  Ref<Entity> panel_;
  std::array<Ref<Image>, 4> bars_{};
  Ref<Text> frontText_, rearText_;
  int frontTenths_ = -2, rearTenths_ = -2;  // the figures shown, tenths of a metre (-1 none)
  Ref<AudioSource> beeps_, tone_;
  bool toneOn_ = false;
  SensorReadings last_;
  float soundGap_ = -1, interval_ = -1;    // the rhythm last worked out, and for which gap
  double frontAge_ = 1e9, rearAge_ = 1e9;  // game seconds since each end was read
  PhysicsSystem* physics_ = nullptr;       // kept for the runtime's life, as are the options
  Options* options_ = nullptr;
  unsigned optionsSeen_ = 0;  // the options' revision the switch was read at
  bool optionsRead_ = false;
  bool switchedOn_ = true;
};

}  // namespace ks
