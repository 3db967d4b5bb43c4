#pragma once
#include <string>

namespace ks {

/// One on-screen drive button. It is held while the player's pointer is on it or while code
/// holds it (a script pressing the brake); each source releases only its own hold.
class OnScreenButton {
 public:
  explicit OnScreenButton(std::string name) : name_(std::move(name)) {}
  const std::string& name() const { return name_; }

  /// Held by code until released by code.
  void setPressed(bool pressed) { byCode_ = pressed; }
  void pointerDown() { byPointer_ = true; }
  void pointerUp() { byPointer_ = false; }
  bool pressed() const { return byCode_ || byPointer_; }
  bool pressedByCode() const { return byCode_; }

 private:
  std::string name_;
  bool byCode_ = false;
  bool byPointer_ = false;
};

}  // namespace ks
