// The story typewriter, the arrow hint, the turning camera and car, and the level group selector.
#include <cmath>

#include "FrontendFixture.h"
#include "game/menus/AutoType.h"
#include "game/menus/RotateCar.h"
#include "game/selection/LevelSeletion.h"

namespace ks::test {
namespace {

// Plays small menu effects on one data scene and compares what is visible after measured game time
// or counted frames. SetUp loads the scene without running a frame, so a test can also see the
// state right after creation. Timed tests sample between two expected changes, because a wait ends
// on a frame boundary and not at its exact time. Stories are judged by their text, their sound
// count and the two objects revealed at the end.
class Decorations : public Frontend {
 protected:
  void SetUp() override {
    Frontend::SetUp();
    enterData("decorations.json");
  }
  int sounds(const std::string& path) { return at(path).get<AudioSource>()->oneShotCount; }
  // Both objects must switch together; a mismatch is reported under the story's name and counts as
  // not revealed.
  bool revealed(const std::string& name) {
    bool pp = active("/" + name + "/Pp"), agree = active("/" + name + "/Agree");
    EXPECT_EQ(pp, agree) << name;
    return pp && agree;
  }
};

TEST_F(Decorations, EmptyStoryRevealsAtOnceWithoutSound) {
  EXPECT_TRUE(revealed("Empty"));
  EXPECT_EQ(sounds("/Empty"), 0);
}

TEST_F(Decorations, StoryOfNCharactersTakesNWaitsAndNSounds) {
  EXPECT_EQ(text("/Hi"), "H");  // the first character shows on creation
  EXPECT_FALSE(revealed("Hi"));
  std::vector<std::string> seen;
  // The samples fall at 0.15, 0.25 and 0.35 s. The first two waits add "i" and "!"; the third adds
  // no text but still plays a sound and ends with the reveal.
  gameSeconds(0.05);  // sample half-way between two characters
  for (int i = 0; i < 3; ++i) {
    gameSeconds(0.1);
    seen.push_back(text("/Hi"));
    EXPECT_EQ(sounds("/Hi"), i + 1);
  }
  EXPECT_EQ(seen, (std::vector<std::string>{"Hi", "Hi!", "Hi!"}));
  EXPECT_TRUE(revealed("Hi"));
  gameSeconds(0.5);
  EXPECT_EQ(sounds("/Hi"), 3);  // nothing after the reveal
}

TEST_F(Decorations, ZeroDelayTypesOneCharacterPerFrame) {
  std::vector<std::string> seen{text("/Quick")};
  // Three frames complete "abcd"; the fourth is the last wait, which changes no text and reveals
  // the objects.
  for (int i = 0; i < 4; ++i) {
    frames(1);
    seen.push_back(text("/Quick"));
  }
  EXPECT_EQ(seen, (std::vector<std::string>{"a", "ab", "abc", "abcd", "abcd"}));
  EXPECT_TRUE(revealed("Quick"));
}

TEST_F(Decorations, APairOfUnitsShowsAsOneCharacter) {
  // "a", then the first half of the pair (nothing new), then the whole emoji, then "b".
  std::vector<std::string> seen{text("/Pair")};
  gameSeconds(0.05);
  for (int i = 0; i < 3; ++i) {
    gameSeconds(0.1);
    seen.push_back(text("/Pair"));
  }
  EXPECT_EQ(seen, (std::vector<std::string>{"a", "a", "a\U0001F600", "a\U0001F600b"}));
  gameSeconds(0.2);  // each wait may end a frame late: allow for it
  EXPECT_TRUE(revealed("Pair"));
  EXPECT_EQ(sounds("/Pair"), 4);  // four 16-bit units
}

TEST_F(Decorations, StoryFirstShownLaterStartsThen) {
  gameSeconds(1);
  EXPECT_EQ(at("/LaterStory/Story").get<Text>()->text, "xyz");  // not created yet
  at("/LaterStory").setActive(true);
  EXPECT_EQ(text("/LaterStory/Story"), "x");
  // Three waits of 0.1 s fit in here: "xy", "xyz", then the reveal. The second spent hidden
  // beforehand does not count.
  gameSeconds(0.35);
  EXPECT_EQ(text("/LaterStory/Story"), "xyz");
  EXPECT_TRUE(active("/LaterStory/Story/Pp"));
}

TEST_F(Decorations, HidingTheStoryDoesNotRestartIt) {
  gameSeconds(0.15);
  EXPECT_EQ(text("/Hi"), "Hi");
  // Hiding ends the typing for good: showing the story again neither resumes nor restarts it, so
  // the text stays at "Hi" and the reveal never comes.
  at("/Hi").setActive(false);
  at("/Hi").setActive(true);
  gameSeconds(1);
  EXPECT_EQ(text("/Hi"), "Hi");
  EXPECT_FALSE(revealed("Hi"));
}

TEST_F(Decorations, UnitsOfUtf8Text) {
  EXPECT_EQ(AutoType::unitsOf("ab").size(), 2u);
  EXPECT_EQ(AutoType::unitsOf("\xC3\xA9").size(), 1u);          // é
  EXPECT_EQ(AutoType::unitsOf("\xF0\x9F\x98\x80").size(), 2u);  // one pair
  // The literal is split because "\xFFa" would be read as one hex escape that swallows the letter.
  EXPECT_EQ(AutoType::unitsOf("\xFF"
                              "a"),
            std::u16string(u"\uFFFDa"));  // a stray byte
}

TEST_F(Decorations, ArrowsShowTheirFramesInTurn) {
  // Returns 1 to 3 when exactly one arrow is shown, otherwise minus the number shown (0 for none),
  // so an overlap can't pass as a valid frame.
  auto frame = [&] {
    int shown = 0, which = 0;
    const char* names[] = {"One", "Two", "Three"};
    for (int i = 0; i < 3; ++i)
      if (active(std::string("/Arrows/") + names[i])) {
        ++shown;
        which = i + 1;
      }
    return shown == 1 ? which : -shown;
  };
  std::vector<int> seen;
  frames(1);  // start
  seen.push_back(frame());
  for (int i = 0; i < 4; ++i) {
    gameSeconds(0.5);
    seen.push_back(frame());
  }
  EXPECT_EQ(seen, (std::vector<int>{1, 2, 3, 1, 2}));
}

TEST_F(Decorations, ArrowsWithSpeedZeroAdvanceEveryFrame) {
  std::vector<std::string> seen;
  for (int i = 0; i < 4; ++i) {
    frames(1);
    seen.push_back(active("/FastArrows/One") ? "1" : active("/FastArrows/Two") ? "2" : "3");
  }
  EXPECT_EQ(seen, (std::vector<std::string>{"1", "2", "3", "1"}));
}

TEST_F(Decorations, ArrowsStopWhileTimeStandsStill) {
  frames(1);
  rt().setTimeScale(0);
  // At the half-second pace tested above, these two seconds would bring four changes and end on
  // "Two".
  frames(120);
  EXPECT_TRUE(active("/Arrows/One"));
}

TEST_F(Decorations, RotateCamTurnsBySpeedTimesTheSmoothedFrameEachStep) {
  frames(60);  // one second: 50 physics steps of 36 x 1/60 degrees
  // 50 steps of 0.6 degrees make 30, the same heading expected after the frames at time scale 0.
  EXPECT_NEAR(at("/Spinner").localRotation().yawDegrees(), 50 * 36.0 / 60, 1e-3);
  rt().setTimeScale(0);
  frames(30);
  EXPECT_NEAR(at("/Spinner").localRotation().yawDegrees(), 30, 1e-3);
}

TEST_F(Decorations, RotateCarInterpolatesTheHeadingAndKeepsThePitch) {
  RotateCar& r = script<RotateCar>("/Turner");
  Entity& e = at("/Turner");
  frames(1);  // t was 0: no turn
  EXPECT_NEAR(e.localRotation().yawDegrees(), 0, 1e-3);
  EXPECT_NEAR(r.t, 1.0 / 120, 1e-6);
  // The steps are 1.5 and 3 degrees, 4.5 together; the next frame adds 180 x 3/120 = 4.5 and gives
  // 9.
  frames(2);  // + 180 x 1/120, + 180 x 2/120
  EXPECT_NEAR(e.localRotation().yawDegrees(), 4.5, 1e-2);
  Vec3 f = e.localRotation().forward();
  // A forward vector that points down has a negative y, so the sign is turned to read a downward
  // pitch as positive.
  EXPECT_NEAR(std::asin(-f.y) * kRadToDeg, 10, 1e-2);  // pitch kept
  frames(1);
  EXPECT_NEAR(e.localRotation().yawDegrees(), 9.0, 1e-2);
  EXPECT_NEAR(at("/Idle").localRotation().yawDegrees(), 30, 1e-3);
}

TEST_F(Decorations, LevelGroupOfTheChosenMissionOnly) {
  struct Case {
    int levelNo;
    int shown;  // 0: none
  } cases[] = {{3, 3}, {1, 1}, {5, 5}, {0, 0}, {6, 0}, {-2, 0}};
  // The cases run on the same scene without a reload, so each also checks that the group shown by
  // the one before is hidden again, as with 5 followed by 0.
  for (auto& c : cases) {
    SCOPED_TRACE(c.levelNo);
    MainMenu::levelNo = c.levelNo;
    script<LevelSeletion>("/Groups").selectLevel();
    for (int g = 1; g <= 5; ++g)
      EXPECT_EQ(active("/Groups/G" + std::to_string(g)), g == c.shown) << g;
  }
}

}  // namespace
}  // namespace ks::test
