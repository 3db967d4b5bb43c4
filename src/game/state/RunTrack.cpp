/*
 * Packs a recorded run into a byte string and reads it back. A fixed header and the first pose in
 * whole units come first, then a bit stream with one correction per channel for each later step.
 * Encoder and decoder run the same integer prediction from the same two past values, so a change
 * to the arithmetic, the channel order or the layout on one side must be made on the other.
 */
#include "game/state/RunTrack.h"

#include <algorithm>
#include <array>
#include <cmath>

namespace ks {

namespace {

constexpr char kMagic[4] = {'K', 'S', 'R', '1'};
constexpr int kChannels = 7;
// 45 bytes: magic, level hash, car, step count and the first pose's seven channels. A run with no
// steps stops after the first 17.
constexpr size_t kHeaderBytes = 4 + 8 + 1 + 4 + kChannels * 4;
using Units = std::array<int64_t, kChannels>;

/// A pose in (fractional) units.
std::array<double, kChannels> unitsOf(const RunPose& p) {
  const Quat q = p.rotation.normalized();
  const double m = RunTrack::kMetreUnits, r = RunTrack::kRotationUnits;
  return {p.position.x * m, p.position.y * m, p.position.z * m, q.x * r, q.y * r, q.z * r, q.w * r};
}

RunPose poseOf(const Units& u) {
  const float m = RunTrack::kMetreUnits, r = RunTrack::kRotationUnits;
  return {{float(u[0]) / m, float(u[1]) / m, float(u[2]) / m},
          Quat{float(u[3]) / r, float(u[4]) / r, float(u[5]) / r, float(u[6]) / r}.normalized()};
}

class BitWriter {
 public:
  explicit BitWriter(std::string& out) : out_(out) {}
  void bit(int b) {
    if (used_ == 0) out_.push_back('\0');
    if (b) out_.back() = char(uint8_t(out_.back()) | (0x80u >> used_));
    used_ = (used_ + 1) & 7;
  }
  /// Exp-Golomb code of a signed value (zig-zag: 0, -1, 1, -2, 2 -> 0, 1, 2, 3, 4).
  void number(int64_t v) {
    // Adding 1 before negating keeps the lowest int64 from overflowing. For -2, z is 3 and n is 4
    // (binary 100), so two zeros go ahead of it: 00100. A zero correction costs the single bit 1.
    uint64_t z = v < 0 ? (uint64_t(-(v + 1)) << 1) | 1 : uint64_t(v) << 1;
    uint64_t n = z + 1;
    int len = 0;
    while ((n >> len) > 1) ++len;
    for (int i = 0; i < len; ++i) bit(0);
    for (int i = len; i >= 0; --i) bit(int((n >> i) & 1));
  }

 private:
  std::string& out_;
  int used_ = 0;
};

class BitReader {
 public:
  BitReader(const std::string& in, size_t from) : in_(in), pos_(from * 8) {}
  bool bit(int& b) {
    if (pos_ >= in_.size() * 8) return false;
    b = (uint8_t(in_[pos_ / 8]) >> (7 - pos_ % 8)) & 1;
    ++pos_;
    return true;
  }
  bool number(int64_t& v) {
    int len = 0, b = 0;
    for (;;) {
      if (!bit(b)) return false;
      if (b) break;
      // The limit also keeps n below 2^41, so the shifts below cannot overflow.
      if (++len > 40) return false;  // no correction is that large: not ours
    }
    // Starts at 1 because the bit that ended the run of zeros was the number's own leading 1.
    uint64_t n = 1;
    for (int i = 0; i < len; ++i) {
      if (!bit(b)) return false;
      n = (n << 1) | uint64_t(b);
    }
    uint64_t z = n - 1;
    v = (z & 1) ? -int64_t(z >> 1) - 1 : int64_t(z >> 1);
    return true;
  }

 private:
  const std::string& in_;
  size_t pos_;
};

void putInt(std::string& out, uint64_t v, int bytes) {
  for (int i = 0; i < bytes; ++i) out.push_back(char((v >> (8 * i)) & 0xff));
}

// Lowest byte first, as putInt writes it. There is no bounds check here, so the caller must have
// checked the length.
uint64_t getInt(const std::string& in, size_t at, int bytes) {
  uint64_t v = 0;
  for (int i = 0; i < bytes; ++i) v |= uint64_t(uint8_t(in[at + size_t(i)])) << (8 * i);
  return v;
}

}  // namespace

std::string RunTrack::encode() const {
  std::string out(kMagic, 4);
  putInt(out, levelHash, 8);
  putInt(out, uint64_t(carNumber & 0xff), 1);
  const size_t steps = std::min<size_t>(poses.size(), kMaxSteps);
  putInt(out, steps, 4);
  if (steps == 0) return out;

  Units prev{}, last{};
  auto first = unitsOf(poses[0]);
  for (int c = 0; c < kChannels; ++c) {
    // Equal values make the first prediction "standing still"; decode starts the same way.
    last[size_t(c)] = prev[size_t(c)] = std::llround(first[size_t(c)]);
    putInt(out, uint64_t(uint32_t(int32_t(last[size_t(c)]))), 4);
  }
  BitWriter bits(out);
  for (size_t i = 1; i < steps; ++i) {
    // q and -q are the same turn: the sign nearest the last one keeps the channels smooth.
    auto want = unitsOf(poses[i]);
    if (want[3] * double(last[3]) + want[4] * double(last[4]) + want[5] * double(last[5]) +
            want[6] * double(last[6]) <
        0)
      for (int c = 3; c < kChannels; ++c) want[size_t(c)] = -want[size_t(c)];
    for (int c = 0; c < kChannels; ++c) {
      const size_t k = size_t(c);
      // With prev 100 and last 130 the guess is 160. A true 160.8 stores 0 and keeps 160; a true
      // 163.4 stores 3 and keeps 163.
      const int64_t guess = 2 * last[k] - prev[k];
      const double off = want[k] - double(guess);
      const int64_t fix = std::abs(off) <= 1.0 ? 0 : std::llround(off);
      bits.number(fix);
      prev[k] = last[k];
      // Carries on from the rebuilt value, not the true one, which is all the decoder has;
      // otherwise the errors would add up from step to step.
      last[k] = guess + fix;
    }
  }
  return out;
}

TrackRead RunTrack::decode(const std::string& bytes, uint64_t expectedHash, RunTrack& out) {
  out = RunTrack{};
  if (bytes.size() < 4 + 8 + 1 + 4 || bytes.compare(0, 4, kMagic, 4) != 0)
    return TrackRead::Damaged;
  const uint64_t hash = getInt(bytes, 4, 8);
  const int car = int(getInt(bytes, 12, 1));
  const uint64_t steps = getInt(bytes, 13, 4);
  // Checked before the reserve below, so a damaged count cannot ask for a huge allocation.
  if (steps > kMaxSteps || car < 1) return TrackRead::Damaged;
  if (hash != expectedHash) return TrackRead::OtherLevel;
  RunTrack t;
  t.levelHash = hash;
  t.carNumber = car;
  if (steps > 0) {
    if (bytes.size() < kHeaderBytes) return TrackRead::Damaged;
    Units prev{}, last{};
    for (int c = 0; c < kChannels; ++c)
      last[size_t(c)] = prev[size_t(c)] = int32_t(uint32_t(getInt(bytes, 17 + size_t(c) * 4, 4)));
    t.poses.reserve(steps);
    t.poses.push_back(poseOf(last));
    BitReader bits(bytes, kHeaderBytes);
    for (uint64_t i = 1; i < steps; ++i) {
      for (int c = 0; c < kChannels; ++c) {
        const size_t k = size_t(c);
        int64_t fix = 0;
        if (!bits.number(fix)) return TrackRead::Damaged;
        const int64_t next = 2 * last[k] - prev[k] + fix;
        // Keeps both past values within 2^31, so the next prediction stays far inside int64.
        if (std::abs(next) > (int64_t(1) << 31)) return TrackRead::Damaged;
        prev[k] = last[k];
        last[k] = next;
      }
      t.poses.push_back(poseOf(last));
    }
  }
  out = std::move(t);
  return TrackRead::Ok;
}

}  // namespace ks
