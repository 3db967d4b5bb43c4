#pragma once
// Building the driving aids' objects from code: a child object, a component of a registered
// type on it, and the camera that draws the scene.
#include <memory>
#include <string>

#include "engine/AddPart.h"
#include "engine/Entity.h"
#include "engine/Runtime.h"

namespace ks {

class Camera;
class CarController;

/// A new child of `parent`, active in line with it.
Entity& addNode(Entity& parent, const std::string& name);

/// The live camera that draws the scene (the highest priority; the last of equals), or nullptr.
Camera* drawingCamera(const Runtime& rt);

/// The player is driving: a car that takes its controls, not frozen, and time running at its
/// pace (a panel over the level slows time right down).
bool playerDriving(Runtime& rt);
/// The same for a car already found (playerCar).
bool playerDriving(const Runtime& rt, const CarController* car);

/// True when `e` is `root` or lies under it.
bool isUnder(const Entity& e, const Entity& root);

}  // namespace ks
