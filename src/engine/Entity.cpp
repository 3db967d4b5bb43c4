#include "engine/Entity.h"

#include <cstring>

#include "engine/Runtime.h"

namespace ks {

Entity::Entity(Runtime& rt, std::string name) : runtime_(&rt), name_(std::move(name)) {}

Entity::~Entity() {
  token_->alive = false;
  runtime_->noteLiveChange();
  if (watchKey_) runtime_->noteWatchedChange(watchKey_);
  // Children and components go first, while the parent is still whole.
  children_.clear();
  for (auto& c : components_) runtime_->forgetComponent(*c);
  components_.clear();
}

void Entity::noteWatchedChange() {
  if (!watchKey_ || watchQueued_) return;
  watchQueued_ = true;
  runtime_->noteWatchedChange(watchKey_);
}

void Entity::setActive(bool on) {
  if (activeSelf_ == on) return;
  activeSelf_ = on;
  refreshActive(parent_ ? parent_->activeInScene_ : attachedToScene_());
}

bool Entity::attachedToScene_() const { return runtime_->isSceneRoot(*this); }

void Entity::refreshActive(bool parentActive) {
  bool now = parentActive && activeSelf_;
  if (now == activeInScene_) {
    return;
  }
  activeInScene_ = now;
  runtime_->noteLiveChange();
  noteWatchedChange();
  // A call made here may flip this object again (a creation call hiding its own object):
  // the inner change then owns the state and this pass stops.
  for (size_t i = 0; i < components_.size(); ++i) {
    if (components_[i]->enabled()) runtime_->componentLiveChanged(*components_[i], now);
    if (activeInScene_ != now) return;
  }
  for (size_t i = 0; i < children_.size(); ++i) {
    children_[i]->refreshActive(now);
    if (activeInScene_ != now) return;
  }
}

void Entity::initActiveFlags(bool parentActive) { refreshActive(parentActive); }

Entity* Entity::findChild(const std::string& path) const {
  const Entity* cur = this;
  size_t start = 0;
  while (start <= path.size()) {
    size_t slash = path.find('/', start);
    std::string part =
        path.substr(start, slash == std::string::npos ? std::string::npos : slash - start);
    if (!part.empty()) {
      const Entity* next = nullptr;
      if (part == "..") {
        next = cur->parent_;
      } else if (part == ".") {
        next = cur;
      } else {
        for (auto& ch : cur->children_)
          if (ch->name_ == part) {
            next = ch.get();
            break;
          }
      }
      if (!next) return nullptr;
      cur = next;
    }
    if (slash == std::string::npos) break;
    start = slash + 1;
  }
  return const_cast<Entity*>(cur);
}

std::string Entity::path() const {
  std::string p = parent_ ? parent_->path() : std::string();
  return p + "/" + name_;
}

void Entity::computeWorld() const {
  if (!parent_) {
    world_ = {localPosition_, localRotation_, localScale_};
  } else {
    const WorldPose& p = parent_->world();
    world_.position = p.position + p.rotation.rotate(mul(p.scale, localPosition_));
    world_.rotation = (p.rotation * localRotation_).normalized();
    world_.scale = mul(p.scale, localScale_);
    parent_->childPoseValid_ = true;
  }
  worldValid_ = true;
}

void Entity::poseChanged() {
  if (!worldValid_) return;  // so is everything below: it was told already
  worldValid_ = false;
  noteWatchedChange();
  // Children whose pose nobody has read since the last change are out of date already: a
  // moving car whose parts are not drawn (a headless run) is not walked part by part.
  if (!childPoseValid_) return;
  childPoseValid_ = false;
  for (auto& ch : children_) ch->poseChanged();
}

namespace {

/// The very same value, bit for bit (so -0 is not 0).
template <class T>
bool unchanged(const T& a, const T& b) {
  return std::memcmp(&a, &b, sizeof(T)) == 0;
}

}  // namespace

// Scripts write the same pose frame after frame (a still bay's glow, a camera at rest): such a
// write changes nothing, so it neither marks the poses below out of date nor tells the watcher.
void Entity::setLocalPosition(const Vec3& p) {
  if (unchanged(p, localPosition_)) return;
  localPosition_ = p;
  poseChanged();
}

void Entity::setLocalRotation(const Quat& q) {
  if (unchanged(q, localRotation_)) return;
  localRotation_ = q;
  poseChanged();
}

void Entity::setLocalScale(const Vec3& s) {
  if (unchanged(s, localScale_)) return;
  localScale_ = s;
  poseChanged();
}

Mat4 Entity::worldMatrix() const {
  Mat4 local = Mat4::trs(localPosition_, localRotation_, localScale_);
  return parent_ ? parent_->worldMatrix() * local : local;
}

void Entity::setPosition(const Vec3& world) {
  if (!parent_) {
    setLocalPosition(world);
    return;
  }
  const WorldPose& p = parent_->world();
  Vec3 rel = p.rotation.conjugate().rotate(world - p.position);
  Vec3 s = p.scale;
  setLocalPosition(
      {s.x != 0 ? rel.x / s.x : 0, s.y != 0 ? rel.y / s.y : 0, s.z != 0 ? rel.z / s.z : 0});
}

void Entity::setRotation(const Quat& world) {
  setLocalRotation(parent_ ? (parent_->rotation().conjugate() * world).normalized()
                           : world.normalized());
}

void Entity::turnLocal(const Quat& turn) { setLocalRotation((localRotation_ * turn).normalized()); }

Entity& Entity::addChild(std::unique_ptr<Entity> child) {
  child->parent_ = this;
  child->poseChanged();
  children_.push_back(std::move(child));
  return *children_.back();
}

std::unique_ptr<Entity> Entity::detachChild(Entity& child) {
  for (auto it = children_.begin(); it != children_.end(); ++it) {
    if (it->get() == &child) {
      auto out = std::move(*it);
      children_.erase(it);
      out->parent_ = nullptr;
      out->poseChanged();
      return out;
    }
  }
  return nullptr;
}

void Entity::addComponent(std::unique_ptr<Component> c, const ComponentType& type) {
  c->entity_ = this;
  c->type_ = &type;
  c->runtime_ = runtime_;
  components_.push_back(std::move(c));
  runtime_->rememberComponent(*components_.back());
}

void Component::setEnabled(bool on) {
  if (enabled_ == on) return;
  enabled_ = on;
  if (runtime_) runtime_->noteLiveChange();
  if (entity_) entity_->noteWatchedChange();
  if (entity_ && entity_->activeInScene()) runtime_->componentLiveChanged(*this, on);
}

}  // namespace ks
