#pragma once
// What the three level grids (modes 1, 2 and 3) share: the wired panels, the start-up, the
// per-frame lock display and the back button. Each grid class adds its own level handlers.
#include <cstdio>
#include <string>
#include <utility>

#include "engine/ClassBuilder.h"
#include "engine/Script.h"
#include "game/selection/LockOverlays.h"
#include "game/state/ParkingModes.h"

namespace ks {

class LevelGrid : public Script {
 public:
  Ref<Entity> levelsPanel;   ///< the panel holding the level buttons
  Ref<Entity> loading;       ///< loading overlay shown while the next scene loads
  Ref<Entity> music;         ///< background music, playing while active
  Ref<Entity> ControlPanel;  ///< control-layout choice (modes 2 and 3)
  Ref<Entity> selectBtn;     ///< the select button (modes 1 and 3)

  void onStart() override;
  void onFrame() override;
  /// Back button: the mode choice scene.
  void Back();

  const LockOverlays& locks() const { return locks_; }

 protected:
  /// The parking mode whose levels this grid shows.
  virtual int modeNumber() const = 0;
  const ParkingMode& parking() const { return *parkingMode(modeNumber()); }
  /// First and last level whose lock overlay this grid handles, e.g. 2 and 10.
  int firstLocked() const { return parking().gridNumber(parking().firstLevel) + 1; }
  int lastLevel() const { return parking().gridNumber(parking().lastLevel); }
  /// Whether the music object plays on this grid.
  virtual bool musicWanted() const;
  /// Stores the control layout, hides the control panel, shows the loading overlay, starts Scene1.
  void chooseLayout(const std::string& stored);

  template <class T>
  static void describeShared(ClassBuilder<T>& c, bool hasControlPanel, bool hasSelect) {
    using R = Ref<Entity> T::*;
    c.field("levelsPanel", static_cast<R>(&LevelGrid::levelsPanel));
    c.field("loading", static_cast<R>(&LevelGrid::loading));
    c.field("music", static_cast<R>(&LevelGrid::music));
    if (hasControlPanel) c.field("ControlPanel", static_cast<R>(&LevelGrid::ControlPanel));
    if (hasSelect) c.field("selectBtn", static_cast<R>(&LevelGrid::selectBtn));
    c.operation("Back", static_cast<void (T::*)()>(&LevelGrid::Back));
  }

  /// Registers T::Level<First + i> under the names `format` % (First + i), e.g. "Level%02d".
  template <class T, int First, int... I>
  static void describeLevels(ClassBuilder<T>& c, const char* format,
                             std::integer_sequence<int, I...>) {
    auto name = [format](int level) {
      char b[32];
      std::snprintf(b, sizeof b, format, level);
      return std::string(b);
    };
    (c.operation(name(First + I), &T::template Level<First + I>), ...);
  }

 private:
  LockOverlays locks_;
};

}  // namespace ks
