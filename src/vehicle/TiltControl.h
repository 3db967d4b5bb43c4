#pragma once
#include <algorithm>

namespace ks {

/// Steering by tilting the device. Where there is no tilt sensor (desktop), the mixer lets the
/// gamepad stick and the A/D keys stand in for it.
class TiltControl {
 public:
  float maxTiltDeg = 30;  ///< Tilt that gives full lock.

  void setDeviceTilt(float degrees) {
    present_ = true;
    tiltDeg_ = degrees;
  }
  void clearDevice() {
    present_ = false;
    tiltDeg_ = 0;
  }
  bool devicePresent() const { return present_; }
  /// -1 .. 1 from the device.
  float steer() const { return std::clamp(tiltDeg_ / maxTiltDeg, -1.0f, 1.0f); }

 private:
  bool present_ = false;
  float tiltDeg_ = 0;
};

}  // namespace ks
