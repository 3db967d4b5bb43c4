/*
 * Runs a level's countdown through its label: the start text is chosen by level number, parsed
 * back into seconds, then rewritten from the timer every frame. The label is thus both input and
 * output, and failing is decided by its rounded text, not by the timer's own value. LevelsTimer
 * must run before the parse, as onStart has it.
 */
#include "game/cosmetics/TimerTest.h"

#include <cmath>
#include <cstdio>
#include <cstdlib>

#include "engine/Runtime.h"
#include "engine/components/Ui.h"
#include "game/levels/route/GamePlay.h"
#include "game/menus/MainMenu.h"

namespace ks {

std::string TimerTest::levelTimeText(int n) {
  switch (n) {
    case 1:
      return "150";
    case 2:
    case 4:
    case 6:
    case 10:
    case 11:
    case 12:
      return "100";
    case 3:
      return "115";
    case 5:
    case 7:
    case 8:
      return "120";
    case 9:
      return "130";
    default:
      return "";
  }
}

std::string TimerTest::format(float seconds) {
  // Halves round away from zero; -0.4 still reads "00".
  long whole = std::lround(double(seconds));
  char buf[32];
  std::snprintf(buf, sizeof buf, whole < 0 ? "-%02ld" : "%02ld", whole < 0 ? -whole : whole);
  return buf;
}

void TimerTest::LevelsTimer() {
  const std::string t = levelTimeText(MainMenu::levelNo);
  if (!t.empty()) levelTime->set(t);
}

void TimerTest::onStart() {
  LevelsTimer();
  str = levelTime->text;
  // A scene text that is not a whole number gives no countdown: the level never times out.
  char* end = nullptr;
  const long seconds = std::strtol(str.c_str(), &end, 10);
  // strtol leaves end at the first character it can't use, so "90s" is refused. An empty text
  // would also end on the terminator, hence the separate test.
  const bool whole = !str.empty() && end && *end == '\0';
  timer = whole ? float(seconds) : 0;
  isTimer = whole;
  if (!whole) runtime().log().error("TimerTest: the level time '" + str + "' is not a number");
}

void TimerTest::onFrame() {
  timer -= float(runtime().clock().frameTime);
  levelTime->set(format(timer));
  // Through rounding, 0.49 already reads "00", so the level fails about half a second before the
  // timer reaches zero. Clearing isTimer keeps later frames that still read "00" from starting the
  // sequence again.
  if (levelTime->text == "00" && isTimer) {
    runtime().log().info("Level is failed beacause time is finished.");
    isTimer = false;
    startSequence("loadFail");
  }
}

Sequence TimerTest::loadFail() {
  runtime().setTimeScale(0);
  if (GamePlay* gp = GamePlay::Instance.get()) gp->LevelFail();
  co_return;
}

void TimerTest::describe(ClassBuilder<TimerTest>& c) {
  c.field("levelTime", &TimerTest::levelTime)
      .field("str", &TimerTest::str)
      .field("timer", &TimerTest::timer)
      .field("isTimer", &TimerTest::isTimer);
  c.operation("LevelsTimer", &TimerTest::LevelsTimer);
  c.sequence("loadFail", &TimerTest::loadFail);
}

}  // namespace ks
