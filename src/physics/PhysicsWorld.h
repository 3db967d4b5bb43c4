#pragma once
#include <cstdint>
#include <functional>
#include <memory>
#include <optional>
#include <span>
#include <vector>

#include "engine/FunctionRef.h"
#include "engine/Math.h"
#include "physics/BodyDesc.h"
#include "physics/BodyId.h"
#include "physics/PairSet.h"
#include "physics/PhysicsEvent.h"

class btDefaultCollisionConfiguration;
class btCollisionDispatcher;
class btBroadphaseInterface;
class btSequentialImpulseConstraintSolver;
class btDiscreteDynamicsWorld;
class btRigidBody;
class btCollisionObject;
class btVector3;

namespace ks {

struct BodyRecord;
class PreciseRayCallback;

/// Result of a ray cast.
struct RayHit {
  BodyId body;
  std::uint64_t owner = 0;
  Vec3 point{};
  Vec3 normal{};
  float fraction = 0;  ///< 0 at the ray's start, 1 at its end.
};

/// The simulation: bodies, trigger zones and the events of each fixed step.
///
/// step() advances exactly one step of the given length (the game calls it with its fixed
/// 0.02 s step, and not at all while time is frozen). Zone overlaps and solid contacts are read
/// from the narrow phase of that step and diffed against the previous step into events.
/// Bodies that moved far for their size in a step also have their path swept against the
/// zones, so a fast body cannot skip a thin zone: it gets an enter and a leave in one step.
class PhysicsWorld {
 public:
  PhysicsWorld();
  ~PhysicsWorld();
  PhysicsWorld(const PhysicsWorld&) = delete;
  PhysicsWorld& operator=(const PhysicsWorld&) = delete;

  BodyId add(const BodyDesc& desc);
  /// Deletes the body and every Bullet object behind it; its events stop at once.
  void remove(BodyId id);
  /// remove() for many bodies at once, in time linear in their number (a scene's release).
  void remove(const std::vector<BodyId>& ids);
  bool valid(BodyId id) const;
  std::uint64_t owner(BodyId id) const;
  void setOwner(BodyId id, std::uint64_t owner);
  /// Static, Dynamic or Zone; a body created kinematic reports Dynamic (see kinematic()).
  BodyType type(BodyId id) const;
  std::size_t bodyCount() const;
  /// Number of collision objects inside the Bullet world (disabled bodies are not in it).
  int bulletObjectCount() const;

  /// A disabled body or zone is taken out of the world: it collides with nothing and produces
  /// no events, and its overlaps are forgotten without leave events. Enabled again, it starts
  /// afresh (an overlap then counts as a new entry).
  void setEnabled(BodyId id, bool enabled);
  bool enabled(BodyId id) const;

  /// Kinematic: frozen where it is (moved only by setPose/moveKinematic). Switching back to
  /// dynamic releases it at rest: no velocity is kept from before or from the frozen time.
  void setKinematic(BodyId id, bool kinematic);
  bool kinematic(BodyId id) const;

  /// Freezes rotation about the world X, Y and/or Z axes; all false clears the locks.
  void setRotationLocks(BodyId id, bool x, bool y, bool z);
  void clearRotationLocks(BodyId id) { setRotationLocks(id, false, false, false); }

  Vec3 position(BodyId id) const;
  Quat rotation(BodyId id) const;
  /// Teleports the body (a kinematic one gains no velocity from the jump).
  void setPose(BodyId id, const Vec3& position, const Quat& rotation);
  /// Moves a kinematic body so that it pushes what it meets during the next step.
  void moveKinematic(BodyId id, const Vec3& position, const Quat& rotation);
  Vec3 linearVelocity(BodyId id) const;
  void setLinearVelocity(BodyId id, const Vec3& v);
  /// Radians per second about world axes.
  Vec3 angularVelocity(BodyId id) const;
  void setAngularVelocity(BodyId id, const Vec3& w);
  void applyImpulse(BodyId id, const Vec3& impulse, const Vec3& worldPoint);

  void setGravity(const Vec3& g);

  /// Advances one step of `dt` seconds and returns its events, ordered by kind (zone events
  /// first) and then by the bodies' handles. The list stays valid until the next step.
  const std::vector<PhysicsEvent>& step(float dt);
  const std::vector<PhysicsEvent>& lastEvents() const { return events_; }
  std::uint64_t stepCount() const { return steps_; }
  /// No body has been moved, switched or handed out for moving since the last step ended.
  bool posesAsStepped() const { return poseVersion_ == steppedVersion_; }

  /// Closest solid body hit by the segment, optionally counting zones as well.
  std::optional<RayHit> raycast(const Vec3& from, const Vec3& to, bool includeZones = false) const;
  /// Closest body or zone hit by the segment among those `accept` takes (a sensor that looks
  /// past its own car and counts only some zones); `accept` sees each candidate's handle and
  /// whether it is a zone.
  std::optional<RayHit> raycast(const Vec3& from, const Vec3& to,
                                const std::function<bool(BodyId, bool zone)>& accept) const;
  /// A segment of raycastMany().
  struct Segment {
    Vec3 from, to;
  };
  /// Many segments at once against what `accept` takes: one broadphase query over the box that
  /// holds them all gathers the candidates, then each segment is tested against those alone.
  /// `fractions` gets, per segment, the closest hit's fraction along it (1 for no hit). Much
  /// cheaper than a raycast() per segment when the segments lie close together (a car's sensors).
  /// Segments that come in groups of `group` consecutive ones lying near one another (a fan of
  /// rays from one point) are tested only against the candidates near their group; 0 makes
  /// them all one group.
  ///
  /// A caller that casts near the same place again and again (a car's sensors, several times a
  /// second) passes a `NearCache` of its own: the still bodies (solids and zones that only move
  /// when placed) near the segments are then gathered once, for a region somewhat larger than
  /// the segments' box, and taken from there while no body has been added, removed, switched,
  /// made kinematic or placed since and the segments stay inside it; moving bodies are looked at
  /// afresh on every call, and so is `accept`. The fractions are the same as without the cache.
  class NearCache {
   public:
    NearCache();
    ~NearCache();
    NearCache(NearCache&&) noexcept;
    NearCache& operator=(NearCache&&) noexcept;
    /// Forgets what was gathered: for a caller whose `accept` now decides otherwise.
    void clear();

   private:
    friend class PhysicsWorld;
    struct Data;
    std::unique_ptr<Data> data_;
  };
  void raycastMany(std::span<const Segment> segments, FunctionRef<bool(BodyId, bool zone)> accept,
                   std::span<float> fractions, size_t group = 0, NearCache* cache = nullptr) const;
  /// Rays from one point, as a car's sensor casts them: their start and each one's run (from
  /// the start to its end), a lane each. Lanes from `count` to the next multiple of four must
  /// run nowhere (zero), as they do in a fan made afresh.
  struct RayFan {
    static constexpr size_t kMaxRays = 8;
    Vec3 from;
    size_t count = 0;
    alignas(16) float x[kMaxRays]{}, y[kMaxRays]{}, z[kMaxRays]{};
  };
  /// raycastMany() for callers whose segments come as fans already: `fractions` gets
  /// RayFan::kMaxRays per fan (fan f's ray k at f * kMaxRays + k; only its `count` are set).
  void raycastFans(std::span<const RayFan> fans, FunctionRef<bool(BodyId, bool zone)> accept,
                   std::span<float> fractions, NearCache* cache = nullptr) const;
  /// Changes whenever the still bodies' layout may have changed (see NearCache).
  std::uint64_t layout() const { return layout_; }

  /// What a caller casting short rays near the same place step after step (a car's wheels)
  /// keeps between casts: the still solid bodies near where it last cast. See castNear().
  class GroundCache {
   public:
    GroundCache();
    ~GroundCache();
    GroundCache(GroundCache&&) noexcept;
    GroundCache& operator=(GroundCache&&) noexcept;

   private:
    friend class PhysicsWorld;
    struct Data;
    std::unique_ptr<Data> data_;
  };
  /// For the vehicle layer: runs `ray` as ray.cast() over the whole world would, to the same
  /// body, fraction, point and normal, but against the bodies near it alone. The still ones
  /// come from `cache`, gathered for a region round the ray and kept while the layout stands
  /// and later rays stay inside it; moving ones are looked at on every cast. Where the answer
  /// could depend on the order the broadphase meets bodies in (two bodies hit at the same
  /// fraction, a shape other than boxes), the ray is cast over the whole world after all.
  void castNear(PreciseRayCallback& ray, GroundCache& cache) const;

  /// For the vehicle layer: the Bullet world and a body's Bullet object (null if invalid).
  btDiscreteDynamicsWorld& bullet() { return *world_; }
  btRigidBody* rigidBody(BodyId id);
  /// The body handle of a Bullet collision object created by this world.
  BodyId idOf(const void* collisionObject) const;

 private:
  BodyRecord* find(BodyId id);
  const BodyRecord* find(BodyId id) const;
  /// find() with the body's pose worked out for the present state of the world.
  const BodyRecord* posed(BodyId id) const;
  /// Something may have moved a body: every pose is worked out again when next asked for.
  void posesChanged() { ++poseVersion_; }
  void insert(std::uint32_t slot, BodyRecord& r);
  void applyKinematicFlags(BodyRecord& r);
  void wake(BodyRecord& r, std::uint32_t slot);
  void forgetPairs(std::uint32_t slot);
  void collectPairs();
  void sweepFastBodies();
  void emitEvents();
  void recordSweeps();
  BodyId handle(std::uint32_t slot) const;

  std::unique_ptr<btDefaultCollisionConfiguration> config_;
  std::unique_ptr<btCollisionDispatcher> dispatcher_;
  std::unique_ptr<btBroadphaseInterface> broadphase_;
  std::unique_ptr<btSequentialImpulseConstraintSolver> solver_;
  std::unique_ptr<btDiscreteDynamicsWorld> world_;

  std::vector<std::unique_ptr<BodyRecord>> slots_;
  std::vector<std::uint32_t> freeSlots_;
  std::vector<std::uint32_t> movingSlots_;  ///< Slots of dynamic bodies (possibly disabled).
  std::vector<std::uint32_t> wokenZones_;   ///< Zones kept awake for one step after a change.
  std::size_t live_ = 0;
  std::uint64_t steps_ = 0;
  std::uint64_t poseVersion_ = 1;     ///< see BodyRecord::poseSeen; never 0
  std::uint64_t steppedVersion_ = 0;  ///< poseVersion_ as the last step left it
  bool stepping_ = false;             ///< inside Bullet's step poses change with no call of ours
  std::uint64_t layout_ = 1;

  PairSet zonePrev_, zoneNow_, passThrough_;
  PairSet contactPrev_, contactNow_;
  struct ContactInfo {
    std::uint64_t key;
    Vec3 point;
    float impulse;
  };
  std::vector<ContactInfo> contactInfo_;
  std::vector<PhysicsEvent> events_;
  std::vector<int> sweptZones_;  // a fast body's sweep's zones, kept to spare an allocation
  struct RayScratch;             // raycastMany's lists, kept to spare allocations
  /// Every object whose broadphase box meets the region lo..hi, into `found` (emptied first).
  void objectsNear(const btVector3& lo, const btVector3& hi,
                   std::vector<const btCollisionObject*>& found) const;
  struct RayGroup;  // segments that lie near one another: a fan, or any run of segments
  void castGroups(std::span<const RayGroup> groups, std::span<const Segment> segments,
                  FunctionRef<bool(BodyId, bool zone)> accept, NearCache* cache) const;
  std::unique_ptr<RayScratch> rays_;
};

}  // namespace ks
