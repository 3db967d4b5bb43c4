#pragma once
// The plain description of one frame: what the engine side fills and the renderer draws.
// Everything is a value; nothing here points into the engine.
#include <cstdint>
#include <string>
#include <utility>
#include <vector>

#include "engine/Math.h"

namespace ks::render {

/// Generated primitives. Unit sized and centred on the origin unless noted.
enum class MeshKind : uint8_t {
  Box,       ///< 1 x 1 x 1 cube
  Cylinder,  ///< radius 0.5, height 1, axis Y
  Cone,      ///< base radius 0.5 at y = -0.5, apex at y = +0.5
  Plane,     ///< 1 x 1 in XZ facing +Y (one-sided)
  Sphere,    ///< radius 0.5
  Disc,      ///< radius 0.5 in XZ facing +Y (one-sided)
  Wedge,     ///< ramp in a 1 x 1 x 1 box: height 0 at z = -0.5 rising to full at z = +0.5
  Quad,      ///< 1 x 1 in XY, visible from both sides (signs, billboards)
  Count
};

/// Procedural textures made at start-up. Kinds marked "alpha" have transparent parts and are
/// drawn in the blended pass.
enum class TextureKind : uint8_t {
  None,      ///< plain white
  Asphalt,   ///< grey grain
  Stripes,   ///< orange and white diagonal failure stripes
  Grass,     ///< green grain
  Checker,   ///< black and white squares (4 x 4 per tile)
  Lines,     ///< white border line on transparent (bay markings), alpha
  Arrow,     ///< yellow arrow pointing along +V on transparent, alpha
  Concrete,  ///< light grey with seams
  Brick,     ///< red-brown brick courses
  Target,    ///< blue-cyan hatch for target bays
  Glow,      ///< soft radial white spot, alpha
  Ring,      ///< white ring, alpha
  Windows,   ///< building facade with a grid of windows
  Dashes,    ///< a dashed centre line on transparent, alpha
  Shadow,    ///< a soft-edged rounded rectangle, solid in the middle (ground shadows), alpha
  Count
};

/// True for texture kinds with transparent parts.
bool textureHasAlpha(TextureKind kind);

enum class SkyKind : uint8_t { Noon, Dawn, Dusk, Night, Overcast, Custom };

/// Gradient of a sky: zenith at the top, horizon at eye level, ground below the horizon.
struct SkyColors {
  Color zenith{0.25f, 0.5f, 0.9f, 1};
  Color horizon{0.75f, 0.85f, 0.95f, 1};
  Color ground{0.45f, 0.5f, 0.5f, 1};
  Color sun{1, 0.95f, 0.85f, 1};
  float sunSize = 0.02f;  ///< angular half-size of the sun disc as 1 - cos(angle); 0 hides it
  float stars = 0;        ///< 0..1 amount of stars
};

struct Sky {
  SkyKind kind = SkyKind::Noon;
  SkyColors custom;  ///< used when kind is Custom
};

struct DirectionalLight {
  Vec3 direction{-0.4f, -1.0f, 0.3f};  ///< direction the light travels (need not be unit)
  Color color{1, 0.97f, 0.9f, 1};
  float intensity = 1;
  Color ambient{0.35f, 0.38f, 0.45f, 1};
};

enum class FogMode : uint8_t { Off, Linear, Exponential };

struct Fog {
  FogMode mode = FogMode::Off;
  Color color{0.7f, 0.75f, 0.8f, 1};
  float start = 60;       ///< linear: distance where fog begins
  float end = 300;        ///< linear: distance of full fog
  float density = 0.01f;  ///< exponential: exp(-(density * distance)^2)
};

/// Rectangle; for UI in window pixels with the origin at the top left.
struct Rect {
  float x = 0, y = 0, w = 0, h = 0;
  bool contains(float px, float py) const { return px >= x && py >= y && px < x + w && py < y + h; }
  bool operator==(const Rect&) const = default;
};

enum class CameraClear : uint8_t { Sky, SolidColor, DepthOnly, Nothing };

struct Camera {
  Vec3 eye;
  Quat rotation;    ///< looks along its +Z
  float fovY = 60;  ///< degrees
  float zNear = 0.1f, zFar = 1000;
  bool orthographic = false;
  float orthoHalfHeight = 10;  ///< world units from the centre to the top edge when orthographic
  Rect viewport{0, 0, 1, 1};   ///< fraction of the window, origin at the top left
  CameraClear clear = CameraClear::Sky;
  Color clearColor{0, 0, 0, 1};
};

struct MeshItem {
  MeshKind mesh = MeshKind::Box;
  uint32_t part = 0;  ///< a model's mesh (a ModelLibrary id) drawn instead of `mesh`; 0: none
  Mat4 model;
  Color color;
  TextureKind texture = TextureKind::None;
  Vec2 uvOffset{0, 0};
  Vec2 uvScale{1, 1};
  bool worldUv = false;   ///< texture coordinates from world position (metres) times uvScale
  bool emissive = false;  ///< unlit: drawn at full colour, ignores light (fog still applies)
  bool isStatic = false;  ///< part of the level that never moves: merged into batches
  uint32_t staticId = 0;  ///< the engine's id for a static item (hashing and debugging)
};

struct LensFlare {
  Vec3 position;
  Color color{1, 0.9f, 0.7f, 1};
  float brightness = 1;  ///< scales sprite size and opacity; 0 hides it
};

enum class FillMethod : uint8_t { Horizontal, Vertical, Radial360 };
enum class HAlign : uint8_t { Left, Centre, Right };
enum class VAlign : uint8_t { Top, Centre, Bottom };

struct UiQuad {
  Rect rect;
  Color color;
  TextureKind texture = TextureKind::None;
  Vec2 uvOffset{0, 0};
  Vec2 uvScale{1, 1};
  float fill = 1;  ///< 0..1 of the quad shown
  FillMethod fillMethod = FillMethod::Horizontal;
  /// Horizontal fills from the left, vertical from the bottom, radial clockwise from the top;
  /// reversed fills from the right, from the top, or anticlockwise.
  bool fillReversed = false;
  float cornerRadius = 0;  ///< pixels
  float rotation = 0;      ///< degrees clockwise about the rect centre
};

struct UiText {
  std::string text;  ///< UTF-8; '\n' breaks lines
  /// When `text` is the start of this, the whole of this is laid out and only `text` drawn,
  /// every glyph where it stands in the whole (a text typed out does not move as it grows).
  std::string layoutText;
  Rect rect;
  float size = 24;  ///< pixels
  Color color;
  bool bold = false;
  HAlign align = HAlign::Left;
  VAlign valign = VAlign::Centre;
  bool wrap = true;  ///< break lines at the rect width
  /// Pixels it may shrink back to when drawn larger than authored (the player's text size)
  /// and it would then run out of its rect; 0 never shrinks.
  float fitDownTo = 0;
  Color shadow{0, 0, 0, 0};  ///< drop shadow colour; alpha 0 for none
  Vec2 shadowOffset{2, 2};
};

enum class UiKind : uint8_t { Quad, Text };

/// One UI element: a quad or a text (a plain tagged pair rather than a variant, so lists of
/// them copy and move as simply as their members).
struct UiItem {
  UiKind kind = UiKind::Quad;
  UiQuad quad;  ///< when kind is Quad
  UiText text;  ///< when kind is Text
  UiItem() = default;
  UiItem(const UiQuad& q) : kind(UiKind::Quad), quad(q) {}
  UiItem(UiText t) : kind(UiKind::Text), text(std::move(t)) {}
};

/// One frame.
struct DrawList {
  std::vector<Camera> cameras;  ///< drawn in order; later cameras draw over earlier ones
  Sky sky;
  DirectionalLight light;
  Fog fog;
  std::vector<MeshItem> meshes;
  /// Changes whenever the set of static items changes; the renderer re-merges its batches
  /// only when this differs from the last value it merged. See staticContentHash().
  uint64_t staticVersion = 0;
  std::vector<LensFlare> flares;
  std::vector<UiItem> ui;  ///< in draw order (first is at the back)
};

/// A hash over every static item of the list, usable as staticVersion.
uint64_t staticContentHash(const std::vector<MeshItem>& meshes);

}  // namespace ks::render
