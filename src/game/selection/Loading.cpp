#include "game/selection/Loading.h"

#include <algorithm>
#include <cmath>

#include "engine/Runtime.h"

namespace ks {

namespace {
constexpr float kHeldProgress = 0.9f;  // the engine holds a load here until activation is allowed
}

void Loading::onStart() { callLater("LoadingEnable", 0.2); }

void Loading::LoadingEnable() {
  startSequence("AsynchronousLoad");
  cancelCalls();
}

std::string Loading::percentLabel(float p) {
  // nearbyint rounds in the current mode: to nearest, halves to the even neighbour.
  long whole = long(std::nearbyint(double(p) * 100.0));
  return std::to_string(whole) + " %";
}

Sequence Loading::AsynchronousLoad() {
  co_await nextFrame();
  auto op = runtime().loadSceneInBackground(SceneName);
  if (!op) co_return;  // the engine has logged why; the bar and label stay as they are
  op->allowActivation = false;
  while (!op->done()) {
    float raw = op->progress();
    progress = std::clamp(raw / kHeldProgress, 0.0f, 1.0f);
    precentage_lbl->set(percentLabel(progress));
    loadingImg->setFill(progress);
    if (raw == kHeldProgress) {
      runtime().log().info("Press a key to start");
      op->allowActivation = true;
    }
    co_await nextFrame();
  }
}

void Loading::describe(ClassBuilder<Loading>& c) {
  c.field("loadingImg", &Loading::loadingImg)
      .field("SceneName", &Loading::SceneName)
      .field("precentage_lbl", &Loading::precentage_lbl)
      .field("progress", &Loading::progress);
  c.operation("LoadingEnable", &Loading::LoadingEnable);
  c.sequence("AsynchronousLoad", &Loading::AsynchronousLoad);
}

}  // namespace ks
