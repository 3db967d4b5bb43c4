#pragma once
#include "vehicle/DriveInput.h"

namespace ks {

/// Automatic gearbox with drive and reverse, as a phone driving game has it: in drive the
/// throttle pulls and the brake brakes; in reverse the brake pedal drives backwards and the
/// throttle brakes. The direction changes only at a standstill and only on purpose: the other
/// pedal let go and pressed afresh at rest (a pedal held through the stop goes on braking). A
/// car at rest with no pedal pulling is held (the automatic hold), so it never rolls off on its
/// own. Forward gears follow the speed.
class Gearbox {
 public:
  /// What the pedals ask of the car after the gearbox has read them.
  struct Output {
    float drive = 0;    ///< Engine demand, -1 (full reverse) .. 1 (full forward).
    float brake = 0;    ///< Service brake 0..1.
    bool hold = false;  ///< At rest and nothing pulls: hold the car where it stands.
  };

  static constexpr float kStandstill = 0.5f;  ///< m/s under which the car counts as stopped.
  static constexpr float kHoldSpeed = 0.35f;  ///< m/s under which an idle car is held.
  static constexpr int kForwardGears = 5;

  explicit Gearbox(float topSpeedKmh = 110) : topSpeedKmh_(topSpeedKmh) {}

  /// One physics step of `dt` s: `forwardSpeed` is the car's signed speed along its facing, m/s.
  Output update(const DriveInput& input, float forwardSpeed, bool engineOn, float dt);
  /// 1..kForwardGears driving forward, 0 neutral (engine off), -1 reverse.
  int direction() const;
  bool reversing() const { return reverse_; }
  /// The automatic hold is on (the car stands still and nothing pulls).
  bool holding() const { return holding_; }
  /// Back to first gear forward, pedals forgotten, engine state kept.
  void reset();
  /// Engine speed 0..1 within the current gear, for sound.
  float revs() const { return revs_; }

 private:
  float topSpeedKmh_;
  bool reverse_ = false;
  bool engineOn_ = true;
  bool holding_ = false;
  bool otherWasDown_ = false;  // the pedal against the engaged direction, last step
  int gear_ = 1;
  float revs_ = 0;
};

}  // namespace ks
