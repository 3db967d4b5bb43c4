#pragma once
// Switches between the child panels of its object: one shown at a time, by child index.
#include "engine/ClassBuilder.h"
#include "engine/Script.h"

namespace ks {

class MenuPanels : public Script {
 public:
  /// Shows child `index` and hides every other child; an index out of range changes nothing.
  void Open(int index);

  static void describe(ClassBuilder<MenuPanels>& c) { c.operation("Open", &MenuPanels::Open); }
};

}  // namespace ks
