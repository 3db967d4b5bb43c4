#pragma once
// Level grid of parking mode 2 (levels 11 to 20). A level button goes straight on to the mode-2
// level scene, 2 s later, handing over the level in LevelNo.
#include "game/selection/LevelGrid.h"

namespace ks {

class LevelSelection2 : public LevelGrid {
 public:
  static inline int LevelNo = 0;  ///< mode-2 level chosen, 11..20

  /// Level button of level N (11..20).
  template <int N>
  void Level() {
    chooseLevel(N);
  }
  void Button() { chooseLayout("Button"); }
  void Tilt() { chooseLayout("Tilt"); }
  void Steer() { chooseLayout("Steering"); }
  /// Waits 2 s of game time, then switches to the mode-2 level scene.
  Sequence Scene1();

  static void describe(ClassBuilder<LevelSelection2>& c);

 protected:
  int modeNumber() const override { return 2; }
  bool musicWanted() const override;

 private:
  void chooseLevel(int level);
};

}  // namespace ks
