// One physics step of a parking-lot world (one car, 150 static boxes, 40 trigger zones) in our
// PhysicsWorld with a CarModel, against a bare Bullet world holding the same bodies and the
// same raycast vehicle, measured in the same run. Prints microseconds per step and the ratio.
#include <benchmark/benchmark.h>
#include <btBulletDynamicsCommon.h>

#include <cstdio>
#include <map>
#include <memory>
#include <string>
#include <vector>

#include "CpuTimes.h"
#include "physics/PhysicsWorld.h"
#include "vehicle/CarModel.h"
#include "vehicle/CarRaycaster.h"
#include "vehicle/VehicleCatalog.h"

namespace {

constexpr float kStep = 0.02f;
// At 0.02 s a step this is 2 s of driving, run in both constructors so the drop onto the
// suspension and the pull-away stay out of the timed loops.
constexpr int kWarmup = 100;

// Both worlds build from this one layout, so a change here keeps the comparison even. Boxes fill
// ten rows of 15: i = 17 is column 2, row 1, at x = -33, z = 37. Zones fill five rows of eight
// around the origin, where the car starts: i = 20 lands at x = 0, z = 0.
struct Lot {
  std::vector<ks::Vec3> boxes;  // parked-car sized static boxes
  std::vector<ks::Vec3> zones;  // bay zones
  Lot() {
    for (int i = 0; i < 150; ++i)
      boxes.push_back({-45.0f + 6.0f * static_cast<float>(i % 15), 0.7f,
                       30.0f + 7.0f * static_cast<float>(i / 15)});
    for (int i = 0; i < 40; ++i)
      zones.push_back({-20.0f + 5.0f * static_cast<float>(i % 8), 0.8f,
                       -12.0f + 6.0f * static_cast<float>(i / 8)});
  }
};

const ks::Vec3 kBoxHalf{0.9f, 0.7f, 2.2f};
const ks::Vec3 kZoneHalf{0.3f, 0.3f, 0.3f};
// The bare world repeats the 0.35 and 0.6 as literals in its engine force and steering, so change
// them together.
const ks::DriveInput kCircle{0.35f, 0, 0.6f, 0};

/// Our world: PhysicsWorld + CarModel.
struct OurWorld {
  ks::PhysicsWorld world;
  std::unique_ptr<ks::CarModel> car;
  OurWorld() {
    Lot lot;
    // The slab is 0.5 thick each way from y = -0.5, which puts its top at y = 0, the height the
    // boxes stand on.
    ks::BodyDesc g;
    g.shape = ks::Shape::box({100, 0.5f, 100});
    g.position = {0, -0.5f, 0};
    world.add(g);
    for (const auto& p : lot.boxes) {
      ks::BodyDesc d;
      d.shape = ks::Shape::box(kBoxHalf);
      d.position = p;
      world.add(d);
    }
    for (const auto& p : lot.zones) {
      ks::BodyDesc d;
      d.type = ks::BodyType::Zone;
      d.shape = ks::Shape::box(kZoneHalf);
      d.position = p;
      world.add(d);
    }
    car = std::make_unique<ks::CarModel>(world, ks::VehicleCatalog::load(KERBSIDE_ASSET_DIR).car(1),
                                         ks::Vec3{0, 0, 0}, ks::Quat{}, 7);
    for (int i = 0; i < kWarmup; ++i) step();
  }
  // Returns how many events the step produced. Setting the input is part of the measured cost.
  std::size_t step() {
    car->setInput(kCircle);
    return world.step(kStep).size();
  }
};

/// The same bodies straight in Bullet, with the vehicle driven by fixed forces.
struct BareWorld {
  // Declaration order matters: Bullet keeps raw pointers, and members are destroyed in reverse, so
  // the vehicle goes before its raycaster, the bodies before their shapes, and all of these before
  // the world.
  btDefaultCollisionConfiguration config;
  btCollisionDispatcher dispatcher{&config};
  btDbvtBroadphase broadphase;
  btSequentialImpulseConstraintSolver solver;
  btDiscreteDynamicsWorld world{&dispatcher, &broadphase, &solver, &config};
  std::vector<std::unique_ptr<btCollisionShape>> shapes;
  std::vector<std::unique_ptr<btRigidBody>> bodies;
  std::unique_ptr<btVehicleRaycaster> raycaster;
  std::unique_ptr<btRaycastVehicle> vehicle;

  btRigidBody* add(btCollisionShape* shape, const btVector3& at, float mass, bool zone) {
    btVector3 inertia(0, 0, 0);
    // Mass 0 marks a body as static in Bullet, and its inertia must then stay zero.
    if (mass > 0) shape->calculateLocalInertia(mass, inertia);
    btRigidBody::btRigidBodyConstructionInfo info(mass, nullptr, shape, inertia);
    info.m_startWorldTransform.setOrigin(at);
    bodies.push_back(std::make_unique<btRigidBody>(info));
    btRigidBody* b = bodies.back().get();
    // A zone still goes through collision detection, but the solver doesn't push anything out of
    // it.
    if (zone)
      b->setCollisionFlags(b->getCollisionFlags() | btCollisionObject::CF_NO_CONTACT_RESPONSE);
    world.addRigidBody(b);
    return b;
  }
  btCollisionShape* box(const ks::Vec3& h) {
    shapes.push_back(std::make_unique<btBoxShape>(btVector3(h.x, h.y, h.z)));
    return shapes.back().get();
  }

  /// exactRays: wheels cast with our exact box ray test instead of Bullet's default one.
  explicit BareWorld(bool exactRays) {
    world.setGravity(btVector3(0, -9.81f, 0));
    // Bullet's default recomputes the bounds of static and sleeping bodies too on each step, which
    // would add the cost of some 190 still bodies.
    world.setForceUpdateAllAabbs(false);  // as our world runs it
    Lot lot;
    add(box({100, 0.5f, 100}), {0, -0.5f, 0}, 0, false);
    for (const auto& p : lot.boxes) add(box(kBoxHalf), {p.x, p.y, p.z}, 0, false);
    for (const auto& p : lot.zones) add(box(kZoneHalf), {p.x, p.y, p.z}, 0, true);

    const ks::CarHandling s = ks::VehicleCatalog::load(KERBSIDE_ASSET_DIR).car(1);
    auto compound = std::make_unique<btCompoundShape>();
    btCollisionShape* lower = box(s.bodySize * 0.5f);
    btCollisionShape* cabin = box(s.cabinSize * 0.5f);
    // The body's origin is its centre of mass, so heights measured from the ground have
    // centerOfMassHeight subtracted here, and the chassis is then placed at that height.
    compound->addChildShape(
        btTransform(btQuaternion::getIdentity(),
                    btVector3(0, s.bodyBottom + 0.5f * s.bodySize.y - s.centerOfMassHeight, 0)),
        lower);
    compound->addChildShape(
        btTransform(
            btQuaternion::getIdentity(),
            btVector3(0, s.bodyBottom + s.bodySize.y + 0.5f * s.cabinSize.y - s.centerOfMassHeight,
                      s.cabinOffsetZ)),
        cabin);
    btRigidBody* chassis = add(compound.get(), {0, s.centerOfMassHeight, 0}, s.mass, false);
    shapes.push_back(std::move(compound));
    // A sleeping chassis would make the steps cheaper and spoil the measurement.
    chassis->setActivationState(DISABLE_DEACTIVATION);
    if (exactRays)
      raycaster = std::make_unique<ks::CarRaycaster>(world, chassis);
    else
      raycaster = std::make_unique<btDefaultVehicleRaycaster>(&world);
    btRaycastVehicle::btVehicleTuning t;
    t.m_suspensionStiffness = s.suspensionStiffness;
    t.m_suspensionCompression = s.dampingCompression;
    t.m_suspensionDamping = s.dampingRelaxation;
    // Bullet wants this in centimetres: a rest length of 0.3 m becomes 30.
    t.m_maxSuspensionTravelCm = s.suspensionRest * 100;
    t.m_frictionSlip = s.grip;
    t.m_maxSuspensionForce = s.mass * 9.81f * 3;
    vehicle = std::make_unique<btRaycastVehicle>(t, chassis, raycaster.get());
    vehicle->setCoordinateSystem(0, 1, 2);
    // Wheel mount height relative to the centre of mass, with the springs already carrying the
    // car. Bullet scales spring force by chassis mass, so a quarter of the weight compresses each
    // by 9.81 / (4 * stiffness): a stiffness of 25 gives about 0.098 m. Without that term the car
    // would start above its resting height and drop.
    float hang = s.wheelRadius + s.suspensionRest - 9.81f / (4 * s.suspensionStiffness) -
                 s.centerOfMassHeight;
    float x = 0.5f * s.track, z = 0.5f * s.wheelBase;
    btVector3 pts[4] = {{-x, hang, z}, {x, hang, z}, {-x, hang, -z}, {x, hang, -z}};
    for (int i = 0; i < 4; ++i)
      vehicle->addWheel(pts[i], {0, -1, 0}, {-1, 0, 0}, s.suspensionRest, s.wheelRadius, t, i < 2);
    world.addAction(vehicle.get());
    // Wheels 0 and 1 are the front pair, at +z. Bullet keeps both values until they are changed,
    // so setting them once lasts for the whole run; the drive force is halved between the two.
    for (int i = 0; i < 2; ++i) {
      vehicle->setSteeringValue(0.6f * s.maxSteerDeg * ks::kDegToRad, i);
      vehicle->applyEngineForce(0.35f * s.maxDriveForce / 2, i);
    }
    for (int i = 0; i < kWarmup; ++i) step();
  }
  // The world's own destructor walks the objects still registered, so they have to be taken out
  // before the members holding them are freed.
  ~BareWorld() {
    world.removeAction(vehicle.get());
    for (auto& b : bodies) world.removeRigidBody(b.get());
  }
  // With 0 substeps Bullet advances exactly one step of the given length instead of accumulating
  // time, so one call is one step.
  int step() { return world.stepSimulation(kStep, 0, kStep); }
};

void BM_BareBulletStep(benchmark::State& state) {
  BareWorld w(false);
  for (auto _ : state) benchmark::DoNotOptimize(w.step());
}
BENCHMARK(BM_BareBulletStep)->Unit(benchmark::kMicrosecond)->MinTime(1.0);

// Same bare world, wheels cast with the exact ray test our car uses: isolates the cost of our
// event tracking, sweeps and car controller.
void BM_BareBulletExactRaysStep(benchmark::State& state) {
  BareWorld w(true);
  for (auto _ : state) benchmark::DoNotOptimize(w.step());
}
BENCHMARK(BM_BareBulletExactRaysStep)->Unit(benchmark::kMicrosecond)->MinTime(1.0);

void BM_KerbsideWorldStep(benchmark::State& state) {
  OurWorld w;
  std::size_t events = 0;
  for (auto _ : state) events += w.step();
  // A total over all iterations, so it grows with the iteration count.
  state.counters["events"] = static_cast<double>(events);
}
BENCHMARK(BM_KerbsideWorldStep)->Unit(benchmark::kMicrosecond)->MinTime(1.0);

/// Console output plus the ratio of our step to the bare one.
class RatioReporter : public benchmark::ConsoleReporter {
 public:
  void ReportRuns(const std::vector<Run>& runs) override {
    ConsoleReporter::ReportRuns(runs);
    // Aggregate rows such as means are skipped. Times stay in the unit each benchmark registered,
    // microseconds for all three.
    for (const Run& r : runs)
      if (r.run_type == Run::RT_Iteration) times_[r.benchmark_name()] = r.GetAdjustedRealTime();
  }
  void Finalize() override {
    ConsoleReporter::Finalize();
    // The library appends the minimum time to the name, so these keys must match the MinTime(1.0)
    // registrations. A benchmark filtered out or renamed reads as 0, and the guard below then
    // prints no ratios.
    double bare = times_["BM_BareBulletStep/min_time:1.000"];
    double exact = times_["BM_BareBulletExactRaysStep/min_time:1.000"];
    double ours = times_["BM_KerbsideWorldStep/min_time:1.000"];
    if (bare > 0 && exact > 0 && ours > 0) {
      std::printf("physics step: bare Bullet %.2f us, ours %.2f us, ratio %.3f (target <= 1.2)\n",
                  bare, ours, ours / bare);
      // Dividing by the exact-ray time takes the ray test out of the ratio: 12 us against 10 us
      // gives 1.200.
      std::printf("physics step: bare Bullet with exact wheel rays %.2f us, ratio %.3f\n", exact,
                  ours / exact);
    }
  }

 private:
  std::map<std::string, double> times_;
};

}  // namespace

// The target is only printed; the return value doesn't depend on the ratio.
int main(int argc, char** argv) {
  RatioReporter reporter;
  ks::bench::runBenchmarks(argc, argv, reporter);
  return 0;
}
