#pragma once
// A recorded run: the car's pose at every physics step, packed small enough to keep in the
// saved progress (a few KB a level) and tied to the level it was driven on.
#include <cstdint>
#include <string>
#include <vector>

#include "engine/Math.h"

namespace ks {

/// One physics step's pose of the car's object.
struct RunPose {
  Vec3 position;
  Quat rotation;
};

/// What reading a recording found.
enum class TrackRead {
  Ok,
  OtherLevel,  ///< recorded on another version of the level: never to be played
  Damaged,     ///< not a recording this game wrote (cut short, wrong header, too long)
};

/// The packed form. Each of the seven channels (position in centimetres, the rotation's four
/// components in 1/8192) is predicted from its last two values as if it moved on steadily;
/// a step stores only the correction, and none while the prediction stays within one unit
/// of the truth, as an Exp-Golomb code of a few bits. So a steady drive costs about a byte a
/// step and the played-back pose is never more than a centimetre off the recorded one.
class RunTrack {
 public:
  static constexpr uint32_t kMaxSteps = 50 * 60 * 20;  ///< twenty minutes of physics steps
  static constexpr float kMetreUnits = 100;            ///< position units per metre
  static constexpr float kRotationUnits = 8192;        ///< rotation units per 1.0

  uint64_t levelHash = 0;  ///< the level's content (levelContentHash) it was driven on
  int carNumber = 1;       ///< the car driven: 1..4, 5 the bus
  std::vector<RunPose> poses;

  /// The bytes to store.
  std::string encode() const;
  /// Reads `bytes` into `out`; anything but Ok leaves `out` empty. A recording whose level
  /// hash is not `expectedHash` is OtherLevel.
  static TrackRead decode(const std::string& bytes, uint64_t expectedHash, RunTrack& out);
};

}  // namespace ks
