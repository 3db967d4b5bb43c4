#pragma once
// A button cycles the view: main camera, then three extra cameras, then the main camera again.
#include "engine/ClassBuilder.h"
#include "engine/Script.h"

namespace ks {

class CameraChange : public Script {
 public:
  Ref<Entity> cam1, cam2, cam3, mainCam;
  int camNo = 1;  ///< step of the cycle, 1 to 4

  void onStart() override { camNo = 1; }
  void CamChangeMethod();

  static void describe(ClassBuilder<CameraChange>& c);
};

}  // namespace ks
