#pragma once
// The names scene files use for meshes, textures and skies.
#include <string_view>

#include "render/DrawList.h"

namespace ks::render {

/// box, cylinder, cone, plane, sphere, disc, ramp (or wedge), quad. False if unknown.
bool meshKindFromName(std::string_view name, MeshKind& out);
/// none, asphalt, stripes, grass, checker, lines, arrow, concrete, brick, target, glow, ring,
/// windows, dashes. False if unknown.
bool textureKindFromName(std::string_view name, TextureKind& out);
/// noon, dawn, dusk, night, overcast. False if unknown.
bool skyKindFromName(std::string_view name, SkyKind& out);

}  // namespace ks::render
