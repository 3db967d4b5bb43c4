#include "vehicle/RouteDriver.h"

#include <algorithm>
#include <cmath>

namespace ks {

namespace {

Vec3 flat(const Vec3& v) { return {v.x, 0, v.z}; }

/// Signed angle about +Y from a to b (positive turns right), radians.
float signedAngle(const Vec3& a, const Vec3& b) { return std::atan2(cross(a, b).y, dot(a, b)); }

constexpr float kStopped = 0.3f;  // m/s

}  // namespace

RouteDriverSettings RouteDriverSettings::forCar(const CarHandling& handling) {
  RouteDriverSettings s;
  s.wheelBase = handling.wheelBase;
  s.maxSteerDeg = handling.maxSteerDeg;
  s.highSpeedSteerDeg = handling.highSpeedSteerDeg;
  s.steerFadeKmh = handling.steerFadeKmh;
  return s;
}

RouteDriver::RouteDriver(WaypointList route, RouteDriverSettings settings)
    : route_(std::move(route)), s_(settings) {}

const char* RouteDriver::describe(RouteOutcome o) {
  switch (o) {
    case RouteOutcome::Driving:
      return "driving";
    case RouteOutcome::Reached:
      return "reached the end";
    case RouteOutcome::Stuck:
      return "stuck";
    case RouteOutcome::TimedOut:
      return "timed out";
  }
  return "?";
}

bool RouteDriver::isStop(int i) const {
  int last = static_cast<int>(route_.size()) - 1;
  return i >= last || route_[i + 1].reverse != route_[i].reverse || route_[i].halt > 0;
}

int RouteDriver::stopIndex() const {
  int i = target_;
  while (!isStop(i)) ++i;
  return i;
}

Vec3 RouteDriver::segmentStart(int i) const { return i == 0 ? start_ : route_[i - 1].position; }

float RouteDriver::pathToStop(const Vec3& from) const {
  int stop = stopIndex();
  float d = length(flat(route_[target_].position - from));
  for (int i = target_ + 1; i <= stop; ++i)
    d += length(flat(route_[i].position - route_[i - 1].position));
  return d;
}

Vec3 RouteDriver::lookaheadPoint(const Vec3& ref, float distance) const {
  int stop = stopIndex();
  // Start from the reference point's projection onto the current leg.
  Vec3 a = flat(segmentStart(target_)), b = flat(route_[target_].position);
  Vec3 ab = b - a;
  float len = length(ab);
  Vec3 p = b;
  if (len > 1e-4f) {
    float t = std::clamp(dot(flat(ref) - a, ab) / (len * len), 0.0f, 1.0f);
    p = a + ab * t;
  }
  float left = distance;
  int i = target_;
  Vec3 dir = len > 1e-4f ? ab / len : Vec3{};
  while (true) {
    Vec3 next = flat(route_[i].position);
    float seg = length(next - p);
    if (seg >= left) return p + (next - p) * (left / seg);
    left -= seg;
    p = next;
    if (i >= stop) break;
    Vec3 step = flat(route_[i + 1].position) - p;
    if (length(step) > 1e-4f) dir = normalize(step);
    ++i;
  }
  // Past the stop point: keep aiming along the last leg, so the car ends up straight on it.
  return p + dir * left;
}

void RouteDriver::progress(float metric, float dt) {
  if (metric < best_ - 0.25f) {
    best_ = metric;
    sinceProgress_ = 0;
  } else {
    sinceProgress_ += dt;
  }
}

void RouteDriver::advance(const RouteCarState& car) {
  while (!isStop(target_)) {
    const Waypoint& w = route_[target_];
    Vec3 seg = flat(w.position - segmentStart(target_));
    bool near = length(flat(car.position - w.position)) <= w.radius;
    bool passed = length(seg) > 1e-4f && dot(flat(car.position - w.position), seg) > 0;
    if (!near && !passed) break;
    ++target_;
    best_ = 1e30f;
    sinceProgress_ = 0;
  }
}

DriveInput RouteDriver::update(const RouteCarState& car, float dt) {
  const DriveInput hold{0, 0, 0, 1};
  if (outcome_ != RouteOutcome::Driving) return hold;
  if (route_.empty()) {
    outcome_ = RouteOutcome::Reached;
    return hold;
  }
  if (!started_) {
    started_ = true;
    start_ = car.position;
  }
  elapsed_ += dt;
  if (elapsed_ > s_.timeoutSeconds) {
    outcome_ = RouteOutcome::TimedOut;
    return hold;
  }
  float v = car.forwardSpeed;
  advance(car);
  // At a stop point: once at rest inside its radius, the route ends or turns round.
  while (isStop(target_)) {
    const Waypoint& w = route_[target_];
    bool inside = length(flat(car.position - w.position)) <= w.radius;
    if (!inside || std::abs(v) > kStopped) break;
    if (halted_ < w.halt) {
      halted_ += dt;
      return hold;
    }
    halted_ = 0;
    if (target_ == static_cast<int>(route_.size()) - 1) {
      outcome_ = RouteOutcome::Reached;
      return hold;
    }
    start_ = w.position;
    ++target_;
    best_ = 1e30f;
    sinceProgress_ = 0;
    advance(car);
  }

  const Waypoint& w = route_[target_];
  float dirSign = w.reverse ? -1.0f : 1.0f;
  Vec3 fwd = flat(car.rotation.forward());
  if (length(fwd) < 1e-4f) fwd = {0, 0, 1};
  fwd = normalize(fwd);
  Vec3 ref = car.position + fwd * (-0.5f * s_.wheelBase);  // rear axle

  // Steering: pure pursuit of a point a speed-dependent distance along the path.
  float look = std::clamp(s_.minLookahead + s_.lookaheadTime * std::abs(v), s_.minLookahead,
                          s_.maxLookahead);
  Vec3 goal = lookaheadPoint(ref, look);
  Vec3 toGoal = flat(goal - ref);
  float reach = std::max(length(toGoal), 0.5f);
  Vec3 travel = fwd * dirSign;
  float alpha = signedAngle(travel, toGoal);
  float curvature = 2.0f * std::sin(alpha) / reach;
  float delta = std::atan(dirSign * curvature * s_.wheelBase);
  if (std::abs(alpha) > 1.5708f) delta = std::copysign(1.0f, dirSign * alpha);  // behind: full lock
  float fade = std::clamp(std::abs(v) * 3.6f / s_.steerFadeKmh, 0.0f, 1.0f);
  float maxSteer = (s_.maxSteerDeg + (s_.highSpeedSteerDeg - s_.maxSteerDeg) * fade) * kDegToRad;
  DriveInput in;
  in.steer = std::clamp(delta / maxSteer, -1.0f, 1.0f);

  // Speed: the leg's hint, slower in bends, and a planned stop at the next stop point.
  const Waypoint& stop = route_[stopIndex()];
  float toStop = pathToStop(car.position);
  Vec3 lastLeg = flat(stop.position - segmentStart(stopIndex()));
  if (stopIndex() == target_ && length(lastLeg) > 1e-4f &&
      dot(flat(stop.position - car.position), lastLeg) < 0)
    toStop = -toStop;  // overshot the stop point
  progress(std::abs(toStop), dt);
  if (sinceProgress_ > s_.stuckSeconds) {
    outcome_ = RouteOutcome::Stuck;
    return hold;
  }
  float want = w.speed / 3.6f;
  want = std::min(want, std::sqrt(s_.lateralAccel / std::max(std::abs(curvature), 1e-3f)));
  float settle = 0.25f * stop.radius;
  want = std::min(want, std::sqrt(2.0f * s_.decel * std::max(std::abs(toStop) - settle, 0.0f)));
  if (std::abs(toStop) > settle) want = std::max(want, 0.7f);  // creep the last metres
  if (toStop < -settle) dirSign = -dirSign;                    // come back to it
  if (std::abs(toStop) <= settle) want = 0;

  float along = v * dirSign;  // speed in the wanted direction
  if (want == 0) {
    in.handbrake = 1;
    if (std::abs(v) > 2.0f) (v > 0 ? in.brake : in.throttle) = 1;
    in.steer = 0;
    return in;
  }
  float err = want - along;
  float& go = dirSign > 0 ? in.throttle : in.brake;    // pulls the wanted way (or brakes the other)
  float& slow = dirSign > 0 ? in.brake : in.throttle;  // brakes the wanted way
  if (along < -kStopped) {
    go = 1;  // moving the wrong way: brake, then the gearbox turns round
  } else if (err > 0) {
    go = std::clamp(0.25f + 0.6f * err, 0.0f, 1.0f);
  } else if (err < -0.4f && along > 0.6f) {
    slow = std::clamp(-0.5f * err, 0.0f, 1.0f);
  }
  return in;
}

}  // namespace ks
