/*
 * Hooks into the runtime as a system and, on entering a scene to which CameraSet gives a non-zero
 * mode, builds one object tree with the aid scripts and a HUD canvas. The tree is assembled while
 * still owned here, then handed to the scene's roots, and only then given its active flags.
 */
#include "game/levels/aids/DrivingAids.h"

#include "engine/components/Ui.h"
#include "game/GameScripts.h"
#include "game/levels/aids/AidNodes.h"
#include "game/levels/aids/CameraSet.h"
#include "game/levels/aids/GroundShadows.h"
#include "game/levels/aids/GuideLines.h"
#include "game/levels/aids/RetryKey.h"
#include "game/levels/aids/SensorDisplay.h"
#include "game/levels/aids/TargetCue.h"

namespace ks {

DrivingAids::DrivingAids(Runtime& rt) : rt_(rt) {
  rt.addSystem(this);
  rt.listService(this);
}

DrivingAids::~DrivingAids() {
  rt_.unlistService(this);
  rt_.removeSystem(this);
}

void DrivingAids::sceneEntered(Runtime& rt) {
  if (CameraSet::modeOf(rt.sceneName()) != 0) addTo(rt);
}

Entity* DrivingAids::addTo(Runtime& rt) {
  Scene* scene = rt.scene();
  if (!scene) return nullptr;
  auto root = std::make_unique<Entity>(rt, "DrivingAids");
  Entity& aids = *root;
  // CameraSet looks for a child named "Hud" when it is created and makes no view button without
  // it, so the name must stay and the child must exist by then.
  Entity& hud = aids.addChild(std::make_unique<Entity>(rt, "Hud"));
  Canvas* canvas = addPart<Canvas>(hud, "Canvas");
  canvas->order = 0;  // beside the level's HUD; each aid steps aside while a panel is up
  addPart<UiRect>(hud, "UiRect")->stretch = true;
  // Shadows first: they lie under what the others draw.
  addPart<GroundShadows>(aids, "GroundShadows");
  addPart<SensorDisplay>(aids, "SensorDisplay");
  addPart<GuideLines>(aids, "GuideLines");
  addPart<TargetCue>(aids, "TargetCue");
  addPart<CameraSet>(aids, "CameraSet");
  addPart<RetryKey>(aids, "RetryKey");
  // The move hands over ownership but leaves the entity where it is in memory, so the reference
  // stays valid for the call below and the return.
  scene->roots.push_back(std::move(root));
  aids.initActiveFlags(true);
  return &aids;
}

// Each name here matches the one addTo passes to addPart for the same class; change both together.
void registerAidScripts(TypeRegistry& r) {
  registerScript<SensorDisplay>(r, "SensorDisplay");
  registerScript<GuideLines>(r, "GuideLines");
  registerScript<TargetCue>(r, "TargetCue");
  registerScript<CameraSet>(r, "CameraSet");
  registerScript<GroundShadows>(r, "GroundShadows");
  registerScript<RetryKey>(r, "RetryKey");
}

std::unique_ptr<DrivingAids> installDrivingAids(Runtime& rt) {
  return std::make_unique<DrivingAids>(rt);
}

}  // namespace ks
