#pragma once
// Level grid of parking mode 3 (levels 21 to 35). A level button shows the select button; the
// select button, or a control-layout choice 2 s later, goes on to the car selection scene.
#include "game/selection/LevelGrid.h"

namespace ks {

class LevelSelection3 : public LevelGrid {
 public:
  /// Level button of level N (21..35): shows the select button and remembers the level chosen.
  template <int N>
  void Level() {
    chooseLevel(N);
  }
  void Select();
  void Button() { chooseLayout("Button"); }
  void Tilt() { chooseLayout("Tilt"); }
  void Steer() { chooseLayout("Steering"); }
  /// Waits 2 s of game time, then switches to the car selection scene.
  Sequence Scene1();

  static void describe(ClassBuilder<LevelSelection3>& c);

 protected:
  int modeNumber() const override { return 3; }

 private:
  void chooseLevel(int level);
};

}  // namespace ks
