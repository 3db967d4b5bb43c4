/*
 * Gives the UI components their scene field names and carries out what buttons do. A binding in
 * scene data is split into type, operation and argument while the field is read, and its target
 * object is checked later, through resolveLater. Button::press, pointerDown and pointerUp hand
 * their binding lists to runBindings, which looks the component and operation up again by name and
 * calls it.
 */
#include "engine/components/Ui.h"

#include <charconv>
#include <string_view>

#include "engine/Runtime.h"
#include "engine/components/World.h"

namespace ks {

void Text::setNumber(long long n) {
  // A long long needs at most 20 characters (19 digits and a sign). to_chars writes no terminator,
  // so the length comes from end.
  char digits[24];
  const char* end = std::to_chars(digits, digits + sizeof digits, n).ptr;
  const std::string_view shown(digits, static_cast<size_t>(end - digits));
  if (text != shown) text.assign(shown);
}

void Canvas::describe(ClassBuilder<Canvas>& c) {
  c.field("referenceSize", &Canvas::referenceSize).field("order", &Canvas::order);
}

void UiRect::describe(ClassBuilder<UiRect>& c) {
  c.field("anchor", &UiRect::anchor)
      .field("pivot", &UiRect::pivot)
      .field("offset", &UiRect::offset)
      .field("size", &UiRect::size)
      .field("stretch", &UiRect::stretch)
      .field("inset", &UiRect::inset);
}

void Text::describe(ClassBuilder<Text>& c) {
  c.field("text", &Text::text)
      .field("layoutText", &Text::layoutText)
      .field("color", &Text::color)
      .field("size", &Text::size)
      .field("align", &Text::align)
      .field("bold", &Text::bold)
      .field("shadow", &Text::shadow);
}

void Image::describe(ClassBuilder<Image>& c) {
  c.field("color", &Image::color)
      .field("fill", &Image::fill)
      .field("fillMethod", &Image::fillMethod)
      .field("texture", &Image::texture)
      .oneOf(textureNames())
      .field("corner", &Image::corner);
}

bool FieldCodec<Binding>::read(Binding& out, const Json& j, LoadContext& ctx,
                               const std::string& field, std::string& err) {
  if (!j.is_object() || !j.contains("target") || !j.contains("call") || !j["target"].is_string() ||
      !j["call"].is_string()) {
    err = "expected {\"target\": path, \"call\": \"Type.Operation\", \"arg\": value}";
    return false;
  }
  std::string call = j["call"].get<std::string>();
  // "ActiveSwitch.Toggle" has its first dot at 12, giving type "ActiveSwitch" and operation
  // "Toggle".
  size_t dot = call.find('.');
  if (dot == std::string::npos) {
    err = "\"call\" must be \"Type.Operation\"";
    return false;
  }
  out.typeName = call.substr(0, dot);
  out.operation = call.substr(dot + 1);
  bool hasArg = j.contains("arg");
  if (hasArg) {
    if (j["arg"].is_string())
      out.arg = j["arg"].get<std::string>();
    else if (j["arg"].is_number_integer())
      out.arg = std::to_string(j["arg"].get<int>());
    else {
      err = "\"arg\" must be a text or an integer";
      return false;
    }
  }
  // out.arg is text either way, so the JSON type is remembered here: 5 suits an Int operation and
  // "5" a Text one, not the other way round.
  bool intArg = hasArg && j["arg"].is_number_integer();
  // The callback writes through a reference to out, so that Binding must stay at the same address
  // until it has run. A true result from read says only that the JSON has the right shape.
  ctx.resolveLater(field, j["target"].get<std::string>(),
                   [&out, hasArg, intArg](Entity& e) -> std::string {
                     for (auto& c : e.components()) {
                       if (c->type().name != out.typeName) continue;
                       const OperationInfo* op = c->type().operation(out.operation);
                       if (!op) return out.typeName + " has no operation '" + out.operation + "'";
                       if (op->arg == ArgKind::None && hasArg)
                         return out.operation + " takes no argument";
                       if (op->arg == ArgKind::Int && !intArg)
                         return out.operation + " takes an integer argument";
                       if (op->arg == ArgKind::Text && (!hasArg || intArg))
                         return out.operation + " takes a text argument";
                       // Set only after the checks above have passed; a binding that failed one
                       // gets no target here, and runBindings skips those without one.
                       out.target = e.ref();
                       return "";
                     }
                     return "object '" + e.path() + "' has no " + out.typeName;
                   });
  return true;
}

namespace {

void runBindings(std::vector<Binding> bindings) {
  // A copy: a binding may release this button's scene.
  for (auto& b : bindings) {
    Entity* t = b.target.get();
    if (!t) continue;
    for (auto& c : t->components())
      if (c->type().name == b.typeName) {
        if (auto* op = c->type().operation(b.operation)) op->call(*c, b.arg);
        // Only the first component of the type is called, as in the load check. Leaving at once
        // also means the list is not walked on after an operation that may have changed it.
        break;
      }
  }
}

}  // namespace

bool Button::press() {
  if (!live() || !pressable) return false;
  runBindings(onPress);
  return true;
}

void Button::pointerDown() {
  if (live() && pressable && !onDown.empty()) runBindings(onDown);
}

// There is no live or pressable test here, so a hold that began still gets its onUp calls when the
// button was disabled meanwhile.
void Button::pointerUp() {
  if (!onUp.empty()) runBindings(onUp);
}

void Button::describe(ClassBuilder<Button>& c) {
  c.field("pressable", &Button::pressable)
      .field("onPress", &Button::onPress)
      .field("onDown", &Button::onDown)
      .field("onUp", &Button::onUp);
}

void Animator::onLive() { startedAt = runtime().clock().realTime; }

void Animator::describe(ClassBuilder<Animator>& c) {
  c.field("animation", &Animator::animation)
      .field("speed", &Animator::speed)
      .field("amount", &Animator::amount)
      .field("slideFrom", &Animator::slideFrom);
}

}  // namespace ks

namespace ks {

void ActiveSwitch::describe(ClassBuilder<ActiveSwitch>& c) {
  // Without a target the switch acts on its own object, hence Need::Optional.
  c.field("target", &ActiveSwitch::target, Need::Optional);
  c.operation("Show", &ActiveSwitch::Show)
      .operation("Hide", &ActiveSwitch::Hide)
      .operation("Toggle", &ActiveSwitch::Toggle);
}

}  // namespace ks
