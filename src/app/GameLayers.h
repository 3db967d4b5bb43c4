#pragma once
// What every run of the game sets up around its runtime: the types scene data may name, and
// the systems that work beside the scripts. The game, the tests and the benchmarks share it.
#include <memory>
#include <string>

namespace ks {

class AudioSystem;
class DrivingAids;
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

/// The systems of a run: physics, the car package with the vehicles' models, and (optionally)
/// sound. The runtime owns them (its services, released before its objects); these are views.
struct GameSystems {
  PhysicsSystem* physics = nullptr;
  VehicleLayer* vehicle = nullptr;
  VehiclePrefabs* vehicles = nullptr;  ///< the prefabs "vehicles/NAME" and their models
  AudioSystem* audio = nullptr;
  DrivingAids* aids = nullptr;  ///< the driving aids added to every level
};

/// Makes the systems for `rt` and puts them in its keeping, a fresh set per runtime. Throws
/// LoadError when a vehicle's description or model is bad. With sound, a headless runtime only
/// times its clips unless `heard` asks for the sound device (a scenario played in a window runs
/// on the fixed frame time but is listened to).
GameSystems installSystems(Runtime& rt, bool withSound, bool heard = false);

/// The game as the program sets it up headless, for tests, benches and the fuzzer: a runtime on
/// the game's data in `assetDir` with its log quiet, every type registered and every class-level
/// field at its starting value, and the systems installed without sound (put in `systems`).
std::unique_ptr<Runtime> openQuietGame(const std::string& assetDir, GameSystems& systems);

}  // namespace ks
