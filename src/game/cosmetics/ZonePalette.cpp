/*
 * Repaints a scene's zone meshes and green HUD images, and can undo it. Painting finds a mesh's
 * role from names, tags and its place in the object tree, stores the original look by component,
 * then overwrites it; undoing walks that store and empties it. The store also marks what is
 * already painted, so painting again touches only components not yet in it.
 */
#include "game/cosmetics/ZonePalette.h"

#include "engine/Runtime.h"
#include "engine/components/Ui.h"
#include "engine/components/World.h"
#include "vehicle/ParkingBay.h"

namespace ks {

namespace {

// Green must lead red by more than 0.3 and blue by more than 0.15: (0.2, 0.8, 0.3) passes, (0.6,
// 0.8, 0.2) fails on red. The replacement blue fails as well, 0.45 against 0.85.
bool isGreen(const Color& c) { return c.g > c.r + 0.3f && c.g > c.b + 0.15f; }

/// The role of a mesh on `e`, from what the level's pieces are: a bay's (or a finish's)
/// target, anything under a checkpoint, a fire's glow.
ZoneRole meshRole(const Entity& e) {
  const Entity* parent = e.parent();
  const std::string& name = e.name();
  if (parent && (parent->get<ParkingBay>() || parent->findChild("Banner")) &&
      (name == "Target" || name == "Glow" || name == "LinesInside"))
    return ZoneRole::Target;
  // The walk starts at the mesh itself, so its own tag counts as well as an ancestor's. It comes
  // before the fire test, so a glow under a checkpoint is painted as a checkpoint.
  for (const Entity* p = &e; p; p = p->parent())
    if (p->tag().starts_with("Check")) return ZoneRole::Checkpoint;
  if (parent && parent->findChild("Flames") && name == "Glow") return ZoneRole::Failure;
  return ZoneRole::None;
}

}  // namespace

Color ZonePalette::colourOf(ZoneRole role, float alpha) {
  switch (role) {
    case ZoneRole::Target:
      return {0.0f, 0.45f, 0.7f, alpha};  // blue
    case ZoneRole::Checkpoint:
      return {0.94f, 0.89f, 0.26f, alpha};  // yellow
    case ZoneRole::Failure:
      return {0.84f, 0.37f, 0.0f, alpha};  // vermilion
    case ZoneRole::HudGreen:
      return {0.0f, 0.45f, 0.7f, alpha};
    default:
      return {1, 1, 1, alpha};
  }
}

const char* ZonePalette::patternOf(ZoneRole role) {
  switch (role) {
    case ZoneRole::Failure:
      return "stripes";
    default:
      return "";
  }
}

void ZonePalette::apply(Runtime& rt, bool on) {
  if (!on) {
    for (auto& [ptr, o] : originals_) {
      Component* c = o.component.get();
      // A component may be gone by the time the palette is switched off; its entry is then
      // skipped.
      if (!c) continue;
      if (auto* m = dynamic_cast<MeshRenderer*>(c)) {
        m->color = o.color;
        m->texture = o.texture;
      } else if (auto* im = dynamic_cast<Image*>(c)) {
        im->color = o.color;
      }
    }
    originals_.clear();
    return;
  }
  auto keep = [this](Component& c, const Color& color, const std::string& texture) {
    originals_.try_emplace(&c, Original{refTo(&c), color, texture});
  };
  rt.forEachEntity([&](Entity& e) {
    if (auto* m = e.get<MeshRenderer>()) {
      ZoneRole role = meshRole(e);
      if (role != ZoneRole::None && !originals_.contains(m)) {
        keep(*m, m->color, m->texture);
        m->color = colourOf(role, m->color.a);
        if (*patternOf(role)) m->texture = patternOf(role);
      }
    }
    if (auto* im = e.get<Image>(); im && isGreen(im->color) && !originals_.contains(im)) {
      keep(*im, im->color, "");
      im->color = colourOf(ZoneRole::HudGreen, im->color.a);
    }
  });
}

}  // namespace ks
