#pragma once
// GLSL sources. Software rasterisers run every branch of a fragment shader for every pixel,
// so each feature a draw may use is a compile-time variant instead of a run-time branch.
#include <string>

namespace ks::render::shaders {

/// Lit meshes. Per vertex: position, normal, uv, colour, (layer, emissive); instanced, also
/// per instance: model matrix, colour, uv transform (offset, scale), (layer, emissive, world
/// uv). Not instanced: static batches already in world space.
/// fogMode: 0 none, 1 linear, 2 exponential.
std::string meshVertex(bool instanced);
std::string meshFragment(int fogMode);
/// The sky dome: directions with colours worked out per vertex, drawn at the far plane.
std::string skyVertex();
std::string skyFragment();
/// Camera-facing sprites in the sky (sun, moon, stars) at the far plane.
std::string skySpriteVertex();
std::string skySpriteFragment();

/// What a UI draw samples: nothing, the texture array, or the text atlas.
enum class UiFill { Solid = 0, Textured = 1, Text = 2 };
/// Pixel-space quads; `rounded` adds the rounded-corner mask.
std::string uiVertex();
std::string uiFragment(UiFill fill, bool rounded);
/// One program for every UI draw, the fill (uFill, a UiFill) and rounding (uRounded) set per
/// draw: slower per pixel than the specialised ones, but a single program to build.
std::string uiFragmentGeneral();

}  // namespace ks::render::shaders
