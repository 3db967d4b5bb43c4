/*
 * Walks each outermost live canvas depth first and writes images, texts and hit rects in drawing
 * order, so later entries lie on top. build() sets the clock time and canvas scale that visit()
 * reads from members. Layout rects stay in canvas units on the way down, while animation travels
 * separately as Effects in window pixels; the two meet only when an object's shown rect is
 * computed.
 */
#include "render/UiLayout.h"

#include <algorithm>
#include <cmath>

#include "engine/Runtime.h"
#include "engine/components/Ui.h"
#include "render/MaterialNames.h"

namespace ks::render {
namespace {

constexpr float kTwoPi = 6.2831853f;

Rect place(const UiRect& r, const Rect& parent) {
  if (r.stretch)
    return {parent.x + r.inset, parent.y + r.inset, std::max(0.0f, parent.w - 2 * r.inset),
            std::max(0.0f, parent.h - 2 * r.inset)};
  // The pivot point of the rect lands on the anchor point plus the offset. In a 1920 x 1080
  // parent, anchor (1, 0), pivot (1, 0), offset (-20, 20) and size (200, 50) give x = 1700, y =
  // 20.
  float ax = parent.x + r.anchor.x * parent.w, ay = parent.y + r.anchor.y * parent.h;
  return {ax + r.offset.x - r.pivot.x * r.size.x, ay + r.offset.y - r.pivot.y * r.size.y, r.size.x,
          r.size.y};
}

// Clockwise turn on screen of an object's roll about its Z axis.
float screenTurn(const Entity& e) {
  Vec3 x = e.rotation().rotate({1, 0, 0});
  // With the X axis pointing along the view there is no direction left on screen, and atan2 would
  // return noise. The minus below turns a y-up angle into a clockwise one.
  if (std::fabs(x.x) < 1e-6f && std::fabs(x.y) < 1e-6f) return 0;
  return -std::atan2(x.y, x.x) * kRadToDeg;
}

HAlign alignOf(const std::string& a) {
  if (a == "left") return HAlign::Left;
  if (a == "right") return HAlign::Right;
  return HAlign::Centre;
}

}  // namespace

float canvasScale(Vec2 ref, int w, int h) {
  // Falling back to 1 also keeps build() from dividing by zero when it converts the window to
  // canvas units.
  if (ref.x <= 0 || ref.y <= 0 || w <= 0 || h <= 0) return 1;
  return std::min(static_cast<float>(w) / ref.x, static_cast<float>(h) / ref.y);
}

void UiLayout::warnOnce(Runtime& rt, const std::string& what) {
  // warned_ outlives the frame, so a message repeated by every build() is logged once per
  // UiLayout.
  if (warned_.insert(what).second) rt.log().error(what);
}

void UiLayout::build(Runtime& rt, int w, int h, UiFrame& out) {
  out.clear();
  rt_ = &rt;
  now_ = rt.clock().realTime;
  struct Root {
    Entity* entity;
    Canvas* canvas;
  };
  std::vector<Root> roots;
  rt.forEachEntity([&](Entity& e) {
    if (Canvas* c = e.get<Canvas>(); c && c->live()) {
      // A canvas inside another canvas is laid out as part of the outer one.
      for (Entity* p = e.parent(); p; p = p->parent())
        if (Canvas* outer = p->get<Canvas>(); outer && outer->live()) return;
      roots.push_back({&e, c});
    }
  });
  // Stability matters: canvases with equal order keep the order they were found in, instead of an
  // unspecified one.
  std::stable_sort(roots.begin(), roots.end(),
                   [](const Root& a, const Root& b) { return a.canvas->order < b.canvas->order; });
  for (const Root& r : roots) {
    s_ = canvasScale(r.canvas->referenceSize, w, h);
    Rect window{0, 0, static_cast<float>(w) / s_, static_cast<float>(h) / s_};
    visit(*r.entity, window, Effects{}, nullptr, out);
  }
}

void UiLayout::visit(Entity& e, const Rect& parent, Effects fx, Button* owner, UiFrame& out) {
  if (!e.activeInScene()) return;
  Rect rect = parent;
  if (UiRect* r = e.get<UiRect>(); r && r->enabled()) rect = place(*r, parent);
  // In window pixels before the animators' effects.
  Rect px{rect.x * s_, rect.y * s_, rect.w * s_, rect.h * s_};

  if (Animator* a = e.get<Animator>();
      a && a->live() && (!reducedMotion_ || a->animation == "fade")) {
    // The subtraction is done in double, so precision is not lost to a large clock value before
    // narrowing.
    float t = static_cast<float>(now_ - a->startedAt);
    float phase = std::sin(kTwoPi * a->speed * t);
    Vec2 centre{px.x + px.w * 0.5f, px.y + px.h * 0.5f};
    Effects local;
    if (a->animation == "pulse") {
      local.scale = 1 + a->amount * phase;
      // This shift keeps the centre fixed while scaling: centre 100 at scale 1.1 needs -10, since
      // 100 * 1.1 - 10 = 100.
      local.shift = {centre.x * (1 - local.scale), centre.y * (1 - local.scale)};
    } else if (a->animation == "slide") {
      // Eases from slideFrom to its place over 1 / speed seconds.
      float k = a->speed > 0 ? std::clamp(t * a->speed, 0.0f, 1.0f) : 1.0f;
      // The remaining distance shrinks as a square, fast at first: halfway through, a quarter of
      // slideFrom is left.
      float left = (1 - k) * (1 - k);
      local.shift = {a->slideFrom.x * s_ * left, a->slideFrom.y * s_ * left};
    } else if (a->animation == "bob") {
      local.shift = {0, a->amount * px.h * phase};
    } else if (a->animation == "fade") {
      local.alpha = a->speed > 0 ? std::clamp(t * a->speed, 0.0f, 1.0f) : 1.0f;
    } else if (a->animation == "spin") {
      local.spin = 360.0f * a->speed * t;
    } else {
      warnOnce(*rt_, "ui: unknown animation '" + a->animation + "' on " + e.path());
    }
    // fx after local: p -> (p * kl + tl) * kp + tp.
    Effects both;
    both.scale = local.scale * fx.scale;
    both.shift = {local.shift.x * fx.scale + fx.shift.x, local.shift.y * fx.scale + fx.shift.y};
    both.alpha = local.alpha * fx.alpha;
    both.spin = local.spin + fx.spin;
    fx = both;
  }
  Vec2 tl = fx.apply({px.x, px.y});
  Rect shown{tl.x, tl.y, px.w * fx.scale, px.h * fx.scale};
  out.rects[&e] = shown;

  Button* button = e.get<Button>();
  if (button && !button->live()) button = nullptr;
  // Descendants inherit the nearest live button, so a hit on a label's image inside it presses
  // that button.
  if (button) owner = button;

  if (Image* im = e.get<Image>(); im && im->enabled()) {
    UiQuad q;
    q.rect = shown;
    q.color = im->color;
    q.color.a *= fx.alpha;
    if (button && button->held) {
      q.color.r *= kHeldShade;
      q.color.g *= kHeldShade;
      q.color.b *= kHeldShade;
    }
    if (!textureKindFromName(im->texture, q.texture))
      warnOnce(*rt_, "ui: unknown texture '" + im->texture + "' on " + e.path());
    q.fill = im->fill;
    if (im->fillMethod == "horizontal")
      q.fillMethod = FillMethod::Horizontal;
    else if (im->fillMethod == "vertical")
      q.fillMethod = FillMethod::Vertical;
    else if (im->fillMethod == "radial")
      q.fillMethod = FillMethod::Radial360;
    else
      q.fill = 1;  // "none": the whole image
    q.cornerRadius = im->corner * s_ * fx.scale;
    q.rotation = screenTurn(e) + fx.spin;
    out.items.push_back(q);
    // A visible image without an owner gets an empty Ref and blocks what lies below; a fully
    // transparent one blocks nothing. A button's own image is skipped because the button adds its
    // hit itself.
    if (q.color.a > 0 && !button) out.hits.push_back({shown, owner ? refTo(owner) : Ref<Button>()});
  }
  if (button) out.hits.push_back({shown, refTo(button)});
  if (Text* t = e.get<Text>(); t && t->enabled() && !t->text.empty()) {
    UiText u;
    u.text = t->text;
    u.layoutText = t->layoutText;
    u.rect = shown;
    u.size = t->size * s_ * fx.scale * textScale_;
    // Only enlarged text may shrink, and no further than its authored size: size 20 at s_ = 1.5
    // and text scale 1.5 asks for 45 and may drop to 30.
    if (textScale_ > 1) u.fitDownTo = t->size * s_ * fx.scale;
    u.color = t->color;
    u.color.a *= fx.alpha;
    u.bold = t->bold;
    u.shadow = t->shadow;
    u.shadow.a *= fx.alpha;
    u.shadowOffset = {2 * s_ * fx.scale, 2 * s_ * fx.scale};
    u.align = alignOf(t->align);
    u.valign = VAlign::Centre;
    out.items.push_back(std::move(u));
  }
  // Children get the rect before animation, with fx alongside. Passing the shown rect instead
  // would apply the canvas scale and the effects twice. Visiting them last puts them above their
  // parent.
  for (size_t i = 0; i < e.childCount(); ++i) visit(e.child(i), rect, fx, owner, out);
}

}  // namespace ks::render
