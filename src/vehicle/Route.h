#pragma once
#include "engine/ClassBuilder.h"
#include "engine/Component.h"
#include "engine/FieldCodec.h"
#include "vehicle/Waypoint.h"

namespace ks {

/// A waypoint in scene data: {"position": [x, y, z], "reverse": false, "speed": 20,
/// "radius": 1.5}; only the position is required.
template <>
struct FieldCodec<Waypoint> {
  static std::string kind() { return "waypoint"; }
  static bool read(Waypoint& out, const Json& j, LoadContext& ctx, const std::string& field,
                   std::string& err);
  static std::string show(const Waypoint& w);
  static bool parse(Waypoint&, const std::string&) { return false; }
};

/// A level's route for the autopilot.
class Route : public Component {
 public:
  std::vector<Waypoint> waypoints;
  static void describe(ClassBuilder<Route>& c);
};

}  // namespace ks
