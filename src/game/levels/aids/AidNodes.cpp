/*
 * Small helpers that build child objects for the driving aids and answer questions about the scene
 * by plain walks: over the live cameras, or up the parent chain from an object.
 */
#include "game/levels/aids/AidNodes.h"

#include "engine/components/World.h"
#include "vehicle/CarController.h"
#include "vehicle/PlayerCar.h"

namespace ks {

Entity& addNode(Entity& parent, const std::string& name) {
  Entity& c = parent.addChild(std::make_unique<Entity>(parent.runtime(), name));
  c.initActiveFlags(parent.activeInScene());
  return c;
}

Camera* drawingCamera(const Runtime& rt) {
  Camera* best = nullptr;
  for (Component* c : rt.liveComponentsOf<Camera>()) {
    auto* cam = static_cast<Camera*>(c);
    if (!best || cam->priority >= best->priority) best = cam;
  }
  return best;
}

bool playerDriving(Runtime& rt) { return playerDriving(rt, playerCar(rt)); }

bool playerDriving(const Runtime& rt, const CarController* car) {
  // The null tests come first because the later ones go through the car and its model. A time
  // scale of exactly 0.5 already counts as not driving.
  return car && car->live() && car->model() && car->model()->controllable() && !car->frozen() &&
         rt.timeScale() > 0.5;
}

bool isUnder(const Entity& e, const Entity& root) {
  for (const Entity* p = &e; p; p = p->parent())
    if (p == &root) return true;
  return false;
}

}  // namespace ks
