#pragma once
// Lens flares as screen sprites: a glow where the light is and fainter ghosts along the line
// through the viewport centre. Size and opacity follow brightness; they fade at the edges.
#include <vector>

#include "render/CameraMatrices.h"
#include "render/DrawList.h"

namespace ks::render {

/// Sprites (pixel rects, top-left origin) for the flares seen by one camera.
std::vector<UiQuad> flareSprites(const std::vector<LensFlare>& flares, const CameraMatrices& m,
                                 int windowH);

}  // namespace ks::render
