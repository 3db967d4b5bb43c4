#pragma once
// Scene-to-scene buttons of the front end that no other menu script offers: open a scene by
// name, and drive on from the car selection scene into the level chosen on a level grid.
#include <string>

#include "engine/ClassBuilder.h"
#include "engine/Script.h"

namespace ks {

class SceneLink : public Script {
 public:
  /// The level scene the car selection scene leads on to; set by the mode-1 and mode-3 grids.
  static inline std::string levelScene;

  /// Switches to the scene `sceneName` (after this frame).
  void Load(const std::string& sceneName);
  /// Switches to `levelScene`, or back to the mode choice when no level was chosen.
  void Drive();

  static void describe(ClassBuilder<SceneLink>& c);
};

}  // namespace ks
