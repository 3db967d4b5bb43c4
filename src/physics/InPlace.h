#pragma once
// Internal to the physics layer: an object kept inside its owner's own memory.
#include <cstddef>
#include <new>
#include <utility>

namespace ks {

/// Room for one object of class `Base` or of a class made from it no larger than `Size`,
/// built and destroyed in place: a body's Bullet objects live inside its record, so making
/// and releasing many bodies (a scene's) allocates and frees nothing per body. Held objects
/// never move; moving an empty holder is allowed (a fresh record assigned over an old one).
template <class Base, std::size_t Size = sizeof(Base), std::size_t Align = alignof(Base)>
class InPlace {
 public:
  InPlace() = default;
  InPlace(InPlace&&) noexcept {}  // only ever from an empty holder: nothing to take
  InPlace& operator=(InPlace&&) noexcept {
    reset();
    return *this;
  }
  InPlace(const InPlace&) = delete;
  InPlace& operator=(const InPlace&) = delete;
  ~InPlace() { reset(); }

  template <class T = Base, class... Args>
  T& emplace(Args&&... args) {
    static_assert(sizeof(T) <= Size && alignof(T) <= Align, "no room for this class");
    reset();
    T* made = ::new (static_cast<void*>(store_)) T(std::forward<Args>(args)...);
    held_ = made;
    return *made;
  }
  void reset() {
    if (held_) {
      held_->~Base();  // virtual for a class family (Bullet's shapes)
      held_ = nullptr;
    }
  }
  Base* get() const { return held_; }
  Base* operator->() const { return held_; }
  Base& operator*() const { return *held_; }
  explicit operator bool() const { return held_ != nullptr; }

 private:
  alignas(Align) unsigned char store_[Size];
  Base* held_ = nullptr;
};

}  // namespace ks
