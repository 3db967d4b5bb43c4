#pragma once
// User-interface data: canvas, rectangles, texts, images and buttons. The window layer lays
// them out and draws them; the scenario runner and tests press buttons through Button::press.
#include <string>
#include <vector>

#include "engine/ClassBuilder.h"
#include "engine/Math.h"

namespace ks {

/// Root of a UI tree, laid out in a reference resolution scaled to the window.
class Canvas : public Component {
 public:
  Vec2 referenceSize{1280, 720};
  int order = 0;  ///< canvases with a higher order draw on top
  static void describe(ClassBuilder<Canvas>& c);
};

/// Where a UI object sits inside its parent's rectangle, in reference pixels.
class UiRect : public Component {
 public:
  Vec2 anchor{0.5f, 0.5f};  ///< point of the parent rectangle (0,0 top left .. 1,1 bottom right)
  Vec2 pivot{0.5f, 0.5f};   ///< point of this rectangle placed on the anchor
  Vec2 offset{0, 0};        ///< pixels from the anchor
  Vec2 size{100, 40};
  bool stretch = false;  ///< fill the parent rectangle (minus `inset` on every side)
  float inset = 0;
  static void describe(ClassBuilder<UiRect>& c);
};

class Text : public Component {
 public:
  std::string text;
  /// Set while `text` is being typed out towards this: the text is laid out as this whole and
  /// only `text`, its start, is drawn, so nothing moves as characters appear.
  std::string layoutText;
  Color color{1, 1, 1, 1};
  float size = 28;
  std::string align = "center";  ///< left, center, right
  bool bold = false;
  Color shadow{0, 0, 0, 0};  ///< a copy drawn 2 units down and right behind it; alpha 0 for none
  void set(const std::string& t) { text = t; }
  /// Shows a whole number; the text is written only when it changes (readouts set theirs every
  /// frame, and most frames the number is the same).
  void setNumber(long long n);
  static void describe(ClassBuilder<Text>& c);
};

class Image : public Component {
 public:
  Color color{1, 1, 1, 1};
  float fill = 1;                   ///< fill amount 0..1
  std::string fillMethod = "none";  ///< none, horizontal, vertical, radial
  std::string texture = "none";
  float corner = 0;  ///< rounded corner radius, pixels
  void setFill(float f) { fill = f < 0 ? 0 : (f > 1 ? 1 : f); }
  static void describe(ClassBuilder<Image>& c);
};

/// One call a button makes: an operation of a component on the target object.
struct Binding {
  Ref<Entity> target;
  std::string typeName;
  std::string operation;
  std::string arg;
};

template <>
struct FieldCodec<Binding> {
  static std::string kind() { return "binding"; }
  static bool read(Binding& out, const Json& j, LoadContext& ctx, const std::string& field,
                   std::string& err);
  static std::string show(const Binding& b) { return b.typeName + "." + b.operation; }
  static bool parse(Binding&, const std::string&) { return false; }
};

class Button : public Component {
 public:
  bool pressable = true;
  std::vector<Binding> onPress;
  std::vector<Binding> onDown;  ///< run when the pointer goes down on the button (a hold starts)
  std::vector<Binding> onUp;    ///< run when that pointer lets go, wherever it is
  /// Held down by the pointer (or by code, for on-screen drive controls).
  bool held = false;
  /// A player's press: runs the bindings when the button is live and pressable.
  bool press();
  /// The pointer went down on the button: runs `onDown` when live and pressable.
  void pointerDown();
  /// The pointer that went down on it let go: runs `onUp`.
  void pointerUp();
  static void describe(ClassBuilder<Button>& c);
};

/// Simple built-in animations that run while the component is enabled.
class Animator : public Component {
 public:
  std::string animation = "pulse";  ///< pulse, slide, fade, spin, bob
  float speed = 1;
  float amount = 0.1f;
  Vec2 slideFrom{0, 0};  ///< slide: offset it starts from, pixels
  double startedAt = 0;  ///< real time it was last enabled
  void onLive() override;
  static void describe(ClassBuilder<Animator>& c);
};

}  // namespace ks

namespace ks {

/// Shows, hides or toggles an object (itself when no target is set): what a button wired in the
/// scene to a panel does.
class ActiveSwitch : public Component {
 public:
  Ref<Entity> target;
  void Show() { object().setActive(true); }
  void Hide() { object().setActive(false); }
  void Toggle() { object().setActive(!object().activeSelf()); }
  static void describe(ClassBuilder<ActiveSwitch>& c);

 private:
  Entity& object() { return target ? *target : entity(); }
};

}  // namespace ks
