/*
 * Turns a car model's node list into a Json object tree and serves it to the runtime as a prefab.
 * The constructor loads the catalogue, reads each car's model and registers make() under
 * "vehicles/"; make() finds the car by its description file and passes its model to
 * vehicleModelObject(), which calls nodeObject() recursively. Wheels and lamps leave their place
 * in the tree and end up directly under the car.
 */
#include "app/VehicleModels.h"

#include "engine/LoadContext.h"
#include "engine/Runtime.h"
#include "render/ModelLibrary.h"
#include "vehicle/VehicleCatalog.h"

namespace ks {

namespace {

bool startsWith(const std::string& s, const char* head) { return s.rfind(head, 0) == 0; }

/// Wheels and lamps are the parts the car package poses and switches: they become direct
/// children of the car, wherever the model's tree put them.
bool carPart(const std::string& name) {
  return startsWith(name, "Wheel") || startsWith(name, "BrakeLight") ||
         startsWith(name, "ReverseLight");
}

// A hoisted node loses its parents' transforms, so its pose is taken in model space; other nodes
// keep the pose relative to their parent.
Json nodeObject(const CarHandling& car, const render::ModelFile& model, int index, bool hoisted) {
  const render::ModelNode n = hoisted ? model.modelSpace(index) : model.nodes[size_t(index)];
  Json o = {{"name", n.name},
            {"position", {n.position.x, n.position.y, n.position.z}},
            {"rotation", {n.rotation.x, n.rotation.y, n.rotation.z, n.rotation.w}},
            {"scale", {n.scale.x, n.scale.y, n.scale.z}}};
  if (startsWith(n.name, "BrakeLight") || startsWith(n.name, "ReverseLight")) o["active"] = false;
  if (n.mesh >= 0)
    o["components"] = Json::array({{{"type", "MeshRenderer"}, {"mesh", car.model + "#" + n.name}}});
  Json children = Json::array();
  // Car parts are skipped here because vehicleModelObject() adds them itself; without the test a
  // wheel under a body node would appear twice.
  for (size_t i = 0; i < model.nodes.size(); ++i)
    if (model.nodes[i].parent == index && !carPart(model.nodes[i].name))
      children.push_back(nodeObject(car, model, static_cast<int>(i), false));
  if (!children.empty()) o["children"] = children;
  return o;
}

}  // namespace

Json vehicleModelObject(const CarHandling& car, const render::ModelFile& model) {
  Json children = Json::array();
  for (size_t i = 0; i < model.nodes.size(); ++i) {
    const render::ModelNode& n = model.nodes[i];
    // A wheel that is already a root passes too, but with hoisted false, as its own pose needs no
    // conversion.
    if (n.parent < 0 || carPart(n.name))
      children.push_back(nodeObject(car, model, static_cast<int>(i), n.parent >= 0));
  }
  return {{"name", car.name}, {"children", children}};
}

VehiclePrefabs::VehiclePrefabs(Runtime& rt)
    : rt_(rt),
      catalog_(VehicleCatalog::load(rt.assetDir())),
      models_(std::make_unique<render::ModelLibrary>(rt.assetDir())) {
  // Every model is read now, so a broken one stops the game at start-up.
  for (const CarHandling& car : catalog_.all()) {
    std::string error;
    if (!models_->model(car.model, error)) throw LoadError(car.file, "/", "model", error);
  }
  rt_.setPrefabMaker("vehicles/", [this](const std::string& name) { return make(name); });
}

// The registered maker captures `this`, so it must be gone before the members are destroyed.
VehiclePrefabs::~VehiclePrefabs() { rt_.setPrefabMaker("vehicles/", nullptr); }

Json VehiclePrefabs::make(const std::string& name) {
  std::string file = name + ".json";
  for (const CarHandling& car : catalog_.all()) {
    if (car.file != file) continue;
    std::string error;
    const render::ModelFile* model = models_->model(car.model, error);
    if (!model) throw LoadError(car.file, "/", "model", error);
    return vehicleModelObject(car, *model);
  }
  throw LoadError(file, "", "",
                  "no vehicle of that name (the vehicles are cars 1 to 4 and the bus)");
}

}  // namespace ks
