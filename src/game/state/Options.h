#pragma once
// The player's options: typed values kept in the saved-progress store under their own keys
// (keys::kOptions), the driving actions' bindings, and what a change does at once.
#include <array>
#include <string>
#include <string_view>
#include <vector>

#include "game/state/StoreKeys.h"
#include "vehicle/DriveBindings.h"

namespace ks {

class Runtime;

/// The driving actions a player can bind to keys and to a controller control.
enum class DriveAction {
  Throttle,
  Brake,
  SteerLeft,
  SteerRight,
  Handbrake,
  Camera,
  Pause,
  Retry,
  CameraSet,  ///< cycles the camera set (cockpit, orbit, ...)
  Orbit,      ///< held: the camera orbits
  Count
};

struct DriveActionInfo {
  DriveAction action;
  const char* name;   ///< the options' prefix: "throttle" -> throttleKey, throttleKey2, throttlePad
  const char* label;  ///< as the options screen shows it
};

/// Every action, in the options screen's order.
const std::array<DriveActionInfo, static_cast<size_t>(DriveAction::Count)>& driveActions();

class Options {
 public:
  /// Reads every option from the runtime's store: a value that is damaged or out of range
  /// reads its default, with one log line naming the key, what it held and what is used.
  explicit Options(Runtime& rt);
  Options(const Options&) = delete;
  Options& operator=(const Options&) = delete;

  /// Reads every option from the store again, as at start (a changed store file, a test).
  void reload();

  /// The runtime's options, read from its store on first use.
  static Options& of(Runtime& rt);

  /// The row of an option, or nullptr for a name that is none.
  static const OptionKey* find(std::string_view option);
  /// Text as the option's stored form ("on" -> "1", "1.50" -> "1.5"), or "" (with `why`) when
  /// it is no value of the option.
  static std::string canonical(const OptionKey& k, const std::string& text, std::string& why);

  bool on(std::string_view option) const;        ///< a switch
  double number(std::string_view option) const;  ///< a number option (a switch reads 0 / 1)
  const std::string& word(std::string_view option) const;  ///< any option as stored text

  // What other parts of the game read most, some every frame: each finds its row once, not
  // by comparing names on every read.
  bool parkingSensors() const {
    static const size_t r = rowOf("parkingSensors");
    return numberAt(r) != 0;
  }
  bool guideLines() const {
    static const size_t r = rowOf("guideLines");
    return numberAt(r) != 0;
  }
  bool ghostCar() const {
    static const size_t r = rowOf("ghostCar");
    return numberAt(r) != 0;
  }
  bool shadows() const {
    static const size_t r = rowOf("shadows");
    return numberAt(r) != 0;
  }
  float renderScale() const {
    static const size_t r = rowOf("renderScale");
    return static_cast<float>(numberAt(r));
  }
  bool colourBlind() const {
    static const size_t r = rowOf("colourBlind");
    return numberAt(r) != 0;
  }
  bool reducedMotion() const {
    static const size_t r = rowOf("reducedMotion");
    return numberAt(r) != 0;
  }
  float textSize() const {
    static const size_t r = rowOf("textSize");
    return static_cast<float>(numberAt(r));
  }

  /// Sets an option from text ("on" / "off" / "1" / "0" for a switch, a number, a word of a
  /// choice, a control name for a binding, which goes through bind()). Returns "" once stored,
  /// else why the value was refused (the option is then unchanged).
  std::string set(std::string_view option, const std::string& value);
  /// Sets a switch or a number (held to its range).
  void setNumber(std::string_view option, double value);

  struct BindOutcome {
    bool done = false;   ///< the binding now holds the control
    std::string notice;  ///< what the player is told: a swap, a refusal; "" when nothing to say
  };
  /// Binds a key or controller control ("none" clears) to a binding option. A control already
  /// bound to another action of the same device swaps over: that action gets this binding's
  /// old control. Escape stays with pause (it is every screen's way back).
  BindOutcome bind(std::string_view option, const std::string& control);
  /// Every binding back to its default.
  void resetBindings();
  /// The last notice bind() gave (a swap or a refusal), for the screen to show.
  const std::string& notice() const { return notice_; }
  void setNotice(std::string n) { notice_ = std::move(n); }
  void clearNotice() { notice_.clear(); }

  /// The keys and controller control bound to an action ("none" left out).
  std::vector<std::string> controlsOf(DriveAction a) const;
  /// Whether a control bound to the action went down / is held in this frame's input.
  bool pressed(DriveAction a) const;
  bool held(DriveAction a) const;

  /// The drive's part of the options, as the vehicle layer takes it.
  DriveBindings driveBindings() const;
  /// Hands the drive bindings to the vehicle layer (done on every change as well).
  void applyToDrive() const;

  /// Counts changes: whoever applies options elsewhere (the window, the sound) compares it.
  unsigned revision() const { return revision_; }

 private:
  static size_t rowOf(std::string_view option);
  double numberAt(size_t row) const { return row < numbers_.size() ? numbers_[row] : 0; }
  size_t indexOf(std::string_view option) const { return rowOf(option); }
  void load();
  static std::string fallbackText(const OptionKey& k);
  void store(size_t i, std::string value);

  Runtime& rt_;
  std::vector<std::string> values_;  ///< canonical text, one per row of keys::kOptions
  std::vector<double> numbers_;      ///< the same as numbers (switches 0 / 1)
  std::string notice_;
  unsigned revision_ = 0;
};

}  // namespace ks
