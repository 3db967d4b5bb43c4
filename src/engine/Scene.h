#pragma once
#include <memory>
#include <string>
#include <vector>

#include "engine/Entity.h"
#include "engine/Math.h"

namespace ks {

/// How a scene looks as a whole.
struct SceneLook {
  std::string sky = "noon";  ///< one of skyNames()
  Color fogColor{0.75f, 0.82f, 0.9f, 1};
  float fogStart = 60, fogEnd = 260;
  Vec3 sunDirection{-0.4f, -1.0f, -0.3f};
};

/// The sky materials a scene may use.
const std::vector<std::string>& skyNames();

class Scene {
 public:
  std::string name;
  int buildIndex = -1;
  std::string file;
  SceneLook look;
  std::vector<std::unique_ptr<Entity>> roots;

  /// Object at an absolute path "/A/B", or nullptr.
  Entity* find(const std::string& absolutePath) const;
};

}  // namespace ks
