/*
 * Maps an integer to a layout: 1 is Tilt, 2 Wheel, others Buttons.
 */
#include "vehicle/ControlLayout.h"

namespace ks {

ControlLayout ControlSettings::fromInt(int value) {
  switch (value) {
    case 1:
      return ControlLayout::Tilt;
    case 2:
      return ControlLayout::Wheel;
    default:
      return ControlLayout::Buttons;
  }
}

}  // namespace ks
