#pragma once
// Vehicles as scene objects: the prefab "vehicles/NAME" is the body model of the vehicle
// described in assets/vehicles/NAME.json, one child object per model node.
#include <memory>
#include <string>

#include "engine/TypeRegistry.h"
#include "vehicle/VehicleCatalog.h"

namespace ks {

class Runtime;

namespace render {
class ModelLibrary;
struct ModelFile;
}  // namespace render

/// The object tree of a vehicle's model: a child per node, named as the node, posed as the
/// node, drawing the node's mesh ("MODEL#NODE"). Brake and reversing lamps ("BrakeLight…",
/// "ReverseLight…") start switched off.
Json vehicleModelObject(const CarHandling& car, const render::ModelFile& model);

/// Reads every vehicle's description and model and lets the runtime's scene files include
/// "vehicles/NAME" for as long as it lives. Errors name the description file.
class VehiclePrefabs {
 public:
  /// Throws LoadError when a description or a model is bad.
  explicit VehiclePrefabs(Runtime& rt);
  ~VehiclePrefabs();
  VehiclePrefabs(const VehiclePrefabs&) = delete;
  VehiclePrefabs& operator=(const VehiclePrefabs&) = delete;

  const VehicleCatalog& catalog() const { return catalog_; }
  /// The models read, for drawing.
  render::ModelLibrary& models() { return *models_; }

 private:
  Json make(const std::string& name);
  Runtime& rt_;
  VehicleCatalog catalog_;
  std::unique_ptr<render::ModelLibrary> models_;
};

}  // namespace ks
