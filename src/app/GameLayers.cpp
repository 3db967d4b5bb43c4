#include "app/GameLayers.h"

#include "app/VehicleModels.h"
#include "audio/AudioSystem.h"
#include "engine/Runtime.h"
#include "engine/components/World.h"
#include "game/GameScripts.h"
#include "game/levels/aids/DrivingAids.h"
#include "game/menus/OptionsScreen.h"
#include "game/state/BuildSettings.h"
#include "physics/PhysicsSystem.h"
#include "vehicle/VehicleLayer.h"

namespace ks {

void registerAllTypes(TypeRegistry& types) {
  registerEngineComponents(types);
  registerVehicleComponents(types);
  registerGameScripts(types);
}

void loadGameData(Runtime& rt) {
  rt.setBuild(BuildList::load(rt.assetDir()));
  installOptionsScreenPrefab(rt);
  loadBuildSettings(rt);
}

GameSystems installSystems(Runtime& rt, bool withSound, bool heard) {
  // The runtime releases its services the last kept first: the sound and the car package go
  // before the physics they use.
  GameSystems s;
  s.physics = &rt.keepService(installPhysics(rt));
  s.vehicle = &rt.keepService(installVehicle(rt));  // after the physics it drives
  s.vehicles = &rt.keepService(std::make_unique<VehiclePrefabs>(rt));
  s.aids = &rt.keepService(installDrivingAids(rt));  // on every level scene entered
  if (withSound) s.audio = &rt.keepService(installAudio(rt, rt.headless() && !heard));
  return s;
}

std::unique_ptr<Runtime> openQuietGame(const std::string& assetDir, GameSystems& systems) {
  RuntimeOptions o;
  o.assetDir = assetDir;
  auto rt = std::make_unique<Runtime>(std::move(o));
  rt->log().setEcho(false);
  loadGameData(*rt);
  registerAllTypes(rt->types());
  rt->types().resetGlobals();
  systems = installSystems(*rt, false);
  return rt;
}

}  // namespace ks
