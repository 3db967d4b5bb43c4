#pragma once
// On start, shows the chosen car among the scene's car objects and hides the others.
#include <vector>

#include "engine/ClassBuilder.h"
#include "engine/Entity.h"
#include "engine/Script.h"
#include "game/menus/MainMenu.h"

namespace ks {

class Sample : public Script {
 public:
  std::vector<Ref<Entity>> car;  ///< car objects; entry `carNumber` is shown

  void onStart() override {
    for (auto& c : car)
      if (c) c->setActive(false);
    int n = MainMenu::carNumber;
    if (n >= 0 && size_t(n) < car.size() && car[size_t(n)]) car[size_t(n)]->setActive(true);
  }

  static void describe(ClassBuilder<Sample>& c) { c.field("car", &Sample::car); }
};

}  // namespace ks
