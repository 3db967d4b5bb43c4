#include "engine/PrefStoreLog.h"

#include <cstdint>
#include <vector>

namespace ks {

namespace {

// The log's layout: a 32-byte header, then frames of a 24-byte header and one page each. Every
// number is stored big-endian; the checksums chain from the header through every frame.
constexpr size_t kHeaderSize = 32;
constexpr size_t kFrameHeaderSize = 24;
constexpr uint32_t kMagic = 0x377f0682;  // the low bit picks the checksums' word order
constexpr uint32_t kVersion = 3007000;

uint32_t bigEndian(const unsigned char* p) {
  return uint32_t(p[0]) << 24 | uint32_t(p[1]) << 16 | uint32_t(p[2]) << 8 | uint32_t(p[3]);
}
uint32_t littleEndian(const unsigned char* p) {
  return uint32_t(p[3]) << 24 | uint32_t(p[2]) << 16 | uint32_t(p[1]) << 8 | uint32_t(p[0]);
}
void putBigEndian(unsigned char* p, uint32_t v) {
  p[0] = static_cast<unsigned char>(v >> 24);
  p[1] = static_cast<unsigned char>(v >> 16);
  p[2] = static_cast<unsigned char>(v >> 8);
  p[3] = static_cast<unsigned char>(v);
}

struct Sum {
  uint32_t s0 = 0, s1 = 0;
  bool operator==(const Sum&) const = default;
};

Sum checksum(const unsigned char* data, size_t size, bool bigWords, Sum sum) {
  for (size_t i = 0; i + 8 <= size; i += 8) {
    const uint32_t x0 = bigWords ? bigEndian(data + i) : littleEndian(data + i);
    const uint32_t x1 = bigWords ? bigEndian(data + i + 4) : littleEndian(data + i + 4);
    sum.s0 += x0 + sum.s1;
    sum.s1 += x1 + sum.s0;
  }
  return sum;
}

Sum storedSum(const unsigned char* p) { return {bigEndian(p), bigEndian(p + 4)}; }

struct Frame {
  const unsigned char* at;
  uint32_t page() const { return bigEndian(at); }
  bool commits() const { return bigEndian(at + 4) != 0; }
  uint32_t salt1() const { return bigEndian(at + 8); }
  uint32_t salt2() const { return bigEndian(at + 12); }
  Sum stored() const { return storedSum(at + 16); }
};

/// The log taken apart; `usable` is false when its header gives no page size to read it by.
struct Layout {
  bool usable = false;
  bool headerSound = false;
  bool bigWords = false;
  size_t frameSize = 0;
  uint32_t salt1 = 0, salt2 = 0;
  std::vector<Frame> frames;
};

Layout lay(const std::string& bytes) {
  Layout l;
  if (bytes.size() < kHeaderSize) return l;
  const auto* data = reinterpret_cast<const unsigned char*>(bytes.data());
  const uint32_t magic = bigEndian(data);
  const uint32_t pageSize = bigEndian(data + 8);
  if ((magic & ~1u) != kMagic || bigEndian(data + 4) != kVersion || pageSize < 512 ||
      pageSize > 65536 || (pageSize & (pageSize - 1)) != 0)
    return l;
  l.usable = true;
  l.bigWords = (magic & 1) != 0;
  l.frameSize = kFrameHeaderSize + pageSize;
  l.headerSound = checksum(data, 24, l.bigWords, {}) == storedSum(data + 24);
  l.salt1 = bigEndian(data + 16);
  l.salt2 = bigEndian(data + 20);
  for (size_t at = kHeaderSize; at + l.frameSize <= bytes.size(); at += l.frameSize)
    l.frames.push_back(Frame{data + at});
  // A header that fails its own checksum still says which frames belong to it through the first
  // frame's salts, unless those salts are what was damaged.
  if (!l.headerSound && !l.frames.empty()) {
    l.salt1 = l.frames[0].salt1();
    l.salt2 = l.frames[0].salt2();
  }
  return l;
}

bool ours(const Layout& l, const Frame& f) {
  return f.salt1() == l.salt1 && f.salt2() == l.salt2 && f.page() != 0;
}

/// The frame's checksum from the one stored before it (the header's for the first frame).
Sum frameSum(const Layout& l, const Frame& f, Sum before) {
  Sum sum = checksum(f.at, 8, l.bigWords, before);
  return checksum(f.at + kFrameHeaderSize, l.frameSize - kFrameHeaderSize, l.bigWords, sum);
}

/// Index just past the last frame of this log that commits a write (0 when none does).
size_t committedEnd(const Layout& l) {
  size_t end = 0;
  for (size_t i = 0; i < l.frames.size(); ++i)
    if (ours(l, l.frames[i]) && l.frames[i].commits()) end = i + 1;
  return end;
}

/// The sum stored just before frame `i`: the header's or the previous frame's.
Sum sumBefore(const Layout& l, const unsigned char* data, size_t i) {
  return i == 0 ? storedSum(data + 24) : l.frames[i - 1].stored();
}

/// Frame `i` is whole: of this log and matching the sum stored just before it.
bool whole(const Layout& l, const unsigned char* data, size_t i) {
  const Frame& f = l.frames[i];
  return ours(l, f) && frameSum(l, f, sumBefore(l, data, i)) == f.stored();
}

/// A whole frame at `from` or later commits a write. A crash leaves no such frame past the end
/// of what SQLite reads: a write it cut short never committed, and a commit frame it cut in two
/// (its header written, its page not) is not whole. Damage does: the writes after it are intact.
bool wholeCommitFrom(const Layout& l, const unsigned char* data, size_t from) {
  for (size_t i = from; i < l.frames.size(); ++i)
    if (l.frames[i].commits() && whole(l, data, i)) return true;
  return false;
}

}  // namespace

StoreLogCheck checkStoreLog(const std::string& bytes) {
  StoreLogCheck check;
  const Layout l = lay(bytes);
  if (!l.usable) {
    // Too short to hold a frame is a log whose first write never got far; anything longer
    // that cannot be read is damage.
    if (bytes.size() >= kHeaderSize + kFrameHeaderSize + 512) {
      check.damaged = true;
      check.detail = "its header is not a log header";
    }
    return check;
  }
  const auto* data = reinterpret_cast<const unsigned char*>(bytes.data());
  if (!l.headerSound) {
    // SQLite reads nothing of a log whose header fails.
    check.damaged = wholeCommitFrom(l, data, 0);
    check.detail = "its header fails its checksum";
    return check;
  }
  Sum chain = storedSum(data + 24);
  for (size_t i = 0; i < l.frames.size(); ++i) {
    const Frame& f = l.frames[i];
    // A frame of an older round of the log: what SQLite reads ends here, soundly.
    if (f.salt1() != l.salt1 || f.salt2() != l.salt2) break;
    if (f.page() == 0 || frameSum(l, f, chain) != f.stored()) {
      check.damaged = wholeCommitFrom(l, data, i + 1);
      check.detail = "frame " + std::to_string(i + 1) + " of " + std::to_string(l.frames.size()) +
                     " fails its checksum";
      return check;
    }
    chain = f.stored();
  }
  return check;
}

std::string mendStoreLog(const std::string& bytes) {
  const Layout l = lay(bytes);
  if (!l.usable) return {};
  const auto* data = reinterpret_cast<const unsigned char*>(bytes.data());
  const size_t end = committedEnd(l);

  // A write (the frames up to and including its commit frame) is kept only when every frame of
  // it is whole: checked against the sum stored just before it, so one damaged frame costs its
  // own write and nothing after it.
  std::vector<const Frame*> kept;
  std::vector<const Frame*> write;
  bool writeWhole = true;
  for (size_t i = 0; i < end; ++i) {
    const Frame& f = l.frames[i];
    // The first frame chains from the header's sum, which may be what was damaged.
    writeWhole = writeWhole && (whole(l, data, i) || (i == 0 && !l.headerSound && ours(l, f)));
    write.push_back(&f);
    if (f.commits() && ours(l, f)) {
      if (writeWhole) kept.insert(kept.end(), write.begin(), write.end());
      write.clear();
      writeWhole = true;
    }
  }

  std::string out(bytes.substr(0, kHeaderSize));
  auto* header = reinterpret_cast<unsigned char*>(out.data());
  putBigEndian(header + 16, l.salt1);
  putBigEndian(header + 20, l.salt2);
  Sum chain = checksum(header, 24, l.bigWords, {});
  putBigEndian(header + 24, chain.s0);
  putBigEndian(header + 28, chain.s1);
  for (const Frame* f : kept) {
    std::string frame(reinterpret_cast<const char*>(f->at), l.frameSize);
    auto* p = reinterpret_cast<unsigned char*>(frame.data());
    chain = frameSum(l, Frame{p}, chain);
    putBigEndian(p + 16, chain.s0);
    putBigEndian(p + 20, chain.s1);
    out += frame;
  }
  return out;
}

}  // namespace ks
