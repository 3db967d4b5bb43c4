#pragma once
// GLSL sources. Kept cheap: software rasterisers run these for every pixel.

namespace ks::render::shaders {

/// Lit meshes. Per vertex: position, normal, uv, colour, (layer, emissive); per instance:
/// model matrix, colour, uv transform (offset, scale), (layer, emissive, world uv).
extern const char* const kMeshVertex;
extern const char* const kMeshFragment;
/// Sky gradient over the whole viewport, drawn at the far plane.
extern const char* const kSkyVertex;
extern const char* const kSkyFragment;
/// Pixel-space quads: images, text from the atlas, fills, rounded corners, flare sprites.
extern const char* const kUiVertex;
extern const char* const kUiFragment;

}  // namespace ks::render::shaders
