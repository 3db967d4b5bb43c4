#pragma once
// Controller of the bus level: prepares the scene, applies the control layout, switches music,
// cameras and sky, and serves the pause panel. The bus level has no outcome of its own.
#include <string>
#include <vector>

#include "engine/ClassBuilder.h"
#include "engine/Script.h"

namespace ks {

class Text;

class GamePlay0 : public Script {
 public:
  // Wired in the scene unless noted.
  Ref<Entity> Bus1;
  Ref<Entity> pausePanel;
  Ref<Entity> driveButtons;  ///< the car package's on-screen controls
  Ref<Entity> Controlss;     ///< shown again by a replay
  std::vector<Ref<Entity>> cameras;
  int ind = 0;                        ///< active entry of `cameras`; 0 on start
  std::vector<std::string> Skyboxes;  ///< sky names; the sky button uses the first
  Ref<Text> TimeDisplay;
  Ref<Entity> star1, star2, star3;
  Ref<Entity> Sound;       ///< background music
  int controlCounter = 1;  ///< 1 wheel, 2 buttons, 3 tilt; applied every frame

  void onStart() override;
  void onFrame() override;

  void ControlChange();
  void Pause();
  void Resume();
  void Replay();
  void Home();
  void RateUs();
  void Camera();
  void ChangeSkybox();

  static void describe(ClassBuilder<GamePlay0>& c);
};

}  // namespace ks
