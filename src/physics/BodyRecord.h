#pragma once
// Internal to the physics layer: what the world keeps per body slot.
#include <BulletDynamics/Dynamics/btRigidBody.h>

#include <cstdint>
#include <memory>

#include "physics/BodyDesc.h"
#include "physics/InPlace.h"
#include "physics/ShapeBuilder.h"

namespace ks {

/// What a body slot says of its body, made afresh for each body the slot holds.
struct BodyState {
  std::uint32_t generation = 0;
  bool alive = false;
  bool enabled = false;
  BodyType type = BodyType::Static;
  bool kinematicNow = false;  ///< Kinematic right now (created so, or switched).
  bool alwaysAwake = false;
  float mass = 0;
  btVector3 inertia{0, 0, 0};
  Vec3 com{};
  std::uint64_t owner = 0;
  /// Start and end of the last step's motion, swept against zones on the next step.
  bool hasSweep = false;
  btTransform sweepFrom = btTransform::getIdentity();
  btTransform sweepTo = btTransform::getIdentity();
  btTransform stepStart = btTransform::getIdentity();
  /// The pose as the world hands it out, worked out once for each state of the world's poses
  /// (PhysicsWorld::poseVersion_) instead of on every read: scripts ask for a car's pose many
  /// times a frame.
  mutable std::uint64_t poseSeen = 0;
  mutable Vec3 seenPosition{};
  mutable Quat seenRotation{};

  bool isZone() const { return type == BodyType::Zone; }
  bool isMoving() const { return type == BodyType::Dynamic && !kinematicNow; }
};

/// A body slot: the body's state and its Bullet objects, kept in the slot itself. Slots stay
/// for the world's life and are used again, so bodies come and go (a whole scene's) without
/// an allocation or a free each, save for a compound shape's parts.
struct BodyRecord : BodyState {
  BuiltShape shape;
  InPlace<btRigidBody> body;
  BodyState& state() { return *this; }
};

}  // namespace ks
