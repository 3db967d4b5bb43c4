/*
 * Turns the waypoints of scene data into Waypoint values and back into readable text, and exposes
 * the list as a field of Route. Reading stops at the first problem and returns false, with err
 * naming the key or rule at fault.
 */
#include "vehicle/Route.h"

namespace ks {

bool FieldCodec<Waypoint>::read(Waypoint& out, const Json& j, LoadContext& ctx,
                                const std::string& field, std::string& err) {
  if (!j.is_object()) {
    err = "expected a waypoint object, found " + showJsonKind(j);
    return false;
  }
  // Starting from the defaults means an omitted key never keeps what the caller's object held
  // before.
  out = Waypoint{};
  if (!j.contains("position")) {
    err = "a waypoint needs a position";
    return false;
  }
  std::string e;
  if (!FieldCodec<Vec3>::read(out.position, j["position"], ctx, field, e)) {
    err = "position: " + e;
    return false;
  }
  if (j.contains("reverse") && !FieldCodec<bool>::read(out.reverse, j["reverse"], ctx, field, e)) {
    err = "reverse: " + e;
    return false;
  }
  if (j.contains("speed") && !FieldCodec<float>::read(out.speed, j["speed"], ctx, field, e)) {
    err = "speed: " + e;
    return false;
  }
  if (j.contains("radius") && !FieldCodec<float>::read(out.radius, j["radius"], ctx, field, e)) {
    err = "radius: " + e;
    return false;
  }
  if (j.contains("halt") && !FieldCodec<float>::read(out.halt, j["halt"], ctx, field, e)) {
    err = "halt: " + e;
    return false;
  }
  // This runs after the known keys are read, so a bad value is reported ahead of a misspelt key.
  for (auto it = j.begin(); it != j.end(); ++it) {
    const std::string& k = it.key();
    if (k != "position" && k != "reverse" && k != "speed" && k != "radius" && k != "halt") {
      err = "unknown waypoint key '" + k + "'";
      return false;
    }
  }
  if (out.speed <= 0 || out.radius <= 0) {
    err = "speed and radius must be above 0";
    return false;
  }
  // The negated test also refuses NaN, since any comparison with NaN is false.
  if (!(out.halt >= 0)) {
    err = "halt must be 0 or more seconds";
    return false;
  }
  return true;
}

// "reverse" and "halt" are shown only when set, so a plain waypoint stays short.
std::string FieldCodec<Waypoint>::show(const Waypoint& w) {
  return "(" + FieldCodec<Vec3>::show(w.position) + (w.reverse ? " reverse" : "") + " " +
         formatFloat(w.speed) + "km/h r" + formatFloat(w.radius) +
         (w.halt > 0 ? " halt " + formatFloat(w.halt) + "s" : "") + ")";
}

void Route::describe(ClassBuilder<Route>& c) { c.field("waypoints", &Route::waypoints); }

}  // namespace ks
