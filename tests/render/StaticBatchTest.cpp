/*
 * Checks how static scene pieces are merged into one opaque and one blended mesh, and how the hash
 * of their content reacts to changes. The merge tests build items with piece(), hand them with the
 * fixture's mesh set to mergeStatic, and inspect the vertices and indices that come back. The hash
 * test needs no fixture, as staticContentHash works from the items alone.
 */
#include <gtest/gtest.h>

#include "render/StaticBatch.h"

namespace ks::render {
namespace {

MeshItem piece(MeshKind kind, Vec3 at, Vec3 scale = {1, 1, 1}, bool isStatic = true) {
  MeshItem m;
  m.mesh = kind;
  m.model = Mat4::trs(at, Quat{}, scale);
  m.isStatic = isStatic;
  return m;
}

class StaticBatchTest : public ::testing::Test {
 protected:
  // GoogleTest makes a new fixture object for each test, so the mesh set is rebuilt and no test
  // sees another's changes.
  MeshSet meshes = buildMeshSet();
  size_t verts(MeshKind k) const { return meshes[static_cast<size_t>(k)].vertices.size(); }
};

TEST_F(StaticBatchTest, MergesOnlyStaticItemsIntoOpaqueAndBlended) {
  std::vector<MeshItem> items;
  items.push_back(piece(MeshKind::Box, {0, 0, 0}));
  items.push_back(piece(MeshKind::Cylinder, {3, 0, 0}));
  items.push_back(piece(MeshKind::Box, {6, 0, 0}, {1, 1, 1}, false));  // dynamic: left out
  // The texture kind is all that differs from a plain piece here, and it alone must send the plane
  // to the blended mesh. The glass box below gets there by its alpha of 0.5.
  MeshItem lines = piece(MeshKind::Plane, {0, 0.01f, 0});
  lines.texture = TextureKind::Lines;
  items.push_back(lines);
  MeshItem glass = piece(MeshKind::Box, {9, 0, 0});
  glass.color.a = 0.5f;
  items.push_back(glass);

  StaticBatch b = mergeStatic(items, meshes);
  EXPECT_EQ(b.itemCount, 4u);
  EXPECT_EQ(b.opaque.vertices.size(), verts(MeshKind::Box) + verts(MeshKind::Cylinder));
  EXPECT_EQ(b.blended.vertices.size(), verts(MeshKind::Plane) + verts(MeshKind::Box));
  // Each piece's indices must be shifted by the vertices merged before it. An index equal to the
  // vertex count would already point past the end.
  for (uint32_t i : b.opaque.indices) EXPECT_LT(i, b.opaque.vertices.size());
  for (uint32_t i : b.blended.indices) EXPECT_LT(i, b.blended.vertices.size());
}

TEST_F(StaticBatchTest, ThreeHundredPiecesGiveTwoBuffers) {
  std::vector<MeshItem> items;
  for (int i = 0; i < 300; ++i) {
    // Lays the pieces out 20 to a row, 3 apart: i = 47 gives column 7 and row 2, so x = 21 and z =
    // 6.
    MeshItem m = piece(static_cast<MeshKind>(i % 5), {float(i % 20) * 3, 0, float(i / 20) * 3});
    // Value 3 is stepped over, so the kinds used are 0, 1, 2 and 4. The test relies on none of
    // these being blended, since the blended mesh must stay empty.
    m.texture =
        static_cast<TextureKind>(i % 4 == 3 ? 4 : i % 4);  // none, asphalt, stripes, checker
    items.push_back(m);
  }
  StaticBatch b = mergeStatic(items, meshes);
  EXPECT_EQ(b.itemCount, 300u);
  EXPECT_TRUE(b.blended.indices.empty());
  EXPECT_FALSE(b.opaque.indices.empty());
}

TEST_F(StaticBatchTest, CarriesColourTextureLayerAndEmissive) {
  MeshItem m = piece(MeshKind::Box, {0, 0, 0});
  m.color = {0.2f, 0.4f, 0.6f, 1};
  m.texture = TextureKind::Stripes;
  m.emissive = true;
  StaticBatch b = mergeStatic({m}, meshes);
  // Without this the loop would pass on an empty mesh.
  ASSERT_FALSE(b.opaque.vertices.empty());
  for (const Vertex& v : b.opaque.vertices) {
    EXPECT_FLOAT_EQ(v.color.g, 0.4f);
    EXPECT_FLOAT_EQ(v.layer, static_cast<float>(TextureKind::Stripes));
    EXPECT_FLOAT_EQ(v.emissive, 1.0f);
  }
}

TEST_F(StaticBatchTest, TransformsPositionsAndUvTransform) {
  MeshItem m = piece(MeshKind::Box, {10, 0, -4}, {2, 1, 4});
  m.uvOffset = {0.5f, 0.25f};
  m.uvScale = {3, 2};
  StaticBatch b = mergeStatic({m}, meshes);
  for (const Vertex& v : b.opaque.vertices) {
    // Half the scale lies on each side of the centre: x is 10 ± 1 and z is -4 ± 2.
    EXPECT_GE(v.position.x, 9 - 1e-4f);
    EXPECT_LE(v.position.x, 11 + 1e-4f);
    EXPECT_GE(v.position.z, -6 - 1e-4f);
    EXPECT_LE(v.position.z, -2 + 1e-4f);
    // Scale is applied before offset: u = 1 gives 1 * 3 + 0.5 = 3.5, where the other order would
    // give 4.5.
    EXPECT_TRUE(v.uv.x == 0.5f || v.uv.x == 3.5f) << v.uv.x;
    EXPECT_TRUE(v.uv.y == 0.25f || v.uv.y == 2.25f) << v.uv.y;
  }
}

TEST_F(StaticBatchTest, NormalsStayPerpendicularUnderNonUniformScale) {
  // A ramp stretched 4x along Z has a slope normal of (0, 4, -1), not the unscaled (0, 1, -1).
  MeshItem m = piece(MeshKind::Wedge, {0, 0, 0}, {1, 1, 4});
  StaticBatch b = mergeStatic({m}, meshes);
  // Normalised this is about (0, 0.97, -0.24). A normal left at the unscaled slope would give a
  // dot product of only about 0.86 with it.
  Vec3 expect = normalize(Vec3{0, 4, -1});
  bool found = false;
  for (const Vertex& v : b.opaque.vertices)
    if (v.normal.y > 0.1f && v.normal.z < -0.1f) {
      found = true;
      EXPECT_NEAR(dot(v.normal, expect), 1.0f, 1e-4f);
    }
  EXPECT_TRUE(found);
}

TEST_F(StaticBatchTest, MirroredItemsKeepOutwardWinding) {
  MeshItem m = piece(MeshKind::Box, {0, 0, 0}, {-1, 1, 1});
  ASSERT_TRUE(isMirrored(m.model));
  StaticBatch b = mergeStatic({m}, meshes);
  const MeshData& d = b.opaque;
  for (size_t t = 0; t < d.indices.size() / 3; ++t) {
    const Vertex& a = d.vertices[d.indices[t * 3]];
    const Vertex& v1 = d.vertices[d.indices[t * 3 + 1]];
    const Vertex& v2 = d.vertices[d.indices[t * 3 + 2]];
    // The normal implied by the corner order. A negative scale on one axis turns triangles inside
    // out, so the merge has to reverse their order for this to agree with the stored normal.
    Vec3 wn = normalize(cross(v1.position - a.position, v2.position - a.position));
    EXPECT_GT(dot(wn, a.normal), 0.999f) << "triangle " << t;
    // Works because the box is centred on the origin, where an outward normal points the same way
    // as the position.
    EXPECT_GT(dot(a.normal, a.position), 0.0f) << "normal points inward";
  }
}

TEST_F(StaticBatchTest, WorldUvFollowsWorldPosition) {
  MeshItem m = piece(MeshKind::Plane, {20, 0, 30}, {10, 1, 10});
  m.worldUv = true;
  m.uvScale = {0.5f, 0.5f};
  StaticBatch b = mergeStatic({m}, meshes);
  for (const Vertex& v : b.opaque.vertices) {
    EXPECT_FLOAT_EQ(v.uv.x, v.position.x * 0.5f);
    EXPECT_FLOAT_EQ(v.uv.y, v.position.z * 0.5f);
  }
}

TEST(StaticHashTest, FollowsStaticItemsOnly) {
  std::vector<MeshItem> items = {piece(MeshKind::Box, {0, 0, 0}),
                                 piece(MeshKind::Box, {5, 0, 0}, {1, 1, 1}, false)};
  uint64_t h = staticContentHash(items);
  EXPECT_NE(h, 0u);
  items[1].model = Mat4::trs({7, 0, 0}, Quat{}, {1, 1, 1});  // the dynamic item moved
  EXPECT_EQ(staticContentHash(items), h);
  items[0].model = Mat4::trs({0, 1, 0}, Quat{}, {1, 1, 1});  // a static item moved
  EXPECT_NE(staticContentHash(items), h);
  // A new baseline, so that the colour change is judged apart from the move.
  uint64_t moved = staticContentHash(items);
  items[0].color.r = 0.5f;
  EXPECT_NE(staticContentHash(items), moved);
  items.push_back(piece(MeshKind::Cone, {0, 0, 0}));
  EXPECT_NE(staticContentHash(items), moved);
}

}  // namespace
}  // namespace ks::render
