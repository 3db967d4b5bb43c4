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
class Image;
class Text;

class SensorDisplay : public Script {
 public:
  /// Game seconds between readings: ten a second, as a car's sensor unit reads.
  static constexpr double kReadEvery = 0.1;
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

  ParkingSensors sensors_;
  SensorBeeps rhythm_;
  BeepClock clock_;
  Ref<Entity> panel_;
  std::array<Ref<Image>, 4> bars_{};
  Ref<Text> frontText_, rearText_;
  Ref<AudioSource> beeps_, tone_;
  bool toneOn_ = false;
  SensorReadings last_;
  double sinceRead_ = 1e9;    // game seconds since the last reading
  unsigned optionsSeen_ = 0;  // the options' revision the switch was read at
  bool optionsRead_ = false;
  bool switchedOn_ = true;
};

}  // namespace ks
