/*
 * Supplies fixed presets that keep a sky's gradient, its light and its fog in step. skyLook()
 * fills all three parts for one kind, while skyColors() takes just the gradient from it, or the
 * sky's own colours for Custom. Neither function keeps state, so the same input gives the same
 * values on every call.
 */
#include "render/SkyPalette.h"

namespace ks::render {

SkyLook skyLook(SkyKind kind) {
  SkyLook k;
  switch (kind) {
    // Custom gets the Noon look here, light and fog included; its own colours come in through
    // skyColors(), which never reaches this case for it.
    case SkyKind::Noon:
    case SkyKind::Custom:
      k.colors = {{0.22f, 0.47f, 0.88f, 1},
                  {0.72f, 0.85f, 0.97f, 1},
                  {0.42f, 0.45f, 0.46f, 1},
                  {1.0f, 0.97f, 0.88f, 1},
                  0.0012f,
                  0};
      k.light = {{-0.35f, -1.0f, 0.25f}, {1.0f, 0.97f, 0.9f, 1}, 1, {0.38f, 0.42f, 0.5f, 1}};
      k.fog = {FogMode::Linear, {0.72f, 0.85f, 0.97f, 1}, 120, 600, 0.004f};
      break;
    case SkyKind::Dawn:
      k.colors = {{0.30f, 0.40f, 0.70f, 1},
                  {1.0f, 0.72f, 0.52f, 1},
                  {0.36f, 0.31f, 0.33f, 1},
                  {1.0f, 0.8f, 0.55f, 1},
                  0.0016f,
                  0};
      // The sky renderer puts the sun opposite this direction, so it stands towards (0.8, 0.35,
      // -0.3), about 22 degrees up; Dusk has it on the other side in x.
      k.light = {{-0.8f, -0.35f, 0.3f}, {1.0f, 0.82f, 0.62f, 1}, 1, {0.36f, 0.34f, 0.42f, 1}};
      k.fog = {FogMode::Linear, {0.95f, 0.75f, 0.62f, 1}, 80, 450, 0.005f};
      break;
    case SkyKind::Dusk:
      k.colors = {{0.16f, 0.14f, 0.38f, 1},
                  {0.98f, 0.50f, 0.30f, 1},
                  {0.25f, 0.20f, 0.22f, 1},
                  {1.0f, 0.55f, 0.3f, 1},
                  0.0018f,
                  0.15f};
      k.light = {{0.8f, -0.3f, -0.3f}, {1.0f, 0.62f, 0.42f, 1}, 1, {0.32f, 0.28f, 0.40f, 1}};
      k.fog = {FogMode::Linear, {0.75f, 0.45f, 0.38f, 1}, 70, 420, 0.005f};
      break;
    case SkyKind::Night:
      k.colors = {{0.01f, 0.02f, 0.07f, 1},
                  {0.07f, 0.10f, 0.20f, 1},
                  {0.03f, 0.03f, 0.05f, 1},
                  {0.8f, 0.85f, 1.0f, 1},
                  0.0008f,
                  1};
      k.light = {{0.3f, -1.0f, 0.5f}, {0.45f, 0.52f, 0.75f, 1}, 1, {0.16f, 0.18f, 0.28f, 1}};
      k.fog = {FogMode::Linear, {0.05f, 0.07f, 0.14f, 1}, 40, 260, 0.008f};
      break;
    case SkyKind::Overcast:
      // A sun size and star strength of 0 make the sky renderer skip its sprites, leaving the
      // plain gradient.
      k.colors = {{0.55f, 0.58f, 0.62f, 1},
                  {0.76f, 0.78f, 0.80f, 1},
                  {0.45f, 0.46f, 0.47f, 1},
                  {1, 1, 1, 1},
                  0,
                  0};
      k.light = {{-0.2f, -1.0f, 0.1f}, {0.7f, 0.72f, 0.75f, 1}, 1, {0.5f, 0.52f, 0.55f, 1}};
      k.fog = {FogMode::Linear, {0.74f, 0.76f, 0.78f, 1}, 40, 320, 0.008f};
      break;
  }
  return k;
}

SkyColors skyColors(const Sky& sky) {
  return sky.kind == SkyKind::Custom ? sky.custom : skyLook(sky.kind).colors;
}

}  // namespace ks::render
