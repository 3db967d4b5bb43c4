#include <gtest/gtest.h>

#include "audio/ClipLibrary.h"

namespace ks {

// Headless runs time their sounds with the low-rate library: it must know every clip by the
// same name and length as the one the player hears.
TEST(SilentTiming, HoldsEveryClipWithItsAudibleLength) {
  auto heard = ClipLibrary::standard();
  auto timing = ClipLibrary::silentTiming();
  ASSERT_EQ(timing->names(), heard->names());
  for (const AudioClip& clip : heard->clips()) {
    const AudioClip* t = timing->find(clip.name);
    ASSERT_NE(t, nullptr) << clip.name;
    EXPECT_NEAR(t->seconds(), clip.seconds(), 2.0 / ClipLibrary::kTimingRate) << clip.name;
  }
}

}  // namespace ks
