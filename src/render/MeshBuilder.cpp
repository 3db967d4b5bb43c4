/*
 * Builds primitives of unit size around the origin, choosing a private builder by kind. The
 * builders compute corner points and pass them to MeshData's addFlatQuad and addFlatTriangle,
 * directly or through addFace and addCap. Those derive the normal from the corner order, so the
 * order given here decides both the winding and which way a face is lit. Nothing is cached: a call
 * builds a fresh mesh and returns it by value.
 */
#include "render/MeshBuilder.h"

#include <cmath>

namespace ks::render {
namespace {

constexpr float kPi = 3.14159265358979f;

// A face with outward normal u x v, centre c, half extents along u and v.
void addFace(MeshData& m, Vec3 c, Vec3 u, Vec3 v) {
  // The first edge is 2u and the diagonal 2u + 2v, so their cross product is 4(u x v); swapping u
  // and v would turn the face inside out.
  m.addFlatQuad(c - u - v, c + u - v, c + u + v, c - u + v, {0, 0}, {1, 0}, {1, 1}, {0, 1});
}

MeshData box() {
  MeshData m;
  const float h = 0.5f;
  // For this +X face, (0, 0, -h) x (0, h, 0) = (h*h, 0, 0), which points outward; the other five
  // follow the same rule.
  addFace(m, {h, 0, 0}, {0, 0, -h}, {0, h, 0});
  addFace(m, {-h, 0, 0}, {0, 0, h}, {0, h, 0});
  addFace(m, {0, h, 0}, {h, 0, 0}, {0, 0, -h});
  addFace(m, {0, -h, 0}, {h, 0, 0}, {0, 0, h});
  addFace(m, {0, 0, h}, {h, 0, 0}, {0, h, 0});
  addFace(m, {0, 0, -h}, {-h, 0, 0}, {0, h, 0});
  return m;
}

// Point i of n on a circle: i = 0 lies on +Z and i = n/4 on +X. Passing i = n closes the circle.
Vec3 ring(int i, int n, float r, float y) {
  float a = 2 * kPi * static_cast<float>(i) / static_cast<float>(n);
  return {std::sin(a) * r, y, std::cos(a) * r};
}

// Fan facing up (+1) or down (-1) at height y; uv planar over the unit square.
void addCap(MeshData& m, float y, float facing, int n) {
  Vec3 c{0, y, 0};
  Vec2 uc{0.5f, 0.5f};
  for (int i = 0; i < n; ++i) {
    Vec3 a = ring(i, n, 0.5f, y), b = ring(i + 1, n, 0.5f, y);
    // U falls as x grows, matching plane(): x = 0.5 gives u = 0, and z = 0.5 gives v = 1.
    Vec2 ua{0.5f - a.x, 0.5f + a.z}, ub{0.5f - b.x, 0.5f + b.z};
    // Growing angle (from +Z towards +X) turns counter-clockwise seen from above.
    if (facing > 0)
      m.addFlatTriangle(c, a, b, uc, ua, ub);
    else
      m.addFlatTriangle(c, b, a, uc, ub, ua);
  }
}

MeshData cylinder() {
  MeshData m;
  const int n = kRoundSegments;
  for (int i = 0; i < n; ++i) {
    Vec3 a0 = ring(i, n, 0.5f, -0.5f), b0 = ring(i + 1, n, 0.5f, -0.5f);
    Vec3 a1 = ring(i, n, 0.5f, 0.5f), b1 = ring(i + 1, n, 0.5f, 0.5f);
    // The texture wraps once round the side; with 16 facets, the first covers u from 0 to 0.0625.
    float u0 = static_cast<float>(i) / n, u1 = static_cast<float>(i + 1) / n;
    m.addFlatQuad(a0, b0, b1, a1, {u0, 0}, {u1, 0}, {u1, 1}, {u0, 1});
  }
  addCap(m, 0.5f, 1, n);
  addCap(m, -0.5f, -1, n);
  return m;
}

MeshData cone() {
  MeshData m;
  const int n = kRoundSegments;
  Vec3 apex{0, 0.5f, 0};
  for (int i = 0; i < n; ++i) {
    Vec3 a = ring(i, n, 0.5f, -0.5f), b = ring(i + 1, n, 0.5f, -0.5f);
    float u0 = static_cast<float>(i) / n, u1 = static_cast<float>(i + 1) / n;
    // The tip is added anew per facet, with that facet's normal and the middle of its u range.
    m.addFlatTriangle(a, b, apex, {u0, 0}, {u1, 0}, {(u0 + u1) * 0.5f, 1});
  }
  addCap(m, -0.5f, -1, n);
  return m;
}

MeshData plane() {
  MeshData m;
  // (-0.5, 0, 0) x (0, 0, 0.5) points to +Y, so the single face looks up.
  addFace(m, {0, 0, 0}, {-0.5f, 0, 0}, {0, 0, 0.5f});
  return m;
}

MeshData disc() {
  MeshData m;
  addCap(m, 0, 1, 20);
  return m;
}

MeshData sphere() {
  MeshData m;
  const int seg = 12, rings = 8;
  auto point = [](int i, int j) {
    // Latitude runs from -90 degrees at j = 0 to +90 at j = 8, in steps of 22.5. In the pole rows
    // two corners coincide, so one triangle per segment is enough.
    float lat = kPi * (static_cast<float>(j) / rings - 0.5f);
    float lon = 2 * kPi * static_cast<float>(i) / seg;
    return Vec3{std::cos(lat) * std::sin(lon) * 0.5f, std::sin(lat) * 0.5f,
                std::cos(lat) * std::cos(lon) * 0.5f};
  };
  for (int j = 0; j < rings; ++j) {
    for (int i = 0; i < seg; ++i) {
      Vec3 a = point(i, j), b = point(i + 1, j), c = point(i + 1, j + 1), d = point(i, j + 1);
      Vec2 ua{static_cast<float>(i) / seg, static_cast<float>(j) / rings};
      Vec2 ub{static_cast<float>(i + 1) / seg, ua.y};
      Vec2 uc{ub.x, static_cast<float>(j + 1) / rings}, ud{ua.x, uc.y};
      // Longitude grows from +Z towards +X: seen from outside b lies right of a.
      if (j == 0)
        m.addFlatTriangle(a, c, d, ua, uc, ud);  // bottom pole
      else if (j == rings - 1)
        m.addFlatTriangle(a, b, c, ua, ub, uc);  // top pole
      else
        m.addFlatQuad(a, b, c, d, ua, ub, uc, ud);
    }
  }
  return m;
}

MeshData wedge() {
  MeshData m;
  const float h = 0.5f;
  // First letters: b is the low edge at -Z, f the low edge at +Z, t the top edge above f. The
  // slope therefore climbs towards +Z.
  Vec3 bl{-h, -h, -h}, br{h, -h, -h}, fl{-h, -h, h}, fr{h, -h, h}, tl{-h, h, h}, tr{h, h, h};
  m.addFlatQuad(bl, br, fr, fl, {0, 0}, {1, 0}, {1, 1}, {0, 1});  // bottom, seen from below
  m.addFlatQuad(fr, tr, tl, fl, {0, 0}, {0, 1}, {1, 1}, {1, 0});  // back wall at +Z
  m.addFlatQuad(br, bl, tl, tr, {0, 0}, {1, 0}, {1, 1}, {0, 1});  // slope
  m.addFlatTriangle(fr, br, tr, {1, 0}, {0, 0}, {1, 1});          // +X side
  m.addFlatTriangle(bl, fl, tl, {0, 0}, {1, 0}, {1, 1});          // -X side
  return m;
}

MeshData quad() {
  MeshData m;
  // Both faces lie in the same plane; reversing u reverses the normal, so the quad has a front for
  // either side.
  addFace(m, {0, 0, 0}, {-0.5f, 0, 0}, {0, 0.5f, 0});  // front, facing -Z
  addFace(m, {0, 0, 0}, {0.5f, 0, 0}, {0, 0.5f, 0});   // back, facing +Z
  return m;
}

}  // namespace

MeshData buildMesh(MeshKind kind) {
  switch (kind) {
    case MeshKind::Box:
      return box();
    case MeshKind::Cylinder:
      return cylinder();
    case MeshKind::Cone:
      return cone();
    case MeshKind::Plane:
      return plane();
    case MeshKind::Sphere:
      return sphere();
    case MeshKind::Disc:
      return disc();
    case MeshKind::Wedge:
      return wedge();
    case MeshKind::Quad:
      return quad();
    // Count is no shape, so it falls out of the switch to the empty mesh below.
    case MeshKind::Count:
      break;
  }
  return {};
}

}  // namespace ks::render
