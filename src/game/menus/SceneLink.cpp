/*
 * Load() plays the entity's click sound, if it has an AudioSource, and requests the scene; Drive()
 * picks the name and goes through Load().
 */
#include "game/menus/SceneLink.h"

#include "engine/Runtime.h"
#include "engine/components/World.h"

namespace ks {

void SceneLink::Load(const std::string& sceneName) {
  if (auto* click = entity().get<AudioSource>()) click->play();
  runtime().loadScene(sceneName);
}

void SceneLink::Drive() { Load(levelScene.empty() ? std::string("ModeSelection") : levelScene); }

void SceneLink::describe(ClassBuilder<SceneLink>& c) {
  c.operation("Load", &SceneLink::Load).operation("Drive", &SceneLink::Drive);
  // Registered as a global because the static value is shared by all instances.
  c.global("levelScene", &levelScene);
}

}  // namespace ks
