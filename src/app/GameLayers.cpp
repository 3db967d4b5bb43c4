#include "app/GameLayers.h"

#include "app/VehicleModels.h"
#include "audio/AudioSystem.h"
#include "engine/Runtime.h"
#include "engine/components/World.h"
#include "game/GameScripts.h"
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
  loadBuildSettings(rt.assetDir());
}

GameSystems::GameSystems() = default;
GameSystems::GameSystems(GameSystems&&) noexcept = default;
GameSystems& GameSystems::operator=(GameSystems&&) noexcept = default;
GameSystems::~GameSystems() {
  // The sound and the car package go before the physics they use.
  audio.reset();
  vehicle.reset();
  vehicles.reset();
  physics.reset();
}

GameSystems installSystems(Runtime& rt, bool withSound, bool heard) {
  GameSystems s;
  s.physics = installPhysics(rt);
  s.vehicle = installVehicle(rt);  // after the physics it drives
  s.vehicles = std::make_unique<VehiclePrefabs>(rt);
  if (withSound) s.audio = installAudio(rt, rt.headless() && !heard);
  return s;
}

}  // namespace ks
