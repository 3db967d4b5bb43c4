#pragma once
// Small helpers for building UI objects in code from the registered built-in types.
#include <memory>
#include <string>

#include "engine/AddPart.h"
#include "engine/Entity.h"
#include "engine/Math.h"
#include "engine/Runtime.h"
#include "engine/components/Ui.h"

namespace ks::adsdk {

/// A new object not yet in any tree.
std::unique_ptr<Entity> makeNode(Runtime& rt, const std::string& name);

/// Puts `child` under `parent` and brings its activation in line with the parent's.
Entity& attachNode(Entity& parent, std::unique_ptr<Entity> child);

/// A rectangle pinned at `anchor` (the same point of itself), `offset` pixels away.
UiRect* pin(Entity& e, Vec2 anchor, Vec2 offset, Vec2 size);
/// A rectangle filling its parent, less `inset` on every side.
UiRect* fill(Entity& e, float inset = 0);
Image* paint(Entity& e, const Color& c, float corner = 0);
Text* label(Entity& e, const std::string& text, float size, const Color& c, bool bold = false,
            const std::string& align = "center");
/// A button that calls `operation` (with `arg`) of the `typeName` component on `target`.
Button* pressTo(Entity& e, Entity& target, const std::string& typeName,
                const std::string& operation, const std::string& arg = "");

/// 0xRRGGBB as a colour, optionally lightened (>0) or darkened (<0) by `shade` in -1..1.
Color colourOf(unsigned rgb, float shade = 0, float alpha = 1);

}  // namespace ks::adsdk
