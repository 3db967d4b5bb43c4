#pragma once
// What every run of the game sets up around its runtime: the types scene data may name, and
// the systems that work beside the scripts. The game, the tests and the benchmarks share it.
#include <memory>

namespace ks {

class AudioSystem;
class PhysicsSystem;
class Runtime;
class TypeRegistry;
class VehicleLayer;
class VehiclePrefabs;

/// Every component type and script of the game: engine built-ins, the car package, the game.
void registerAllTypes(TypeRegistry& types);

/// Reads the build list and the build settings from the runtime's asset folder; throws
/// std::runtime_error naming the file and the entry on bad data.
void loadGameData(Runtime& rt);

/// The systems a run keeps: physics, the car package with the vehicles' models, and
/// (optionally) sound.
struct GameSystems {
  GameSystems();
  GameSystems(GameSystems&&) noexcept;
  GameSystems& operator=(GameSystems&&) noexcept;
  ~GameSystems();
  std::unique_ptr<PhysicsSystem> physics;
  std::unique_ptr<VehicleLayer> vehicle;
  std::unique_ptr<VehiclePrefabs> vehicles;  ///< the prefabs "vehicles/NAME" and their models
  std::unique_ptr<AudioSystem> audio;
};

/// Adds the systems to `rt`; keep the result while `rt` runs and release it first. Throws
/// LoadError when a vehicle's description or model is bad. With sound, a headless runtime only
/// times its clips unless `heard` asks for the sound device (a scenario played in a window runs
/// on the fixed frame time but is listened to).
GameSystems installSystems(Runtime& rt, bool withSound, bool heard = false);

}  // namespace ks
