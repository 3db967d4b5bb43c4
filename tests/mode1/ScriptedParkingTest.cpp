// A scripted player parks level 6 (parallel parking) the way a driver is taught to, with a few
// key presses and no autopilot: the keys go through the same key ramp, mixer and car as a
// player's. Drive up the lane past the bay and brake; back up straight until the car's rear
// is level with the bumper of the car ahead of the gap (the one thing watched), then full right
// lock for a while, full left lock until straight, and stop. Over grids of press timings around a
// good run it prints how many runs park.
#include <cstdio>
#include <functional>
#include <string>
#include <vector>

#include "mode1/Mode1Fixture.h"
#include "vehicle/ParkingBay.h"

namespace ks::test {

namespace {

/// The player's presses. Times in game seconds.
struct ParkingPlan {
  float forward = 4.7f;   ///< throttle held up the lane before the brake
  float turnLate = 0.2f;  ///< how late the right lock comes after the rear is level with the mark
  float lockFor = 2.5f;   ///< full right lock held
  /// Full left lock is held this much longer, until the car is straight: the wheel passes
  /// through the centre on the way.
  float counterExtra = 0.2f;
};

struct Outcome {
  bool parked = false;
  int hits = 0;
  Vec3 at{};
  float yaw = 0;
  char mark() const { return parked && hits == 0 ? 'P' : (hits ? 'x' : '.'); }
};

class ScriptedParking : public Mode1Test {
 protected:
  Outcome play(const ParkingPlan& p) {
    rt->prefs().setInt("Tutorial1", 1);
    rt->prefs().setInt("CarNum", 1);
    enterLevel(6);
    // What the driver watches: the rear bumper of the parked car ahead of the gap (the
    // nearest ahead of the bay; the lane runs +Z, the parked-car model is 4.6 m long).
    const float bayZ = at("/Levels/lv6/Bay").position().z;
    float mark = 1e9f;
    Entity& level = at("/Levels/lv6");
    for (size_t k = 0; k < level.childCount(); ++k) {
      Entity& c = level.child(k);
      float rear = c.position().z - 2.3f;
      if (c.name().rfind("ParkedCar", 0) == 0 && rear > bayZ && rear < mark) mark = rear;
    }
    const float halfCar = car().get<CarController>()->model()->handling().length() / 2;

    enum Phase { Up, Brake, Stand, Back, Late, Right, Left, Stop, Done };
    Phase phase = Up;
    const double start = rt->clock().time;
    double since = start;
    auto go = [&](Phase next, std::vector<std::string> keys) {
      phase = next;
      since = rt->clock().time;
      rt->input().keysHeld = std::move(keys);
    };
    go(Up, {"up"});
    while (rt->clock().time - start < 40 && !(phase == Done && rt->clock().time - since > 3.0)) {
      const float t = float(rt->clock().time - start), in = float(rt->clock().time - since);
      switch (phase) {
        case Up:
          if (t >= p.forward) go(Brake, {"down"});
          break;
        case Brake:  // to a stop, then let go: the car stands, held
          if (in >= 1.0f) go(Stand, {});
          break;
        case Stand:  // the brake pedal again: reverse
          if (in >= 0.4f) go(Back, {"down"});
          break;
        case Back:
          if (car().position().z - halfCar <= mark) go(Late, {"down"});
          break;
        case Late:
          if (in >= p.turnLate) go(Right, {"down", "right"});
          break;
        case Right:
          if (in >= p.lockFor) go(Left, {"down", "left"});
          break;
        case Left:  // straight: stop with the throttle (it brakes in reverse)
          if (in >= p.lockFor + p.counterExtra) go(Stop, {"up"});
          break;
        case Stop:
          if (in >= 0.35f) go(Done, {});
          break;
        case Done:
          break;
      }
      rt->frame(1.0 / 60);
    }
    rt->input().keysHeld.clear();
    Outcome o;
    o.parked = active(car().path() + "/BayCam");
    o.hits = Parkingg::counterr;
    o.at = car().position();
    o.yaw = car().rotation().yawDegrees();
    return o;
  }

  /// Plays an 8 x 8 grid of plans, `vary(plan, row, column)` making each; prints the grid and
  /// returns how many runs parked without touching anything.
  int grid(const char* what, const std::function<void(ParkingPlan&, int, int)>& vary) {
    int parked = 0;
    std::string marks;
    for (int i = 0; i < 8; ++i) {
      for (int j = 0; j < 8; ++j) {
        ParkingPlan p;
        vary(p, i, j);
        Outcome o = play(p);
        parked += o.mark() == 'P';
        marks += o.mark();
      }
      marks += '\n';
    }
    std::printf("level 6, %s: parked in %d of 64 runs\n%s", what, parked, marks.c_str());
    return parked;
  }
};

TEST_F(ScriptedParking, TimedKeyPressesParkLevelSixMostOfTheTime) {
  // When to brake on the way up the lane (0.1 s apart: the car stops anywhere alongside the
  // parked car ahead of the gap, about 5 m of spread at the lane's pace) against how long each
  // lock is held (0.04 s apart).
  int byBrake = grid("brake point x lock time", [](ParkingPlan& p, int i, int j) {
    p.forward = 4.65f + 0.1f * float(i);
    p.lockFor = 2.42f + 0.04f * float(j);
  });
  // How late the turn comes after the rear is level with the mark (0 to 0.7 s) against lock time.
  int byTurn = grid("turn-in lateness x lock time", [](ParkingPlan& p, int i, int j) {
    p.turnLate = 0.1f * float(i);
    p.lockFor = 2.42f + 0.04f * float(j);
  });
  // Most of each grid parks (62 and 60 of 64 as the level stands); a floor with room to spare.
  EXPECT_GE(byBrake, 48);
  EXPECT_GE(byTurn, 48);
}

}  // namespace
}  // namespace ks::test
