#pragma once
// Level grid of parking mode 1 (levels 1 to 10). A level button shows the select button; the
// select button goes on to the car selection scene.
#include "game/selection/LevelGrid.h"

namespace ks {

class LevelSelection1 : public LevelGrid {
 public:
  /// Level button of level N (1..10): shows the select button and remembers the level chosen.
  template <int N>
  void Level() {
    chooseLevel(N);
  }
  void Select();

  static void describe(ClassBuilder<LevelSelection1>& c);

 protected:
  int modeNumber() const override { return 1; }

 private:
  void chooseLevel(int level);
};

}  // namespace ks
