#include "game/cosmetics/CameraChange.h"

#include "engine/Runtime.h"

namespace ks {

void CameraChange::CamChangeMethod() {
  runtime().log().info("Change Camera");
  if (camNo < 1 || camNo > 4) return;
  // Step n shows camera n (the main camera at step 4) and moves on to the next step.
  Entity* order[4] = {cam1.get(), cam2.get(), cam3.get(), mainCam.get()};
  for (int i = 0; i < 4; ++i)
    if (order[i]) order[i]->setActive(i == camNo - 1);
  camNo = camNo == 4 ? 1 : camNo + 1;
}

void CameraChange::describe(ClassBuilder<CameraChange>& c) {
  c.field("cam1", &CameraChange::cam1)
      .field("cam2", &CameraChange::cam2)
      .field("cam3", &CameraChange::cam3)
      .field("mainCam", &CameraChange::mainCam)
      .field("camNo", &CameraChange::camNo);
  c.operation("CamChangeMethod", &CameraChange::CamChangeMethod);
}

}  // namespace ks
