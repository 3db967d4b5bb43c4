/*
 * Holds the player's options as text, with a parallel list of their numeric values; both are
 * indexed by the row in keys::kOptions. Text from the preferences, or given to set and bind, is
 * checked by canonical first. Changes then go through store, which updates both lists, the
 * preferences and the revision, and passes driving changes to the vehicle layer. Bindings take a
 * detour through bind, which settles conflicts between actions. Options::of makes the instance on
 * first use and keeps it as a service of the runtime.
 */
#include "game/state/Options.h"

#include <algorithm>
#include <charconv>
#include <cmath>
#include <cstdio>
#include <memory>

#include "engine/ControlNames.h"
#include "engine/Runtime.h"
#include "vehicle/VehicleLayer.h"

namespace ks {

namespace {

// Six significant digits without trailing zeros, so 0.50 and 0.5 both give "0.5" and compare as
// equal text in set and setNumber.
std::string formatNumber(double v) {
  char buf[32];
  std::snprintf(buf, sizeof buf, "%.6g", v);
  return buf;
}

// The whole text must be a finite number: "0.5x", "inf" and empty text fail. On failure out may
// already have changed, so callers put their own value in its place.
bool parseNumber(const std::string& text, double& out) {
  const char* end = text.data() + text.size();
  auto [p, ec] = std::from_chars(text.data(), end, out);
  return ec == std::errc() && p == end && std::isfinite(out);
}

// Compares whole words between the bars: in "low|high", "high" matches but "hi" does not.
bool inChoices(const char* choices, std::string_view word) {
  std::string_view all(choices);
  while (!all.empty()) {
    size_t bar = all.find('|');
    if (all.substr(0, bar) == word) return true;
    if (bar == std::string_view::npos) break;
    all.remove_prefix(bar + 1);
  }
  return false;
}

bool isBinding(const OptionKey& k) {
  return k.type == OptionType::Key || k.type == OptionType::Pad;
}

/// The action a binding option belongs to ("throttleKey2" -> throttle).
const DriveActionInfo* actionOf(std::string_view option) {
  for (const DriveActionInfo& a : driveActions()) {
    std::string_view n(a.name);
    // The rest after the name must be exactly a slot suffix, because one name can begin another:
    // for "cameraSetKey", camera leaves "SetKey" and is passed over, then cameraSet leaves "Key"
    // and matches.
    if (option.starts_with(n) &&
        (option.substr(n.size()) == "Key" || option.substr(n.size()) == "Key2" ||
         option.substr(n.size()) == "Pad"))
      return &a;
  }
  return nullptr;
}

const std::string kNone = "none";

}  // namespace

const std::array<DriveActionInfo, static_cast<size_t>(DriveAction::Count)>& driveActions() {
  // Rows must stay in the order of the enum, since controlsOf uses the enum value as an index. The
  // second column is also the stem of the option names, as in "throttleKey" and "throttlePad".
  static const std::array<DriveActionInfo, static_cast<size_t>(DriveAction::Count)> table{{
      {DriveAction::Throttle, "throttle", "THROTTLE"},
      {DriveAction::Brake, "brake", "BRAKE / REVERSE"},
      {DriveAction::SteerLeft, "steerLeft", "STEER LEFT"},
      {DriveAction::SteerRight, "steerRight", "STEER RIGHT"},
      {DriveAction::Handbrake, "handbrake", "HANDBRAKE"},
      {DriveAction::Camera, "camera", "CAMERA"},
      {DriveAction::Pause, "pause", "PAUSE"},
      {DriveAction::Retry, "retry", "RETRY"},
      {DriveAction::CameraSet, "cameraSet", "CAMERA SET"},
      {DriveAction::Orbit, "orbit", "ORBIT (HOLD)"},
  }};
  return table;
}

const OptionKey* Options::find(std::string_view option) {
  for (const OptionKey& k : keys::kOptions)
    if (option == k.option) return &k;
  return nullptr;
}

std::string Options::fallbackText(const OptionKey& k) {
  switch (k.type) {
    case OptionType::Switch:
      return k.fallback != 0 ? "1" : "0";
    case OptionType::Number:
      return formatNumber(k.fallback);
    default:
      return k.fallbackText;
  }
}

// Gives the one spelling that is stored for an accepted text, so "on" and "true" both become "1".
// An empty result means refusal, with the reason in why.
std::string Options::canonical(const OptionKey& k, const std::string& text, std::string& why) {
  switch (k.type) {
    case OptionType::Switch:
      if (text == "1" || text == "on" || text == "true") return "1";
      if (text == "0" || text == "off" || text == "false") return "0";
      why = "not on or off";
      return "";
    case OptionType::Number: {
      double v = 0;
      if (parseNumber(text, v) && v >= k.low && v <= k.high) return formatNumber(v);
      why = "not a number from " + formatNumber(k.low) + " to " + formatNumber(k.high);
      return "";
    }
    case OptionType::Choice:
      // Empty text is refused explicitly, because returning it would look like a refusal without a
      // reason.
      if (!text.empty() && inChoices(k.choices, text)) return text;
      why = std::string("not one of ") + k.choices;
      return "";
    case OptionType::Key:
      if (text == kNone || isKeyName(text)) return text;
      why = "not a key name";
      return "";
    case OptionType::Pad:
      if (text == kNone || isPadControlName(text)) return text;
      why = "not a controller control";
      return "";
  }
  return "";
}

Options::Options(Runtime& rt) : rt_(rt) { load(); }

// load fills only the value lists, so the revision and the vehicle layer are brought up to date
// here.
void Options::reload() {
  load();
  ++revision_;
  applyToDrive();
}

void Options::load() {
  Runtime& rt = rt_;
  values_.clear();
  values_.reserve(keys::kOptions.size());
  for (const OptionKey& k : keys::kOptions) {
    std::string stored = rt.prefs().getString(k.name());
    std::string why, value;
    if (!stored.empty()) value = canonical(k, stored, why);
    // An option that was not stored takes its fallback silently; a stored text that canonical
    // refuses is logged too. The preferences themselves are not rewritten.
    if (value.empty()) {
      value = fallbackText(k);
      if (!stored.empty())
        rt.log().error("options: " + k.name() + " holds \"" + stored + "\", " + why + "; using " +
                       value);
    }
    values_.push_back(value);
  }
  // Text that is no number, such as "escape", gets 0, which keeps both lists the same length.
  numbers_.resize(values_.size());
  for (size_t i = 0; i < values_.size(); ++i) {
    double v = 0;
    numbers_[i] = parseNumber(values_[i], v) ? v : 0;
  }
}

Options& Options::of(Runtime& rt) {
  if (Options* o = rt.service<Options>()) return *o;
  // The instance becomes a service before applyToDrive runs, so a call to of from within that step
  // would find it instead of making a second one.
  Options& made = rt.keepService(std::make_unique<Options>(rt));
  made.applyToDrive();
  return made;
}

size_t Options::rowOf(std::string_view option) {
  for (size_t i = 0; i < keys::kOptions.size(); ++i)
    if (option == keys::kOptions[i].option) return i;
  // The table size is one past the last valid row and stands for an unknown option.
  return keys::kOptions.size();
}

bool Options::on(std::string_view option) const { return number(option) != 0; }

double Options::number(std::string_view option) const {
  size_t i = indexOf(option);
  return i < numbers_.size() ? numbers_[i] : 0;
}

const std::string& Options::word(std::string_view option) const {
  // An unknown option also needs something lasting to refer to, as the result is a reference.
  static const std::string empty;
  size_t i = indexOf(option);
  return i < values_.size() ? values_[i] : empty;
}

// Expects a valid row and an already checked value. The text is parsed and saved before it is
// moved into values_, since the move may leave it empty.
void Options::store(size_t i, std::string value) {
  double v = 0;
  numbers_[i] = parseNumber(value, v) ? v : 0;
  rt_.prefs().setString(keys::kOptions[i].name(), value);
  values_[i] = std::move(value);
  ++revision_;
  // A changed Choice raises the revision but is not pushed to the vehicle layer.
  if (isBinding(keys::kOptions[i]) || keys::kOptions[i].type == OptionType::Number ||
      keys::kOptions[i].type == OptionType::Switch)
    applyToDrive();
}

// Returns empty text on success, and otherwise a message for the caller to show.
std::string Options::set(std::string_view option, const std::string& value) {
  size_t i = indexOf(option);
  if (i >= values_.size()) return "no option '" + std::string(option) + "'";
  const OptionKey& k = keys::kOptions[i];
  std::string why;
  std::string v = canonical(k, value, why);
  if (v.empty()) return "'" + value + "' is " + why;
  // A binding must not go straight to store, or the Escape rule and the swap in bind would be
  // skipped.
  if (isBinding(k)) {
    BindOutcome b = bind(option, v);
    return b.done ? "" : b.notice;
  }
  if (v != values_[i]) store(i, v);
  return "";
}

// Unlike set, moves a number that is out of range to the nearest limit instead of refusing it:
// with limits 0 and 1, 1.5 is stored as "1". Unknown options and those that are neither Switch nor
// Number are ignored without a message.
void Options::setNumber(std::string_view option, double value) {
  size_t i = indexOf(option);
  if (i >= values_.size()) return;
  const OptionKey& k = keys::kOptions[i];
  if (k.type == OptionType::Switch)
    value = value != 0 ? 1 : 0;
  else if (k.type != OptionType::Number)
    return;
  value = std::clamp(value, k.low, k.high);
  std::string v = formatNumber(value);
  if (v != values_[i]) store(i, v);
}

// Swaps controls on a conflict: with throttleKey on "w" and brakeKey on "s", binding throttleKey
// to "s" first gives "w" to brakeKey and then stores "s". The outcome carries a notice when
// something was refused or another action's binding changed.
Options::BindOutcome Options::bind(std::string_view option, const std::string& control) {
  BindOutcome out;
  size_t i = indexOf(option);
  const DriveActionInfo* action = actionOf(option);
  if (i >= values_.size() || !isBinding(keys::kOptions[i]) || !action) {
    out.notice = "no binding '" + std::string(option) + "'";
    notice_ = out.notice;
    return out;
  }
  const OptionKey& k = keys::kOptions[i];
  std::string why;
  if (canonical(k, control, why).empty()) {
    out.notice = controlLabel(control) + " CANNOT BE BOUND: " + why;
    notice_ = out.notice;
    rt_.log().info("options: " + out.notice);
    return out;
  }
  const bool isPause = action->action == DriveAction::Pause;
  if (control == "escape" && !isPause) {
    out.notice = "ESCAPE IS KEPT FOR PAUSE AND GOING BACK";
    notice_ = out.notice;
    rt_.log().info("options: " + out.notice);
    return out;
  }
  const std::string old = values_[i];
  out.done = true;
  out.notice.clear();
  // "none" is left out because several bindings may be empty at once, and rebinding the same
  // control has nothing to swap.
  if (control != kNone && control != old) {
    for (size_t j = 0; j < values_.size(); ++j) {
      // Only rows of the same type compete, so a key and a controller control do not displace each
      // other.
      if (j == i || keys::kOptions[j].type != k.type || values_[j] != control) continue;
      const DriveActionInfo* other = actionOf(keys::kOptions[j].option);
      // The other action takes this binding's old control, unless that is Escape and the other
      // action is not pause: then it is left without.
      bool otherIsPause = other && other->action == DriveAction::Pause;
      std::string given = old == "escape" && !otherIsPause ? kNone : old;
      store(j, given);
      out.notice = controlLabel(control) + " WAS ON " + (other ? other->label : "?") + ": " +
                   (other ? other->label : "?") + " NOW ON " + controlLabel(given);
    }
  }
  if (control != old) store(i, control);
  if (!out.notice.empty()) rt_.log().info("options: " + out.notice);
  // Also runs when there was no conflict, which clears the notice of an earlier attempt.
  notice_ = out.notice;
  return out;
}

void Options::resetBindings() {
  for (size_t i = 0; i < values_.size(); ++i) {
    const OptionKey& k = keys::kOptions[i];
    // Writes the fallbacks directly, without the swap and Escape rules of bind; rows already at
    // their fallback cost no write.
    if (isBinding(k) && values_[i] != k.fallbackText) store(i, k.fallbackText);
  }
  notice_ = "CONTROLS RESET TO DEFAULTS";
}

std::vector<std::string> Options::controlsOf(DriveAction a) const {
  std::vector<std::string> out;
  std::string base = driveActions()[static_cast<size_t>(a)].name;
  for (const char* slot : {"Key", "Key2", "Pad"}) {
    const std::string& v = word(base + slot);
    // Skips both an empty slot and a slot without an option of that name, for which word returns
    // empty text.
    if (!v.empty() && v != kNone) out.push_back(v);
  }
  return out;
}

bool Options::pressed(DriveAction a) const {
  if (rt_.input().keysPressed.empty()) return false;  // the usual frame: no lookups
  for (const std::string& c : controlsOf(a))
    if (rt_.input().pressed(c)) return true;
  return false;
}

bool Options::held(DriveAction a) const {
  if (rt_.input().keysHeld.empty()) return false;
  for (const std::string& c : controlsOf(a))
    if (rt_.input().held(c)) return true;
  return false;
}

DriveBindings Options::driveBindings() const {
  DriveBindings b;
  auto keysOf = [this](const char* action) {
    std::vector<std::string> out;
    for (const char* slot : {"Key", "Key2"}) {
      const std::string& v = word(std::string(action) + slot);
      if (!v.empty() && v != kNone) out.push_back(v);
    }
    return out;
  };
  b.throttleKeys = keysOf("throttle");
  b.brakeKeys = keysOf("brake");
  b.leftKeys = keysOf("steerLeft");
  b.rightKeys = keysOf("steerRight");
  b.handbrakeKeys = keysOf("handbrake");
  // Controller words are handed over as they are, including "none", whereas the key lists above
  // leave it out.
  b.throttlePad = word("throttlePad");
  b.brakePad = word("brakePad");
  b.leftPad = word("steerLeftPad");
  b.rightPad = word("steerRightPad");
  b.handbrakePad = word("handbrakePad");
  b.steerSensitivity = static_cast<float>(number("steerSensitivity"));
  b.steerReturn = static_cast<float>(number("steerReturn"));
  b.padDeadZone = static_cast<float>(number("padDeadZone"));
  b.invertStick = on("invertSteering");
  b.showOnScreen = on("onScreenControls");
  return b;
}

void Options::applyToDrive() const {
  // Without a vehicle layer there is nothing to update, and the values simply stay in this object.
  if (VehicleLayer* v = VehicleLayer::of(rt_)) {
    v->setBindings(driveBindings());
    v->setReducedMotion(reducedMotion());
  }
}

}  // namespace ks
