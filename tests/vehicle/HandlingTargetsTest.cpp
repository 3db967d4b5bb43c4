// The parking feel, measured on the real car model of every car driven from the keyboard
// (through the key ramp and the mixer, as a player drives it) at a car park's speed limits.
#include <gtest/gtest.h>

#include <cmath>
#include <cstdio>

#include "CarTestWorld.h"
#include "vehicle/DriveInputMixer.h"
#include "vehicle/KeyboardRamp.h"

namespace ks {
namespace {

constexpr float kStep = 0.02f;

/// One car on flat ground, driven by held keys.
struct KeyDriver {
  explicit KeyDriver(int car) : w(car) { w.car->setSpeedLimits(25, 10); }
  void step(const KeyboardDriveKeys& keys) {
    w.car->setInput(
        mixer.mixKeyboardInput(screen, ramp.advance(keys, kStep), {}, ControlLayout::Buttons));
    w.world.step(kStep);
    t += kStep;
  }
  /// Holds keys until `done` or `limit` seconds; returns the time taken (limit if never).
  template <class Done>
  float holdUntil(const KeyboardDriveKeys& keys, Done done, float limit = 20) {
    float start = t;
    while (!done() && t - start < limit) step(keys);
    return t - start;
  }
  float kmh() const { return w.car->forwardSpeed() * 3.6f; }
  float z() const { return w.car->position().z; }
  test::CarWorld w;
  DriveInputMixer mixer;
  KeyboardRamp ramp;
  OnScreenControls screen;
  float t = 0;
};

KeyboardDriveKeys keys(bool up, bool down, bool right = false) {
  KeyboardDriveKeys k;
  k.throttle = up;
  k.brake = down;
  k.right = right;
  return k;
}

struct Figures {
  float zeroTo20 = 0;     // s
  float brakeFrom20 = 0;  // m
  float coastFrom15 = 0;  // m
  float fullLock = 0;     // s
};

Figures measure(int car) {
  Figures f;
  {
    KeyDriver d(car);
    d.holdUntil(
        {}, [] { return false; }, 1);  // settle on the wheels
    f.zeroTo20 = d.holdUntil(keys(true, false), [&] { return d.kmh() >= 20; });
    float z0 = d.z();
    d.holdUntil(keys(false, true), [&] { return std::abs(d.kmh()) < 0.2f; });
    f.brakeFrom20 = d.z() - z0;
  }
  {
    KeyDriver d(car);
    d.holdUntil(
        {}, [] { return false; }, 1);
    d.holdUntil(keys(true, false), [&] { return d.kmh() >= 15; });
    float z0 = d.z();
    d.holdUntil({}, [&] { return std::abs(d.kmh()) < 0.2f; });
    f.coastFrom15 = d.z() - z0;
  }
  {
    KeyDriver d(car);
    d.holdUntil(
        {}, [] { return false; }, 1);
    float lock = d.w.car->handling().maxSteerDeg;
    f.fullLock = d.holdUntil(keys(false, false, true),
                             [&] { return d.w.car->steerAngle() >= lock - 0.01f; });
  }
  return f;
}

TEST(HandlingTargets, EveryCarMeetsTheParkingTargets) {
  for (int car = 1; car <= 4; ++car) {
    Figures f = measure(car);
    std::printf(
        "car %d: 0-20 km/h %.2f s, brake 20->0 %.2f m, coast 15->0 %.2f m, "
        "full lock %.2f s\n",
        car, f.zeroTo20, f.brakeFrom20, f.coastFrom15, f.fullLock);
    SCOPED_TRACE(car);
    EXPECT_GE(f.zeroTo20, 2.0f);
    EXPECT_LE(f.zeroTo20, 4.0f);
    EXPECT_LT(f.brakeFrom20, 4.0f);
    EXPECT_LT(f.coastFrom15, 8.0f);
    EXPECT_GE(f.fullLock, 0.25f);
    EXPECT_LE(f.fullLock, 0.5f);
  }
}

}  // namespace
}  // namespace ks
