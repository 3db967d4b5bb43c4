#pragma once
// Weak references to scene objects and their components. A reference never keeps its target
// alive and reads as none once the target's object has been released, so nothing dangles.
#include <memory>

namespace ks {

/// Shared by an object and every reference to it; cleared when the object is released.
struct LifeToken {
  bool alive = true;
};

template <class T>
class Ref {
 public:
  Ref() = default;
  Ref(std::nullptr_t) {}
  Ref(T* target, std::shared_ptr<LifeToken> token) : ptr_(target), token_(std::move(token)) {}
  template <class U>
  Ref(const Ref<U>& other) : ptr_(other.rawUnchecked()), token_(other.token()) {}

  /// The target, or nullptr when unset or released.
  T* get() const { return token_ && token_->alive ? ptr_ : nullptr; }
  explicit operator bool() const { return get() != nullptr; }
  T* operator->() const { return get(); }
  T& operator*() const { return *get(); }
  bool operator==(const Ref& o) const { return get() == o.get(); }
  bool operator==(const T* p) const { return get() == p; }
  void reset() {
    ptr_ = nullptr;
    token_.reset();
  }

  T* rawUnchecked() const { return ptr_; }
  const std::shared_ptr<LifeToken>& token() const { return token_; }

 private:
  T* ptr_ = nullptr;
  std::shared_ptr<LifeToken> token_;
};

}  // namespace ks
