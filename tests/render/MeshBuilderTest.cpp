/*
 * Builds the mesh kinds and checks their geometry instead of their exact vertex lists. The indices
 * are read three at a time as triangles, and two helpers derive a face's normal and centre from
 * positions alone, independent of the stored normals. Solid shapes share one parameterised suite
 * for facing, closed surface and bounds. Flat shapes, and the direction of the wedge's slope, have
 * tests of their own.
 */
#include <gtest/gtest.h>

#include <cmath>
#include <map>
#include <tuple>

#include "render/MeshBuilder.h"

namespace ks::render {
namespace {

// The direction comes from the index order: swapping two corners of a triangle flips it. This
// makes it a check on winding, which face culling depends on.
Vec3 windingNormal(const MeshData& m, size_t tri) {
  const Vec3& a = m.vertices[m.indices[tri * 3]].position;
  const Vec3& b = m.vertices[m.indices[tri * 3 + 1]].position;
  const Vec3& c = m.vertices[m.indices[tri * 3 + 2]].position;
  return normalize(cross(b - a, c - a));
}

Vec3 triCentre(const MeshData& m, size_t tri) {
  Vec3 s;
  for (int k = 0; k < 3; ++k) s += m.vertices[m.indices[tri * 3 + k]].position;
  return s / 3.0f;
}

struct ClosedCase {
  MeshKind kind;
  const char* name;
  Vec3 min, max;
};

class ClosedMeshTest : public ::testing::TestWithParam<ClosedCase> {};

TEST_P(ClosedMeshTest, FacesPointOutwardAndNormalsMatchWinding) {
  MeshData m = buildMesh(GetParam().kind);
  ASSERT_FALSE(m.indices.empty());
  ASSERT_EQ(m.indices.size() % 3, 0u);
  // The mean of the vertices lies inside a convex solid, so a face points outward when its normal
  // agrees with the way from this centre to the face. A concave shape added to the suite could
  // fail this although its winding is right.
  Vec3 centre;
  for (const Vertex& v : m.vertices) centre += v.position;
  centre = centre / static_cast<float>(m.vertices.size());
  for (size_t t = 0; t < m.indices.size() / 3; ++t) {
    Vec3 wn = windingNormal(m, t);
    for (int k = 0; k < 3; ++k) {
      const Vec3& n = m.vertices[m.indices[t * 3 + k]].normal;
      EXPECT_NEAR(length(n), 1.0f, 1e-4f);
      // A cosine of 0.999 allows less than 3 degrees. Stored normals must therefore be those of
      // the flat face, on round shapes too, which rules out smoothed normals shared between faces.
      EXPECT_GT(dot(n, wn), 0.999f) << "triangle " << t;
    }
    EXPECT_GT(dot(wn, triCentre(m, t) - centre), 0.0f) << "triangle " << t << " faces inward";
  }
}

TEST_P(ClosedMeshTest, IsWatertight) {
  // Every edge (by position) is used once in each direction.
  MeshData m = buildMesh(GetParam().kind);
  // Corners are duplicated per face, so edges are matched by position and not by index. Rounding
  // to 1/10000 lets 0.5 and 0.49999 count as the same corner.
  auto key = [](const Vec3& p) {
    return std::make_tuple(std::lround(p.x * 1e4f), std::lround(p.y * 1e4f),
                           std::lround(p.z * 1e4f));
  };
  std::map<std::pair<decltype(key(Vec3{})), decltype(key(Vec3{}))>, int> edges;
  for (size_t t = 0; t < m.indices.size() / 3; ++t)
    for (int k = 0; k < 3; ++k) {
      auto a = key(m.vertices[m.indices[t * 3 + k]].position);
      auto b = key(m.vertices[m.indices[t * 3 + (k + 1) % 3]].position);
      if (a == b) continue;  // degenerate edge at a pole
      ++edges[{a, b}];
    }
  // Neighbouring faces run along their shared edge in opposite directions. A count of 2 means a
  // flipped or doubled face; a missing reverse means a hole.
  for (const auto& [e, n] : edges) {
    EXPECT_EQ(n, 1) << "edge used " << n << " times in one direction";
    auto back = edges.find({e.second, e.first});
    EXPECT_TRUE(back != edges.end() && back->second == 1) << "open edge";
  }
}

TEST_P(ClosedMeshTest, FillsItsUnitBounds) {
  MeshData m = buildMesh(GetParam().kind);
  // Starts inside out, so the first vertex sets both bounds.
  Vec3 lo{1e9f, 1e9f, 1e9f}, hi{-1e9f, -1e9f, -1e9f};
  for (const Vertex& v : m.vertices) {
    lo = {std::min(lo.x, v.position.x), std::min(lo.y, v.position.y), std::min(lo.z, v.position.z)};
    hi = {std::max(hi.x, v.position.x), std::max(hi.y, v.position.y), std::max(hi.z, v.position.z)};
  }
  const ClosedCase& c = GetParam();
  // The slack is for round shapes, whose flat sides may fall a little short of the full radius.
  EXPECT_NEAR(lo.x, c.min.x, 0.02f);
  EXPECT_NEAR(lo.y, c.min.y, 0.02f);
  EXPECT_NEAR(lo.z, c.min.z, 0.02f);
  EXPECT_NEAR(hi.x, c.max.x, 0.02f);
  EXPECT_NEAR(hi.y, c.max.y, 0.02f);
  EXPECT_NEAR(hi.z, c.max.z, 0.02f);
}

// The last argument names the cases, as in ".../Box". GoogleTest needs these names to be unique
// and free of spaces.
INSTANTIATE_TEST_SUITE_P(
    Kinds, ClosedMeshTest,
    ::testing::Values(
        ClosedCase{MeshKind::Box, "Box", {-0.5f, -0.5f, -0.5f}, {0.5f, 0.5f, 0.5f}},
        ClosedCase{MeshKind::Cylinder, "Cylinder", {-0.5f, -0.5f, -0.5f}, {0.5f, 0.5f, 0.5f}},
        ClosedCase{MeshKind::Cone, "Cone", {-0.5f, -0.5f, -0.5f}, {0.5f, 0.5f, 0.5f}},
        ClosedCase{MeshKind::Sphere, "Sphere", {-0.5f, -0.5f, -0.5f}, {0.5f, 0.5f, 0.5f}},
        ClosedCase{MeshKind::Wedge, "Wedge", {-0.5f, -0.5f, -0.5f}, {0.5f, 0.5f, 0.5f}}),
    [](const auto& info) { return std::string(info.param.name); });

TEST(FlatMeshTest, PlaneAndDiscFaceUpAtZeroHeight) {
  for (MeshKind k : {MeshKind::Plane, MeshKind::Disc}) {
    MeshData m = buildMesh(k);
    ASSERT_FALSE(m.indices.empty());
    for (size_t t = 0; t < m.indices.size() / 3; ++t) EXPECT_GT(windingNormal(m, t).y, 0.999f);
    for (const Vertex& v : m.vertices) EXPECT_FLOAT_EQ(v.position.y, 0.0f);
  }
}

TEST(FlatMeshTest, PlaneTextureUpRunsAlongForward) {
  // An arrow texture (pointing to +V) on a plane must point along the item's +Z.
  MeshData m = buildMesh(MeshKind::Plane);
  // The back edge at z = -0.5 has v = 0 and the front edge at z = 0.5 has v = 1.
  for (const Vertex& v : m.vertices) EXPECT_FLOAT_EQ(v.uv.y, v.position.z + 0.5f);
}

TEST(FlatMeshTest, QuadIsVisibleFromBothSides) {
  MeshData m = buildMesh(MeshKind::Quad);
  bool front = false, back = false;
  for (size_t t = 0; t < m.indices.size() / 3; ++t) {
    Vec3 n = windingNormal(m, t);
    // The quad needs triangles wound both ways, so that one side remains when back faces are
    // culled.
    front |= n.z < -0.999f;
    back |= n.z > 0.999f;
  }
  EXPECT_TRUE(front);
  EXPECT_TRUE(back);
}

TEST(FlatMeshTest, WedgeSlopeRisesTowardsPlusZ) {
  MeshData m = buildMesh(MeshKind::Wedge);
  // Top edge of the slope at z = +0.5; nothing reaches the top at z = -0.5.
  for (const Vertex& v : m.vertices) {
    // Were no vertex this high, the loop would check nothing; the bounds test above makes sure
    // that the wedge reaches 0.5.
    if (v.position.y > 0.49f) {
      EXPECT_GT(v.position.z, 0.49f);
    }
  }
}

}  // namespace
}  // namespace ks::render
