#pragma once
// The looks of the built-in skies, with a light and fog that suit each.
#include "render/DrawList.h"

namespace ks::render {

struct SkyLook {
  SkyColors colors;
  DirectionalLight light;
  Fog fog;
};

/// Gradient colours of a sky (for Custom, the sky's own colours).
SkyColors skyColors(const Sky& sky);
/// A full look (sky colours, matching sun or moon light, matching haze) for a built-in kind.
SkyLook skyLook(SkyKind kind);

}  // namespace ks::render
