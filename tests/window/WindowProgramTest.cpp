// The real program in a window (a private Xvfb when no display is set): a demo scene drawn,
// screenshot, pixels where the scene puts things, and a click on a button through the
// window's input that runs the button's binding.
#include <gtest/gtest.h>
#include <sys/wait.h>

#include <algorithm>
#include <cstdio>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <set>
#include <string>
#include <vector>

#include "render/CameraMatrices.h"
#include "render/PngFile.h"
#include "render/VirtualDisplay.h"

namespace ks::render {
namespace {

namespace fs = std::filesystem;

struct Rgb {
  int r, g, b;
};

class WindowProgramTest : public ::testing::Test {
 protected:
  static void SetUpTestSuite() {
    display_ = new VirtualDisplay();
    const char* d = std::getenv("DISPLAY");
    if ((!d || !*d) && !VirtualDisplay::xvfbInstalled()) {
      skip_ = "no DISPLAY and Xvfb is not installed";
      return;
    }
    std::string error;
    if (!display_->ensure(&error)) setupError_ = error;
  }
  static void TearDownTestSuite() {
    delete display_;
    display_ = nullptr;
  }
  void SetUp() override {
    if (!skip_.empty()) GTEST_SKIP() << skip_;
    ASSERT_TRUE(setupError_.empty()) << setupError_;
    dir_ = fs::temp_directory_path() /
           ("kerbside_window_" + std::to_string(::getpid()) + "_" +
            ::testing::UnitTest::GetInstance()->current_test_info()->name());
    fs::create_directories(dir_);
  }
  void TearDown() override {
    if (!dir_.empty()) fs::remove_all(dir_);
  }

  /// Runs kerbside with `args`; returns its exit status, output in `out`.
  int run(const std::string& args, std::string& out) {
    std::string cmd = std::string(KERBSIDE_BINARY) + " --data-dir " + (dir_ / "data").string() +
                      " " + args + " 2>&1";
    FILE* p = popen(cmd.c_str(), "r");
    if (!p) return -1;
    char buf[4096];
    size_t n;
    while ((n = fread(buf, 1, sizeof buf, p)) > 0) out.append(buf, n);
    int status = pclose(p);
    return WIFEXITED(status) ? WEXITSTATUS(status) : -1;
  }
  static PngImage load(const fs::path& file) {
    PngImage img;
    std::string error;
    EXPECT_TRUE(readPng(file.string(), img, &error)) << error;
    return img;
  }
  static Rgb at(const PngImage& img, int x, int y) {
    size_t i = (static_cast<size_t>(y) * img.width + x) * 4;
    return {img.rgba[i], img.rgba[i + 1], img.rgba[i + 2]};
  }
  static size_t distinctColours(const PngImage& img) {
    std::set<uint32_t> seen;
    for (size_t i = 0; i + 3 < img.rgba.size(); i += 4 * 7)
      seen.insert(img.rgba[i] << 16 | img.rgba[i + 1] << 8 | img.rgba[i + 2]);
    return seen.size();
  }
  /// Pixels in a rect matching a test.
  template <class F>
  static int count(const PngImage& img, int x0, int y0, int x1, int y1, F f) {
    int n = 0;
    for (int y = y0; y < y1; ++y)
      for (int x = x0; x < x1; ++x) n += f(at(img, x, y)) ? 1 : 0;
    return n;
  }

  fs::path dir_;
  static inline VirtualDisplay* display_ = nullptr;
  static inline std::string skip_, setupError_;
};

TEST_F(WindowProgramTest, DemoSceneDrawsWhereItSaysAndAClickRunsTheButton) {
  const fs::path scene = fs::path(KERBSIDE_TEST_DIR) / "window" / "data" / "WindowDemo.json";
  const fs::path before = dir_ / "before.png", after = dir_ / "after.png";
  {
    std::ofstream s(dir_ / "click.scn");
    s << "scene " << scene.string() << "\n"
      << "frames 5\n"
      << "screenshot " << before.string() << "\n"
      << "expect active /Canvas/Banner\n"
      << "click 640 645\n"
      << "expect inactive /Canvas/Banner\n"
      << "frames 2\n"
      << "screenshot " << after.string() << "\n";
  }
  std::string out;
  ASSERT_EQ(run("--size 1280x720 --scenario " + (dir_ / "click.scn").string(), out), 0) << out;

  PngImage img = load(before);
  ASSERT_EQ(img.width, 1280);
  ASSERT_EQ(img.height, 720);
  EXPECT_GT(distinctColours(img), 100u) << "not blank";

  Rgb sky = at(img, 640, 3);
  EXPECT_GT(sky.b, 150);
  EXPECT_GT(sky.b, sky.r + 30) << "a noon sky at the top";

  // The car's body as the scene's camera sees it.
  Camera cam;
  cam.eye = {0, 6, -12};
  cam.rotation = Quat::euler(20, 0, 0);
  cam.fovY = 60;
  CameraMatrices m = cameraMatrices(cam, 1280, 720);
  ClipPoint c = project(m.viewProjection, {0, 0.85f, -1.75f});  // the body top behind the cabin
  int cx = static_cast<int>((c.x / c.w * 0.5f + 0.5f) * 1280);
  int cy = static_cast<int>((0.5f - c.y / c.w * 0.5f) * 720);
  Rgb car = at(img, cx, cy);
  EXPECT_GT(car.r, 100) << "at " << cx << "," << cy;
  EXPECT_GT(car.r, car.g * 2);
  EXPECT_GT(car.r, car.b * 2);

  // The button (300 x 90, 30 px above the bottom centre) with its white label.
  auto white = [](Rgb p) { return p.r > 220 && p.g > 220 && p.b > 220; };
  auto green = [](Rgb p) { return p.g > 150 && p.r < 80 && p.b < 120; };
  EXPECT_GT(count(img, 490, 600, 790, 690, white), 300) << "button text";
  EXPECT_GT(count(img, 490, 600, 790, 690, green), 8000) << "button face";
  EXPECT_LT(count(img, 0, 600, 400, 690, green), 50) << "nothing green beside it";

  auto yellow = [](Rgb p) { return p.r > 200 && p.g > 170 && p.b < 80; };
  EXPECT_GT(count(img, 390, 120, 890, 190, yellow), 200) << "banner text before the click";
  PngImage later = load(after);
  EXPECT_LT(count(later, 390, 120, 890, 190, yellow), 10) << "the click hid the banner";
}

TEST_F(WindowProgramTest, ScreenshotOfFrameNExits) {
  const fs::path shot = dir_ / "shot.png";
  std::string out;
  ASSERT_EQ(run("--size 800x450 --screenshot " + shot.string() + " --frames 3", out), 0) << out;
  ASSERT_TRUE(fs::exists(shot)) << out;
  PngImage img = load(shot);
  EXPECT_EQ(img.width, 800);
  EXPECT_EQ(img.height, 450);
  EXPECT_GT(distinctColours(img), 10u) << "not blank";
}

TEST_F(WindowProgramTest, QuittingClosesTheStoreAndKeepsTheExitStatus) {
  // A windowed game leaves without taking the window and the driver down, but its store is
  // closed as ever: the database's write-ahead log is folded in and removed only then.
  struct Case {
    std::string args;
    int status;
  };
  const fs::path shot = dir_ / "no such folder" / "shot.png";
  const Case cases[] = {{"--frames 3", 0},
                        {"--seconds 0.5", 0},
                        {"--frames 2 --screenshot '" + shot.string() + "'", 1}};
  for (const Case& c : cases) {
    SCOPED_TRACE(c.args);
    std::string out;
    EXPECT_EQ(run(c.args, out), c.status) << out;
    EXPECT_TRUE(fs::exists(dir_ / "data" / "progress.db")) << out;
    EXPECT_FALSE(fs::exists(dir_ / "data" / "progress.db-wal")) << "the store was not closed";
    EXPECT_FALSE(fs::exists(dir_ / "data" / "progress.db-shm")) << "the store was not closed";
  }
}

TEST_F(WindowProgramTest, ClickIsRefusedHeadless) {
  std::ofstream(dir_ / "headless.scn") << "click 10 10\n";
  std::string out;
  EXPECT_EQ(run("--headless --scenario " + (dir_ / "headless.scn").string(), out), 2) << out;
  EXPECT_NE(out.find("only in a windowed run"), std::string::npos) << out;
}

/// Runs kerbside with SDL's disk audio driver writing the device's sound (16-bit stereo) to
/// `raw`; returns the exit status, output in `out`.
int runHeard(const std::string& args, const fs::path& raw, const fs::path& data, std::string& out) {
  std::string cmd = "SDL_AUDIODRIVER=disk SDL_DISKAUDIOFILE=" + raw.string() + " " +
                    std::string(KERBSIDE_BINARY) + " --data-dir " + data.string() + " " + args +
                    " 2>&1";
  FILE* p = popen(cmd.c_str(), "r");
  if (!p) return -1;
  char buf[4096];
  size_t n;
  while ((n = fread(buf, 1, sizeof buf, p)) > 0) out.append(buf, n);
  int status = pclose(p);
  return WIFEXITED(status) ? WEXITSTATUS(status) : -1;
}

std::vector<int16_t> samplesOf(const fs::path& raw) {
  std::ifstream f(raw, std::ios::binary);
  std::vector<char> bytes((std::istreambuf_iterator<char>(f)), std::istreambuf_iterator<char>());
  std::vector<int16_t> out(bytes.size() / 2);
  if (!out.empty()) std::memcpy(out.data(), bytes.data(), out.size() * 2);
  return out;
}

TEST_F(WindowProgramTest, TheStoryTypesOutWithoutAnyWordMoving) {
  // A fresh install opens on the consent story, typed a character at a time. Two screenshots
  // while it types: every pixel of the story the first shows is unchanged in the second, which
  // shows more of it (a re-wrapped or re-centred text moves what was already there).
  const fs::path early = dir_ / "early.png", late = dir_ / "late.png";
  std::string out;
  ASSERT_EQ(run("--scene MainMenu --screenshot " + early.string() + " --frames 60", out), 0) << out;
  ASSERT_EQ(run("--scene MainMenu --screenshot " + late.string() + " --frames 240", out), 0) << out;
  PngImage a = load(early), b = load(late);
  ASSERT_EQ(a.width, b.width);
  auto white = [](Rgb c) { return c.r > 200 && c.g > 200 && c.b > 200; };
  // The story's box on the card, below the title.
  const int x0 = 170, y0 = 225, x1 = 1110, y1 = 560;
  const int shownEarly = count(a, x0, y0, x1, y1, white);
  const int shownLate = count(b, x0, y0, x1, y1, white);
  ASSERT_GT(shownEarly, 200) << "the story has begun by frame 60";
  ASSERT_GT(shownLate, shownEarly + 200) << "more of it by frame 240";
  int changed = 0;
  for (int y = y0; y < y1; ++y)
    for (int x = x0; x < x1; ++x) {
      Rgb p = at(a, x, y), q = at(b, x, y);
      if (white(p) && (p.r != q.r || p.g != q.g || p.b != q.b)) ++changed;
    }
  EXPECT_EQ(changed, 0) << "of " << shownEarly << " story pixels";
}

TEST_F(WindowProgramTest, MainMenuSoundPlaysWithHeadroom) {
  // A fresh install opens on the consent story, which types with ticking keys over the music;
  // three seconds of it as the player hears it.
  const fs::path raw = dir_ / "menu.raw";
  std::string out;
  ASSERT_EQ(runHeard("--scene MainMenu --seconds 3", raw, dir_ / "data", out), 0) << out;
  std::vector<int16_t> samples = samplesOf(raw);
  ASSERT_GT(samples.size(), size_t(2 * 22050 * 2)) << "at least two seconds of stereo sound";
  int peak = 0;
  size_t atFullScale = 0;
  for (int16_t v : samples) {
    const int a = std::abs(int(v));
    peak = std::max(peak, a);
    if (a >= 32767) ++atFullScale;
  }
  EXPECT_EQ(atFullScale, 0u) << "samples clipped at full scale";
  EXPECT_LT(peak, 29000) << "no headroom left";
  EXPECT_GT(peak, 1500) << "the music and the typing are heard";
}

TEST_F(WindowProgramTest, ThePlayersMasterVolumeReachesTheWindowedGame) {
  // The same menu as above with the master volume the player set to 0: nothing is heard.
  std::string out;
  std::ofstream(dir_ / "mute.scn") << "option set masterVolume 0\n";
  ASSERT_EQ(run("--headless --scenario " + (dir_ / "mute.scn").string(), out), 0) << out;
  const fs::path raw = dir_ / "muted.raw";
  ASSERT_EQ(runHeard("--scene MainMenu --seconds 2", raw, dir_ / "data", out), 0) << out;
  std::vector<int16_t> samples = samplesOf(raw);
  ASSERT_GT(samples.size(), size_t(22050 * 2)) << "at least a second of stereo sound";
  int peak = 0;
  for (int16_t v : samples) peak = std::max(peak, std::abs(int(v)));
  EXPECT_EQ(peak, 0);
}

TEST_F(WindowProgramTest, AWindowedScenarioPlaysRealSound) {
  const fs::path raw = dir_ / "scenario.raw";
  std::ofstream(dir_ / "menu.scn") << "scene MainMenu\nrun 1\n";
  std::string out;
  ASSERT_EQ(runHeard("--scenario " + (dir_ / "menu.scn").string(), raw, dir_ / "data", out), 0)
      << out;
  EXPECT_EQ(out.find("headless run"), std::string::npos) << out;
  std::vector<int16_t> samples = samplesOf(raw);
  int peak = 0;
  for (int16_t v : samples) peak = std::max(peak, std::abs(int(v)));
  EXPECT_GT(peak, 1500) << samples.size() << " samples written";
}

TEST_F(WindowProgramTest, OptionsScreenIsWorkedWithKeyEventsAlone) {
  // The scenario sends key events through the window's queue; each tab's screenshot shows that
  // tab focused (the focus colour on its button) and the others not.
  std::ifstream in(fs::path(KERBSIDE_TEST_DIR) / "window" / "data" / "OptionsByKeys.scn");
  std::string text((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
  for (size_t at; (at = text.find("SHOTS")) != std::string::npos;)
    text.replace(at, 5, dir_.string());
  std::ofstream(dir_ / "keys.scn") << text;
  std::string out;
  ASSERT_EQ(run("--scenario " + (dir_ / "keys.scn").string(), out), 0) << out;
  // The tab bar of a 1280 x 720 window: five buttons across 1100 px from x = 90, y 104..156.
  const float tabW = (1100 - 4 * 8) / 5.0f;
  auto isFocus = [](Rgb c) { return c.r > 230 && c.g > 170 && c.g < 225 && c.b < 90; };
  for (int shot = 0; shot < 5; ++shot) {
    SCOPED_TRACE("tab " + std::to_string(shot));
    PngImage img = load(dir_ / ("tab" + std::to_string(shot) + ".png"));
    ASSERT_EQ(img.width, 1280);
    for (int t = 0; t < 5; ++t) {
      int x = static_cast<int>(90 + t * (tabW + 8));
      int lit = count(img, x + 4, 108, x + 24, 114, isFocus);
      if (t == shot)
        EXPECT_GT(lit, 100) << "tab " << t;
      else
        EXPECT_EQ(lit, 0) << "tab " << t;
    }
  }
}

}  // namespace
}  // namespace ks::render
