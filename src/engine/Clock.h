#pragma once

namespace ks {

/// Frame timing. Game (scaled) time stops while the time scale is 0.
struct Clock {
  static constexpr double kPhysicsStep = 0.02;  ///< fixed physics step, game seconds

  double timeScale = 1.0;
  double frameTime = 0;          ///< scaled duration of this frame
  double unscaledFrameTime = 0;  ///< real duration of this frame
  double smoothedFrameTime = 1.0 / 60;
  double time = 0;               ///< game time since start (scaled)
  double realTime = 0;           ///< real time since start
  unsigned long long frame = 0;  ///< index of the current frame
  double physicsAccumulator = 0;

  /// Advances to the next frame of `realDt` seconds.
  void advance(double realDt) {
    ++frame;
    unscaledFrameTime = realDt;
    frameTime = realDt * timeScale;
    time += frameTime;
    realTime += realDt;
    smoothedFrameTime += (realDt - smoothedFrameTime) * 0.1;
    physicsAccumulator += frameTime;
  }
};

}  // namespace ks
