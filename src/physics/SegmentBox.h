#pragma once
// Internal to the physics layer: many segments against a few boxes, fast. A box is taken into
// its own frame once; each segment is then a start and a run in that frame, and the slab test
// does its three axes at once.
#include <LinearMath/btTransform.h>

#include <algorithm>
#include <cstddef>
#include <cstring>

#if defined(__SSE2__)
#include <emmintrin.h>
#endif

namespace ks {

/// A box as the segment tests meet it: the rows of its rotation (a world vector taken into the
/// box's frame is the sum of the rows weighted by its coordinates), its origin and half size.
class LocalBox {
 public:
  LocalBox() = default;
  LocalBox(const btTransform& t, const btVector3& half) : origin_(t.getOrigin()) {
    const btMatrix3x3& r = t.getBasis();
    for (int i = 0; i < 3; ++i) row_[i] = Lanes(r[i].x(), r[i].y(), r[i].z(), 0);
    half_ = Lanes(half.x(), half.y(), half.z(), 1);
  }

  /// A point in the box's frame (the start of a segment).
  struct Point;
  Point local(const btVector3& worldPoint) const;

  /// The squared distance from a point in the box's frame to the box (0 inside it).
  btScalar distance2(const Point& p) const;

  /// The runs of segments from one point (a lane per segment, in the world) as a box turned
  /// like this one meets them: one over the run along each of its axes, four lanes to a block.
  /// Boxes turned exactly alike (a row of kerbs, parked cars set square) share one, so the
  /// divisions are done once for them all.
  struct Runs {
    static constexpr size_t kMaxLanes = 8;
    size_t lanes = 0;                            // a multiple of four
    alignas(16) float inv[kMaxLanes / 4][3][4];  // [block][axis][lane]
  };
  /// True when `other` is turned exactly as this box is (its runs are the same).
  bool turnedAs(const LocalBox& other) const;
  /// The runs `x`, `y`, `z` (`lanes` of them, a multiple of four, at most Runs::kMaxLanes) as
  /// this box meets them.
  void takeRuns(const float* x, const float* y, const float* z, size_t lanes, Runs& out) const;
  /// Segments from `from` (in this box's frame) along `runs` (taken by a box turned like this
  /// one): each `best` lane becomes the fraction where its segment enters the box when that
  /// is smaller.
  void enteredLanes(const Point& from, const Runs& runs, float* best) const;

  /// True when the segment from `from` (in this box's frame) along `run` (in the world) enters
  /// the box; `enter` gets the fraction of the run where it does (0 when it starts inside).
  bool entered(const Point& from, const btVector3& run, btScalar& enter) const;

 private:
#if defined(__SSE2__)
  using Lanes4 = __m128;
  static Lanes4 Lanes(float x, float y, float z, float w) { return _mm_setr_ps(x, y, z, w); }
#else
  struct Lanes4 {
    float v[4];
  };
  static Lanes4 Lanes(float x, float y, float z, float w) { return {{x, y, z, w}}; }
#endif
  Lanes4 row_[3]{};
  Lanes4 half_{};
  btVector3 origin_{0, 0, 0};

 public:
  struct Point {
    Lanes4 p;
  };
};

#if defined(__SSE2__)

inline LocalBox::Point LocalBox::local(const btVector3& worldPoint) const {
  const btVector3 d = worldPoint - origin_;
  __m128 p = _mm_mul_ps(_mm_set1_ps(d.x()), row_[0]);
  p = _mm_add_ps(p, _mm_mul_ps(_mm_set1_ps(d.y()), row_[1]));
  p = _mm_add_ps(p, _mm_mul_ps(_mm_set1_ps(d.z()), row_[2]));
  return {p};
}

inline bool LocalBox::entered(const Point& from, const btVector3& run, btScalar& enter) const {
  const __m128 sign = _mm_set1_ps(-0.0f);
  __m128 d = _mm_mul_ps(_mm_set1_ps(run.x()), row_[0]);
  d = _mm_add_ps(d, _mm_mul_ps(_mm_set1_ps(run.y()), row_[1]));
  d = _mm_add_ps(d, _mm_mul_ps(_mm_set1_ps(run.z()), row_[2]));
  d = _mm_add_ps(d, _mm_setr_ps(0, 0, 0, 1));  // the spare lane: a slab that never limits
  // An axis the segment runs (almost) flat to gets a tiny run of its own sign: that slab then
  // takes all of the segment or none of it.
  const __m128 magnitude = _mm_max_ps(_mm_andnot_ps(sign, d), _mm_set1_ps(1e-9f));
  const __m128 inv = _mm_div_ps(_mm_set1_ps(1), _mm_or_ps(magnitude, _mm_and_ps(sign, d)));
  const __m128 t0 = _mm_mul_ps(_mm_sub_ps(_mm_xor_ps(half_, sign), from.p), inv);
  const __m128 t1 = _mm_mul_ps(_mm_sub_ps(half_, from.p), inv);
  alignas(16) float in[4], out[4];
  _mm_store_ps(in, _mm_min_ps(t0, t1));
  _mm_store_ps(out, _mm_max_ps(t0, t1));
  const float e = std::max(std::max(in[0], in[1]), std::max(in[2], 0.0f));
  const float l = std::min(std::min(out[0], out[1]), std::min(out[2], 1.0f));
  enter = e;
  return e <= l;
}

inline bool LocalBox::turnedAs(const LocalBox& other) const {
  __m128i same = _mm_set1_epi32(-1);
  for (int i = 0; i < 3; ++i)
    same = _mm_and_si128(
        same, _mm_cmpeq_epi32(_mm_castps_si128(row_[i]), _mm_castps_si128(other.row_[i])));
  return _mm_movemask_epi8(same) == 0xffff;
}

inline void LocalBox::takeRuns(const float* x, const float* y, const float* z, size_t lanes,
                               Runs& out) const {
  const __m128 sign = _mm_set1_ps(-0.0f), tiny = _mm_set1_ps(1e-9f);
  alignas(16) float r[3][4];
  for (int i = 0; i < 3; ++i) _mm_store_ps(r[i], row_[i]);
  out.lanes = lanes;
  for (size_t k = 0; k < lanes; k += 4) {
    const __m128 rx = _mm_loadu_ps(x + k), ry = _mm_loadu_ps(y + k), rz = _mm_loadu_ps(z + k);
    for (int j = 0; j < 3; ++j) {
      // The runs along the box's axis j, each kept off zero with its own sign.
      __m128 d = _mm_add_ps(
          _mm_add_ps(_mm_mul_ps(rx, _mm_set1_ps(r[0][j])), _mm_mul_ps(ry, _mm_set1_ps(r[1][j]))),
          _mm_mul_ps(rz, _mm_set1_ps(r[2][j])));
      d = _mm_or_ps(_mm_max_ps(_mm_andnot_ps(sign, d), tiny), _mm_and_ps(sign, d));
      _mm_store_ps(out.inv[k / 4][j], _mm_div_ps(_mm_set1_ps(1), d));
    }
  }
}

inline void LocalBox::enteredLanes(const Point& from, const Runs& runs, float* best) const {
  alignas(16) float p[4], h[4];
  _mm_store_ps(p, from.p);
  _mm_store_ps(h, half_);
  // Per axis of the box: the slab's two faces seen from `from`.
  __m128 lo[3], hi[3];
  for (int j = 0; j < 3; ++j) {
    lo[j] = _mm_set1_ps(-h[j] - p[j]);
    hi[j] = _mm_set1_ps(h[j] - p[j]);
  }
  for (size_t k = 0; k < runs.lanes; k += 4) {
    __m128 enter = _mm_setzero_ps(), leave = _mm_set1_ps(1);
    for (int j = 0; j < 3; ++j) {
      const __m128 inv = _mm_load_ps(runs.inv[k / 4][j]);
      const __m128 t0 = _mm_mul_ps(lo[j], inv);
      const __m128 t1 = _mm_mul_ps(hi[j], inv);
      enter = _mm_max_ps(enter, _mm_min_ps(t0, t1));
      leave = _mm_min_ps(leave, _mm_max_ps(t0, t1));
    }
    const __m128 old = _mm_loadu_ps(best + k);
    const __m128 hit = _mm_and_ps(_mm_cmple_ps(enter, leave), _mm_cmplt_ps(enter, old));
    _mm_storeu_ps(best + k, _mm_or_ps(_mm_and_ps(hit, enter), _mm_andnot_ps(hit, old)));
  }
}

inline btScalar LocalBox::distance2(const Point& p) const {
  const __m128 sign = _mm_set1_ps(-0.0f);
  const __m128 out = _mm_max_ps(_mm_sub_ps(_mm_andnot_ps(sign, p.p), half_), _mm_setzero_ps());
  alignas(16) float o[4];
  _mm_store_ps(o, _mm_mul_ps(out, out));
  return o[0] + o[1] + o[2];
}

#else

inline LocalBox::Point LocalBox::local(const btVector3& worldPoint) const {
  const btVector3 d = worldPoint - origin_;
  Point out{};
  for (int j = 0; j < 4; ++j)
    out.p.v[j] = d.x() * row_[0].v[j] + d.y() * row_[1].v[j] + d.z() * row_[2].v[j];
  return out;
}

inline bool LocalBox::entered(const Point& from, const btVector3& run, btScalar& enter) const {
  float e = 0, l = 1;
  for (int j = 0; j < 3; ++j) {
    float d = run.x() * row_[0].v[j] + run.y() * row_[1].v[j] + run.z() * row_[2].v[j];
    if (std::abs(d) < 1e-9f) d = d < 0 ? -1e-9f : 1e-9f;
    const float t0 = (-half_.v[j] - from.p.v[j]) / d, t1 = (half_.v[j] - from.p.v[j]) / d;
    e = std::max(e, std::min(t0, t1));
    l = std::min(l, std::max(t0, t1));
  }
  enter = e;
  return e <= l;
}

inline bool LocalBox::turnedAs(const LocalBox& other) const {
  return std::memcmp(row_, other.row_, sizeof row_) == 0;
}

inline void LocalBox::takeRuns(const float* x, const float* y, const float* z, size_t lanes,
                               Runs& out) const {
  out.lanes = lanes;
  for (size_t k = 0; k < lanes; ++k)
    for (int j = 0; j < 3; ++j) {
      float d = (x[k] * row_[0].v[j] + y[k] * row_[1].v[j]) + z[k] * row_[2].v[j];
      if (std::abs(d) < 1e-9f) d = d < 0 ? -1e-9f : 1e-9f;
      out.inv[k / 4][j][k % 4] = 1 / d;
    }
}

inline void LocalBox::enteredLanes(const Point& from, const Runs& runs, float* best) const {
  for (size_t k = 0; k < runs.lanes; ++k) {
    float e = 0, l = 1;
    for (int j = 0; j < 3; ++j) {
      const float inv = runs.inv[k / 4][j][k % 4];
      const float t0 = (-half_.v[j] - from.p.v[j]) * inv, t1 = (half_.v[j] - from.p.v[j]) * inv;
      e = std::max(e, std::min(t0, t1));
      l = std::min(l, std::max(t0, t1));
    }
    if (e <= l && e < best[k]) best[k] = e;
  }
}

inline btScalar LocalBox::distance2(const Point& p) const {
  float d2 = 0;
  for (int j = 0; j < 3; ++j) {
    const float out = std::max(std::abs(p.p.v[j]) - half_.v[j], 0.0f);
    d2 += out * out;
  }
  return d2;
}

#endif

}  // namespace ks
