#pragma once
#include "vehicle/DriveInput.h"

namespace ks {

/// Automatic gearbox with drive and reverse, as a phone driving game has it: in drive the
/// throttle pulls and the brake brakes; holding the brake at a standstill engages reverse, where
/// the brake pedal drives backwards and the throttle brakes; the throttle at a standstill in
/// reverse engages drive again. Forward gears follow the speed.
class Gearbox {
 public:
  /// What the pedals ask of the car after the gearbox has read them.
  struct Output {
    float drive = 0;  ///< Engine demand, -1 (full reverse) .. 1 (full forward).
    float brake = 0;  ///< Service brake 0..1.
  };

  static constexpr float kStandstill = 0.5f;  ///< m/s under which the car counts as stopped.
  static constexpr int kForwardGears = 5;

  explicit Gearbox(float topSpeedKmh = 110) : topSpeedKmh_(topSpeedKmh) {}

  /// One physics step: `forwardSpeed` is the car's signed speed along its facing, m/s.
  Output update(const DriveInput& input, float forwardSpeed, bool engineOn);
  /// 1..kForwardGears driving forward, 0 neutral (engine off), -1 reverse.
  int direction() const;
  bool reversing() const { return reverse_; }
  /// Back to first gear forward, engine state kept.
  void reset();
  /// Engine speed 0..1 within the current gear, for sound.
  float revs() const { return revs_; }

 private:
  float topSpeedKmh_;
  bool reverse_ = false;
  bool engineOn_ = true;
  int gear_ = 1;
  float revs_ = 0;
};

}  // namespace ks
