#pragma once
// On start, puts a randomly chosen texture on a shared road material, so each visit to the
// scene may show another road.
#include <string>
#include <vector>

#include "engine/ClassBuilder.h"
#include "engine/Runtime.h"
#include "engine/Script.h"
#include "engine/components/World.h"

namespace ks {

class ChangeTextures : public Script {
 public:
  Ref<Material> road;                ///< the shared road material
  std::vector<std::string> _texure;  ///< candidate road textures
  int num = 0;                       ///< index of the texture chosen

  void onStart() override {
    if (_texure.empty()) return;  // the road keeps its texture
    num = runtime().randomRange(0, int(_texure.size()));
    road->texture = _texure[size_t(num)];
  }

  static void describe(ClassBuilder<ChangeTextures>& c) {
    c.field("road", &ChangeTextures::road)
        .field("_texure", &ChangeTextures::_texure)
        .field("num", &ChangeTextures::num);
  }
};

}  // namespace ks
