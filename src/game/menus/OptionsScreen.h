#pragma once
// The options screen: tabs of options (controls, graphics, ads, sound, accessibility) over
// whatever scene opened it, worked with the mouse, the keyboard or a controller alone. Every
// scene that offers it holds one instance of the "ui/options" prefab (optionsScreenPrefab).
#include <string>
#include <vector>

#include "engine/ClassBuilder.h"
#include "engine/Runtime.h"
#include "engine/Script.h"

namespace ks {

class Options;
class Text;
class Image;

/// What a row of the screen does.
enum class OptionRowKind {
  Switch,   ///< ON / OFF
  Number,   ///< a value stepped with left / right inside the option's range
  Choice,   ///< one word of a list, stepped with left / right
  Binding,  ///< an action: two keys and a controller control, each rebound with Enter
  Reset,    ///< puts every binding back to its default
  Ads,      ///< the house ads on / off (the store's "NoAds", from the next scene)
};

struct OptionRow {
  const char* tab;
  const char* label;
  const char* option;  ///< the option (for Binding: the action's name prefix)
  OptionRowKind kind;
  double step = 0;          ///< Number
  const char* format = "";  ///< Number: "%" shows a percentage, "x" a factor, "fps" a cap
};

/// The screen's tabs and rows, in order.
const std::vector<const char*>& optionTabs();
const std::vector<OptionRow>& optionRows();

/// The prefab the screen is built of: a canvas over everything, the tabs, a column of row
/// slots and the notice, back and hint lines.
Json optionsScreenPrefab();
/// Lets scenes include it as {"prefab": "ui/options"}.
void installOptionsScreenPrefab(Runtime& rt);

class OptionsScreen : public Script {
 public:
  static constexpr int kSlots = 10;  ///< row slots; the rows of a tab scroll through them

  /// Shows the screen on its first tab with the focus on the tab bar.
  void Open();
  void Close();
  /// A pointer press on one of its buttons: "tab:N", "slot:N:value|less|more|cell0..2",
  /// "back".
  void Press(const std::string& what);
  bool isOpen() const { return open_; }

  /// The focus: -1 the tab bar, 0.. a row of the current tab, rows() the back button.
  int focusRow() const { return focus_; }
  int focusColumn() const { return column_; }
  int tab() const { return tab_; }
  bool listening() const { return listening_; }

  void onCreate() override;
  void onFrame() override;
  ~OptionsScreen() override;

  static void describe(ClassBuilder<OptionsScreen>& c);

 private:
  /// Reads this frame's keys and controller before any other script and hides them from the
  /// others while the screen is up (and until the back key that closed it is let go).
  struct InputGate : RuntimeSystem {
    OptionsScreen* screen = nullptr;
    void frameBegins(Runtime& rt) override { screen->readInput(rt); }
  };
  void readInput(Runtime& rt);
  void navigate(int dRow, int dCol);
  void activate();
  void step(int dir);
  void listenFor(const std::string& control);
  std::vector<const OptionRow*> rows() const;
  int rowCount() const { return static_cast<int>(rows().size()); }
  void scrollToFocus();
  void refresh();
  Options& options();

  InputGate gate_;
  bool gateAdded_ = false;
  bool open_ = false;
  int tab_ = 0;
  int focus_ = -1;
  int column_ = 0;
  int first_ = 0;  ///< the row in the first slot
  bool listening_ = false;
  bool backWasHeld_ = true;
  bool swallowBack_ = false;  ///< the back key that closed the screen is still held
};

}  // namespace ks
