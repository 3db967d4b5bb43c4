/*
 * Builds UI objects in code from the engine's own parts. A node is made detached, can be given its
 * parts, and is then handed to a parent, which takes ownership. The part helpers return nullptr
 * when the part could not be added, so a caller has to check before setting more fields.
 */
#include "ads/sdk/UiNodes.h"

#include <algorithm>

namespace ks::adsdk {

std::unique_ptr<Entity> makeNode(Runtime& rt, const std::string& name) {
  return std::make_unique<Entity>(rt, name);
}

Entity& attachNode(Entity& parent, std::unique_ptr<Entity> child) {
  // The pointer is moved into the parent here, so only the returned reference reaches the child
  // afterwards.
  Entity& c = parent.addChild(std::move(child));
  c.initActiveFlags(parent.activeInScene());
  return c;
}

UiRect* pin(Entity& e, Vec2 anchor, Vec2 offset, Vec2 size) {
  UiRect* r = addPart<UiRect>(e, "UiRect");
  if (!r) return nullptr;
  r->anchor = anchor;
  // With the pivot equal to the anchor, an anchor of (1, 1) places the rectangle's own (1, 1)
  // point there before the offset is applied.
  r->pivot = anchor;
  r->offset = offset;
  r->size = size;
  return r;
}

UiRect* fill(Entity& e, float inset) {
  UiRect* r = addPart<UiRect>(e, "UiRect");
  if (!r) return nullptr;
  r->stretch = true;
  r->inset = inset;
  return r;
}

Image* paint(Entity& e, const Color& c, float corner) {
  Image* im = addPart<Image>(e, "Image");
  if (!im) return nullptr;
  im->color = c;
  im->corner = corner;
  return im;
}

Text* label(Entity& e, const std::string& text, float size, const Color& c, bool bold,
            const std::string& align) {
  Text* t = addPart<Text>(e, "Text");
  if (!t) return nullptr;
  t->text = text;
  t->size = size;
  t->color = c;
  t->bold = bold;
  t->align = align;
  return t;
}

Button* pressTo(Entity& e, Entity& target, const std::string& typeName,
                const std::string& operation, const std::string& arg) {
  Button* b = addPart<Button>(e, "Button");
  if (!b) return nullptr;
  Binding bind;
  bind.target = target.ref();
  bind.typeName = typeName;
  bind.operation = operation;
  bind.arg = arg;
  b->onPress.push_back(std::move(bind));
  return b;
}

Color colourOf(unsigned rgb, float shade, float alpha) {
  auto channel = [&](int shift) {
    float v = float((rgb >> shift) & 0xffu) / 255.0f;
    // At shade 0.5 a channel of 0.5 becomes 0.75, half the way to 1; at -0.5 it becomes 0.25.
    v = shade >= 0 ? v + (1 - v) * shade : v * (1 + shade);
    return std::clamp(v, 0.0f, 1.0f);
  };
  return {channel(16), channel(8), channel(0), alpha};
}

}  // namespace ks::adsdk
