#pragma once
// On a level's controller object: the pause binding (P, Escape, Start) or the back key presses the
// level's pause button while the car is being driven, so a keyboard player pauses the way a touch
// player does.
#include "engine/ClassBuilder.h"
#include "engine/Script.h"

namespace ks {

class Button;

class PauseKeys : public Script {
 public:
  Ref<Button> pauseButton;  ///< pressed, with its own bindings
  Ref<Entity> playing;      ///< active while the car is driven (the drive controls)

  void onFrame() override;

  static void describe(ClassBuilder<PauseKeys>& c);

 private:
  bool backWasHeld_ = true;  // a back key still held from the scene before is not a press
};

}  // namespace ks
