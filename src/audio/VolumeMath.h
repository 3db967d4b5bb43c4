#pragma once
#include <algorithm>
#include <cmath>

namespace ks {

/// A volume as given by a caller, made safe: NaN becomes 0, the rest is held to 0..1.
inline float saneVolume(float v) { return std::isfinite(v) ? std::clamp(v, 0.0f, 1.0f) : 0.0f; }

}  // namespace ks
