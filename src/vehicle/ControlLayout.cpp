/*
 * Holds the one layout setting and converts layouts from integers and to names. controlLayout
 * returns a reference, so a write through it is seen by every later reader.
 */
#include "vehicle/ControlLayout.h"

namespace ks {

ControlLayout& controlLayout() {
  static ControlLayout layout = ControlLayout::Buttons;
  return layout;
}

ControlLayout controlLayoutFromInt(int value) {
  switch (value) {
    case 1:
      return ControlLayout::Tilt;
    case 2:
      return ControlLayout::Wheel;
    default:
      return ControlLayout::Buttons;
  }
}

const char* controlLayoutName(ControlLayout layout) {
  switch (layout) {
    case ControlLayout::Buttons:
      return "Buttons";
    case ControlLayout::Tilt:
      return "Tilt";
    case ControlLayout::Wheel:
      return "Wheel";
  }
  // Reached only by a value outside the enumerators, such as a cast integer.
  return "Buttons";
}

}  // namespace ks
