#pragma once
// In the mission level scene: shows the object group of the chosen mission level only.
#include <vector>

#include "engine/ClassBuilder.h"
#include "engine/Script.h"

namespace ks {

class LevelSeletion : public Script {
 public:
  std::vector<Ref<Entity>> levels;  ///< level groups; entry i is mission level i + 1

  void onStart() override { selectLevel(); }
  /// Hides every group, then shows the one of levelNo of MainMenu (none when out of range).
  void selectLevel();

  static void describe(ClassBuilder<LevelSeletion>& c);
};

}  // namespace ks
