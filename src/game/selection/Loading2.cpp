/*
 * Moves a bar and its label on by one small fixed amount at each physics step.
 */
#include "game/selection/Loading2.h"

#include <cmath>
#include <cstdio>

#include "engine/Runtime.h"

namespace ks {

namespace {
constexpr float kFillPerSecond = 0.19f;
}

void Loading2::onStart() { runtime().setTimeScale(1); }

void Loading2::onPhysicsStep() {
  // Builds on the fill held by the image itself; going from 0 to 1 takes 1 / 0.19, about 5.3 s.
  load->setFill(load->fill + float(Clock::kPhysicsStep) * kFillPerSecond);
  Percen->set(percentLabel(load->fill));
}

std::string Loading2::percentLabel(float fill) {
  char b[16];
  std::snprintf(b, sizeof b, "%02ld%%", std::lround(double(fill) * 100.0));
  return b;
}

}  // namespace ks
