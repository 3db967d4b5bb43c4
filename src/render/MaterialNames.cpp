/*
 * Maps text to enum values by searching small constant tables. Each public function owns its table
 * and hands it to the shared template lookup, so a new name needs just one more row. Matching is
 * exact and case-sensitive; the enum goes out through a reference while the return value tells
 * whether it was set.
 */
#include "render/MaterialNames.h"

#include <utility>

namespace ks::render {
namespace {

// N is deduced from the array reference, so a table can grow without a count kept beside it.
template <class Kind, size_t N>
bool lookup(const std::pair<std::string_view, Kind> (&table)[N], std::string_view name, Kind& out) {
  for (const auto& [n, k] : table)
    if (n == name) {
      out = k;
      return true;
    }
  // out is untouched here, so a default the caller set beforehand survives an unknown name.
  return false;
}

}  // namespace

bool meshKindFromName(std::string_view name, MeshKind& out) {
  static constexpr std::pair<std::string_view, MeshKind> kTable[] = {
      {"box", MeshKind::Box},     {"cylinder", MeshKind::Cylinder}, {"cone", MeshKind::Cone},
      {"plane", MeshKind::Plane}, {"sphere", MeshKind::Sphere},     {"disc", MeshKind::Disc},
      {"ramp", MeshKind::Wedge},  {"wedge", MeshKind::Wedge},       {"quad", MeshKind::Quad},
  };
  return lookup(kTable, name, out);
}

bool textureKindFromName(std::string_view name, TextureKind& out) {
  static constexpr std::pair<std::string_view, TextureKind> kTable[] = {
      {"none", TextureKind::None},       {"asphalt", TextureKind::Asphalt},
      {"stripes", TextureKind::Stripes}, {"grass", TextureKind::Grass},
      {"checker", TextureKind::Checker}, {"lines", TextureKind::Lines},
      {"arrow", TextureKind::Arrow},     {"concrete", TextureKind::Concrete},
      {"brick", TextureKind::Brick},     {"target", TextureKind::Target},
      {"glow", TextureKind::Glow},       {"ring", TextureKind::Ring},
      {"windows", TextureKind::Windows}, {"dashes", TextureKind::Dashes},
      {"shadow", TextureKind::Shadow},
  };
  return lookup(kTable, name, out);
}

bool skyKindFromName(std::string_view name, SkyKind& out) {
  static constexpr std::pair<std::string_view, SkyKind> kTable[] = {
      {"noon", SkyKind::Noon},   {"dawn", SkyKind::Dawn},         {"dusk", SkyKind::Dusk},
      {"night", SkyKind::Night}, {"overcast", SkyKind::Overcast},
  };
  return lookup(kTable, name, out);
}

}  // namespace ks::render
