// A recorded run plays back where the car was, stays small, and is never played on a level it
// was not driven on; the accuracy and time shown for a run.
#include <gtest/gtest.h>

#include <cmath>
#include <functional>

#include "game/state/LevelRecords.h"
#include "game/state/RunTrack.h"
#include "vehicle/BayJudge.h"

namespace ks {
namespace {

/// A drive of `steps` physics steps whose pose at step i is `at(i * 0.02)`.
RunTrack drive(int steps, const std::function<RunPose(float)>& at) {
  // The hash is what decode is later given to match, and the car number is nonzero because decode
  // refuses zero.
  RunTrack t;
  t.levelHash = 0x1234abcd5678ef00ull;
  t.carNumber = 3;
  for (int i = 0; i < steps; ++i) t.poses.push_back(at(float(i) * 0.02f));
  return t;
}

// The quaternion dot product is the cosine of half the angle. Its absolute value is taken because
// q and -q are the same rotation, and it is capped at 1 because rounding above that would make
// acos return NaN.
float angleBetween(const Quat& a, const Quat& b) {
  float d = std::abs(a.x * b.x + a.y * b.y + a.z * b.z + a.w * b.w);
  return 2 * std::acos(std::min(1.0f, d)) * kRadToDeg;
}

struct DriveCase {
  const char* name;
  int steps;
  std::function<RunPose(float)> at;
};

TEST(RunTrack, PlaysBackEveryStepWithinACentimetre) {
  const DriveCase cases[] = {
      {"standing", 200,
       [](float) {
         return RunPose{{3, 0.4f, -7}, Quat::euler(0, 40, 0)};
       }},
      {"accelerating away", 1500,
       [](float t) {
         // Reaches about 1350 m and 90 m/s after 30 s, so the distance between steps keeps
         // growing.
         return RunPose{{0, 0.4f, 1.5f * t * t}, Quat{}};
       }},
      {"a full circle and more", 2000,
       [](float t) {
         float a = t * 0.6f;  // rad/s: the heading turns through 0 and past 180 degrees
         return RunPose{{12 * std::sin(a), 0.4f, 12 * std::cos(a)},
                        Quat::euler(0, a * kRadToDeg + 90, 0)};
       }},
      {"over a ramp and a jump", 600,
       [](float t) {
         // The height meets at 4.4 when t is 4, but the pitch jumps there from -14 to 0 degrees.
         float y = t < 4 ? 0.4f + t : 4.4f - 4.9f * (t - 4) * (t - 4);
         return RunPose{{0, y, 15 * t}, Quat::euler(t < 4 ? -14 : 10 * (t - 4), 3 * t, 4 * t)};
       }},
      {"put back at a checkpoint", 400,
       [](float t) {
         // At 4 s the car jumps from z 32 to x -20, z 5 and turns round, so two neighbouring steps
         // lie far apart.
         return t < 4 ? RunPose{{0, 0.4f, 8 * t}, Quat{}}
                      : RunPose{{-20, 0.4f, 5 + 8 * (t - 4)}, Quat::euler(0, 180, 0)};
       }},
  };
  for (const auto& c : cases) {
    RunTrack in = drive(c.steps, c.at);
    RunTrack out;
    ASSERT_EQ(RunTrack::decode(in.encode(), in.levelHash, out), TrackRead::Ok) << c.name;
    // Fatal, because the loop below indexes both lists together.
    ASSERT_EQ(out.poses.size(), in.poses.size()) << c.name;
    EXPECT_EQ(out.carNumber, 3) << c.name;
    float worstMetres = 0, worstDegrees = 0;
    for (size_t i = 0; i < in.poses.size(); ++i) {
      Vec3 d = out.poses[i].position - in.poses[i].position;
      // The error is the largest on a single axis, not the straight distance.
      worstMetres = std::max({worstMetres, std::abs(d.x), std::abs(d.y), std::abs(d.z)});
      worstDegrees =
          std::max(worstDegrees, angleBetween(out.poses[i].rotation, in.poses[i].rotation));
    }
    EXPECT_LE(worstMetres, 0.0101f) << c.name;
    EXPECT_LE(worstDegrees, 0.1f) << c.name;
  }
}

TEST(RunTrack, ALongWanderingDriveStaysUnderSixteenKilobytes) {
  // Two and a half minutes (the longest mission's clock) of weaving at town speed.
  RunTrack t = drive(150 * 50, [](float s) {
    float heading = 40 * std::sin(s * 0.3f) + 15 * std::sin(s * 1.7f);
    // x and z stay 0 until the path is summed below.
    return RunPose{{0, 0.42f + 0.01f * std::sin(s * 9), 0}, Quat::euler(0, heading, 0)};
  });
  // Integrate the path so that position follows heading at 14 m/s.
  Vec3 p{};
  for (auto& pose : t.poses) {
    // Each step advances 0.28 m along the heading.
    p = p + pose.rotation.forward() * (14 * 0.02f);
    pose.position = {p.x, pose.position.y, p.z};
  }
  const std::string bytes = t.encode();
  // 7500 poses in 16384 bytes leaves under 2.2 bytes for each pose.
  EXPECT_LT(bytes.size(), 16u * 1024) << bytes.size();
  RunTrack back;
  EXPECT_EQ(RunTrack::decode(bytes, t.levelHash, back), TrackRead::Ok);
}

TEST(RunTrack, RefusesWhatItMustNotPlay) {
  RunTrack in = drive(300, [](float t) { return RunPose{{t, 0.4f, 2 * t}, Quat{}}; });
  const std::string good = in.encode();
  std::string badMagic = good;
  badMagic[0] = 'X';
  std::string tooLong = good;
  // The four bytes are alike, so the step count reads as 2139062143 in either byte order.
  tooLong[13] = tooLong[14] = tooLong[15] = tooLong[16] = char(0x7f);
  std::string noCar = good;
  noCar[12] = 0;
  struct Case {
    const char* name;
    std::string bytes;
    uint64_t hash;
    TrackRead want;
  } cases[] = {
      {"another level's run", good, in.levelHash + 1, TrackRead::OtherLevel},
      {"cut short", good.substr(0, good.size() / 2), in.levelHash, TrackRead::Damaged},
      {"cut inside the header", good.substr(0, 20), in.levelHash, TrackRead::Damaged},
      {"not a recording", "hello", in.levelHash, TrackRead::Damaged},
      {"wrong header", badMagic, in.levelHash, TrackRead::Damaged},
      {"more steps than a run can have", tooLong, in.levelHash, TrackRead::Damaged},
      {"no car", noCar, in.levelHash, TrackRead::Damaged},
  };
  for (const auto& c : cases) {
    RunTrack out;
    // Starts with a pose, so the check below proves that a refused decode empties the output.
    out.poses.push_back({});
    EXPECT_EQ(RunTrack::decode(c.bytes, c.hash, out), c.want) << c.name;
    EXPECT_TRUE(out.poses.empty()) << c.name;
  }
}

// The cases pin down the costs: 40 points at the sideways limit, 20 at the lengthwise limit and 40
// at the heading limit, with half the sideways limit costing 20. The sign of the sideways offset
// does not matter, and the result stops at 0.
TEST(StopAccuracy, CentredAndStraightIsFullMarksAndEachFaultCosts) {
  struct Case {
    const char* name;
    Vec3 offset;
    float headingOff;
    float want;
  } cases[] = {
      {"dead centre, straight", {0, 0, 0}, 0, 100},
      {"at the line across", {0.35f, 0, 0}, 0, 60},
      {"half way to the line across", {-0.175f, 0, 0}, 0, 80},
      {"at the end of the bay", {0, 0, -0.3f}, 0, 80},
      {"at the heading tolerance", {0, 0, 0}, 15, 60},
      {"past every limit", {1, 0, 1}, 40, 0},
  };
  for (const auto& c : cases)
    EXPECT_NEAR(stopAccuracy(c.offset, {0.35f, 0.3f}, c.headingOff, 15), c.want, 0.01f) << c.name;
}

// The input is in milliseconds: 65320 is 1 minute, 5 seconds and 32 hundredths. Minutes are not
// padded, seconds are.
TEST(RecordTimeText, MinutesSecondsHundredths) {
  EXPECT_EQ(recordTimeText(0), "0:00.00");
  EXPECT_EQ(recordTimeText(3380), "0:03.38");
  EXPECT_EQ(recordTimeText(65320), "1:05.32");
  EXPECT_EQ(recordTimeText(600000), "10:00.00");
}

}  // namespace
}  // namespace ks
