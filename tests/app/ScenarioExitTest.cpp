// The program's exit status and its one-line reasons, run as a player or CI would run it.
#include <gtest/gtest.h>
#include <sys/wait.h>

#include <array>
#include <cstdio>
#include <filesystem>
#include <fstream>
#include <string>

#include "app/ScenarioRunner.h"

namespace {

// Runs the built program as a child process and checks its exit status and the text it prints. The
// tests expect 0 for success, 1 for an expectation or action that fails while a scenario runs, and
// 2 for input that cannot be used. scenarioFile() writes a script to a temporary folder,
// runKerbside() runs the program with it and collects the result, and tables of cases pair
// arguments with a status and a piece of the output.
struct RunResult {
  // The program's exit code, or -1 if it could not be started or did not end by a normal exit.
  int status;
  std::string output;
};

// The arguments reach the shell as written, which splits them at spaces, so a path in them must
// hold no spaces or shell characters. Standard error is joined to standard output because the
// tests look for messages from both in one string.
RunResult runKerbside(const std::string& args) {
  std::string cmd = std::string(KERBSIDE_BINARY) + " " + args + " 2>&1";
  FILE* p = popen(cmd.c_str(), "r");
  RunResult r{-1, ""};
  if (!p) return r;
  // fgets fills at most 511 characters at a time; a longer line arrives in pieces, and appending
  // them puts it together again.
  std::array<char, 512> buf;
  while (fgets(buf.data(), buf.size(), p)) r.output += buf.data();
  // Waits for the child to end and returns a wait status, not the exit code, so it has to be
  // unpacked: on Linux, exit code 2 arrives here as 512. A child killed by a signal has no exit
  // code and becomes -1, which no case expects, so a crash fails the test.
  int st = pclose(p);
  r.status = WIFEXITED(st) ? WEXITSTATUS(st) : -1;
  return r;
}

// Call it from inside a running test: the folder takes its name from the current test, and outside
// one current_test_info() is null. Returns the full path of the script.
std::string scenarioFile(const std::string& name, const std::string& text) {
  // One folder per test: CTest runs the tests of this file side by side.
  auto dir = std::filesystem::temp_directory_path() /
             ("ks-scenario-exit-" +
              std::string(::testing::UnitTest::GetInstance()->current_test_info()->name()));
  std::filesystem::create_directories(dir);
  // The scene lies beside the script so that a line "scene runner-scene.json" can name it without
  // a folder. Overwriting is needed because one test calls this many times and an earlier run may
  // have left the folder; without it copy_file throws when the target exists.
  std::filesystem::copy_file(std::string(KERBSIDE_TEST_DIR) + "/scenarios/runner/runner-scene.json",
                             dir / "runner-scene.json",
                             std::filesystem::copy_options::overwrite_existing);
  auto f = dir / name;
  // The unnamed stream is destroyed at the end of this statement, which writes out and closes the
  // file before the program is started to read it.
  std::ofstream(f) << text;
  return f.string();
}

TEST(ExitStatus, ReportsSuccessFailedExpectationsAndBadInput) {
  struct Case {
    const char* what;
    std::string args;
    int status;
    // A piece that must occur somewhere in the output, not the whole of it.
    const char* says;
  } cases[] = {
      {"help", "--help", 0, "usage: kerbside"},
      {"help names the version flag", "--help", 0, "--version"},
      {"version", "--version", 0, "kerbside 1."},
      {"unknown flag", "--fly", 2, "unknown option '--fly'"},
      {"bad number", "--frames many", 2, "--frames"},
      {"bad size", "--size 12by7", 2, "--size"},
      {"unknown scene", "--headless --scene Nowhere --frames 1", 2, "Nowhere"},
      {"passing scenario",
       "--headless --scenario " + scenarioFile("pass.scn", "scene runner-scene.json\nframes 2\n"),
       0, "scenario passed"},
      {"failed expectation names the line and what was seen",
       "--headless --scenario " +
           scenarioFile("fail.scn",
                        "scene runner-scene.json\n# comment\nexpect active /Canvas/Panel\n"),
       1, "fail.scn:3: expect active /Canvas/Panel: '/Canvas/Panel' is inactive"},
      {"pressing an inactive button fails",
       "--headless --scenario " +
           scenarioFile("press.scn", "scene runner-scene.json\npress /Canvas/Panel/Close\n"),
       1, "not active in the scene"},
      {"pressing an unpressable button fails",
       "--headless --scenario " +
           scenarioFile("locked.scn", "scene runner-scene.json\npress /Canvas/Locked\n"),
       1, "not pressable"},
      {"unknown command is bad data",
       "--headless --scenario " + scenarioFile("bad.scn", "scene runner-scene.json\njump 3\n"), 2,
       "unknown command 'jump'"},
      {"calling an unknown operation fails",
       "--headless --scenario " +
           scenarioFile("call.scn", "scene runner-scene.json\ncall /Canvas/Open Button.Nope\n"),
       1, "Button has no operation 'Nope'"},
      {"a value that is not of the field's kind is bad data",
       "--headless --scenario " +
           scenarioFile("global.scn", "scene runner-scene.json\nglobal set MainMenu.levelNo2 x\n"),
       2, "is not a value of int"},
      {"memory grown past its allowance fails",
       "--headless --scenario " +
           scenarioFile("memory.scn", "mark memory\nscene Missions\nexpect memory within 0\n"),
       ks::ScenarioRunner::kChecksMemory ? 1 : 0,
       ks::ScenarioRunner::kChecksMemory ? "expect memory within 0: peak memory grew by"
                                         : "memory not checked"},
      {"a memory expectation needs a mark",
       "--headless --scenario " + scenarioFile("nomark.scn", "expect memory within 5\n"), 2,
       "needs a `mark memory` line"},
  };
  // The checks do not end the test, so one failing row still lets the others run; the label and
  // the full output tell which it was.
  for (auto& c : cases) {
    RunResult r = runKerbside(c.args);
    EXPECT_EQ(r.status, c.status) << c.what << "\n" << r.output;
    EXPECT_NE(r.output.find(c.says), std::string::npos) << c.what << "\n" << r.output;
  }
}

// Numbers out of range were undefined behaviour (a cast of 1e300 or NaN), a hang (a time scale
// of infinity never let the physics catch-up drain) or silently nothing (--frames nan ran 0
// frames and exited 0).
TEST(ExitStatus, NumbersOutOfRangeAreRefusedWithTheirRange) {
  // Puts one line under test after a valid scene line, so that the refusal can come only from that
  // line. The name must differ from row to row, as the files are written before the first run.
  auto scn = [](const std::string& name, const std::string& line) {
    return "--headless --scenario " + scenarioFile(name, "scene runner-scene.json\n" + line + "\n");
  };
  // There is no status column because these rows all expect 2. Several values sit right at a
  // limit: 4294967296 is 2^32, one more than the largest 32-bit seed. /dev/zero supplies bytes
  // without a line end or an end of file, so that row finishes only because the reader gives up at
  // a maximum line length.
  struct Case {
    const char* what;
    std::string args;
    const char* says;
  } cases[] = {
      {"frames beyond any run", "--headless --frames 1e300", "--frames: '1e300' is not a whole"},
      {"frames not a number", "--headless --frames nan", "--frames: 'nan'"},
      {"frames infinite", "--headless --frames inf", "--frames: 'inf'"},
      {"frames not whole", "--headless --frames 2.5", "--frames: '2.5'"},
      {"seconds infinite", "--headless --seconds inf", "--seconds: 'inf'"},
      {"seed beyond 32 bits", "--headless --seed 4294967296", "--seed: '4294967296'"},
      {"size with trailing text", "--size 1280x720junk", "--size: '1280x720junk'"},
      {"size of nothing", "--size 0x0", "--size: '0x0'"},
      {"frames below zero", "--headless --frames -1", "--frames: '-1'"},
      {"scenario that is not there", "--headless --scenario /nonexistent/x.scn", "x.scn"},
      {"assets that hold no game", "--headless --assets /nonexistent/kerbside --frames 1",
       "/nonexistent/kerbside"},
      {"render scale too small", "--render-scale 0.1", "--render-scale: '0.1' is not a number"},
      {"render scale above one", "--render-scale 1.5", "--render-scale: '1.5' is not a number"},
      {"scenario frames beyond any run", scn("frames.scn", "frames 1e300"), "frames: '1e300'"},
      {"scenario seed below zero", scn("seed.scn", "seed -1"), "seed: '-1'"},
      {"scenario time scale infinite", scn("inf.scn", "timescale inf"), "timescale: 'inf'"},
      {"scenario time scale absurd", scn("big.scn", "timescale 1e12"), "timescale: '1e12'"},
      {"scenario game time not a number", scn("game.scn", "game nan"), "game: 'nan'"},
      {"scenario with no line ends", "--headless --scenario /dev/zero", "line longer than"},
      {"scenario that is a directory", "--headless --scenario /tmp", "is a directory"},
  };
  for (auto& c : cases) {
    RunResult r = runKerbside(c.args);
    EXPECT_EQ(r.status, 2) << c.what << "\n" << r.output;
    EXPECT_NE(r.output.find(c.says), std::string::npos) << c.what << "\n" << r.output;
  }
}

TEST(ExitStatus, ABadVehicleDescriptionStopsTheGameWithOneLine) {
  namespace fs = std::filesystem;
  fs::path assets = fs::temp_directory_path() / "ks-bad-vehicle-assets";
  // Clears what an interrupted run may have left; the copy below does not overwrite and would fail
  // on files already there.
  fs::remove_all(assets);
  // The test damages a copy, so the real assets stay as they are for other tests.
  fs::copy(KERBSIDE_ASSET_DIR, assets, fs::copy_options::recursive);
  fs::path car = assets / "vehicles" / "car3.json";
  std::ifstream in(car);
  std::string text((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
  // Closed before the same file is opened again for writing.
  in.close();
  // The 6 is the length of "grip" with its two quotes. The key must be in the file: find() would
  // otherwise return npos and replace() would throw. Just the first occurrence is changed.
  text.replace(text.find("\"grip\""), 6, "\"grep\"");
  std::ofstream(car) << text;
  RunResult r = runKerbside("--assets " + assets.string() + " --headless --frames 1");
  EXPECT_EQ(r.status, 2) << r.output;
  // Compares the whole output, so a second message or a missing line end fails as well. The report
  // is about the missing 'grip', not about the unknown 'grep'.
  EXPECT_EQ(r.output, "kerbside: vehicles/car3.json: object '/handling', field 'grip': missing\n");
  fs::remove_all(assets);
}

// `expect inactive` passes for a hidden or released object and fails, with the reason, for a
// path that names nothing.
TEST(ExitStatus, InactiveNeedsAPathThatNamesSomething) {
  // A tag that no active object carries counts as inactive, but a path, script or field that leads
  // nowhere is an error. The last rows load Splash and run a frame, so the first scene has been
  // released: /Cone passes because that scene had it, /Cone/Lid passes because it lies under such
  // an object, and /Lid fails because the scene had nothing there.
  struct Case {
    const char* what;
    const char* lines;
    int status;
    const char* says;
  } cases[] = {
      {"hidden object", "expect inactive /Canvas/Panel\n", 0, "scenario passed"},
      {"shown object", "expect inactive /Canvas/Open\n", 1, "'/Canvas/Open' is active"},
      {"no object at the path", "expect inactive /Canvas/Nope\n", 1, "no object at '/Canvas/Nope'"},
      {"no child", "expect inactive tag:Marker/Lid\n", 1, "'/Cone' has no child 'Lid'"},
      {"no object holds the script", "expect inactive script:GamePlay3\n", 1,
       "no object holds a GamePlay3"},
      {"no object holds the field's script", "expect inactive field:GamePlay3.lv21\n", 1,
       "no object holds a GamePlay3"},
      {"no such field", "expect inactive field:Button.lid\n", 1,
       "Button has no reference field 'lid'"},
      {"no active object with the tag", "expect inactive tag:Nobody\n", 0, "scenario passed"},
      {"objects of a released scene",
       "scene Splash\nframes 1\nexpect inactive /Canvas/Open\n"
       "expect inactive /Cone\nexpect inactive /Canvas/Panel/Label\n",
       0, "scenario passed"},
      {"a path under a released object", "scene Splash\nframes 1\nexpect inactive /Cone/Lid\n", 0,
       "scenario passed"},
      {"a path the released scene never had", "scene Splash\nframes 1\nexpect inactive /Lid\n", 1,
       "no object at '/Lid'"},
  };
  // One file name is enough here: the script is written inside the loop, and runKerbside() waits
  // for the program to end before the next pass overwrites it.
  for (auto& c : cases) {
    std::string file =
        scenarioFile("inactive.scn", std::string("scene runner-scene.json\n") + c.lines);
    RunResult r = runKerbside("--headless --scenario " + file);
    EXPECT_EQ(r.status, c.status) << c.what << "\n" << r.output;
    EXPECT_NE(r.output.find(c.says), std::string::npos) << c.what << "\n" << r.output;
  }
}

TEST(BotReport, ALevelAlreadyCompleteIsReportedAsDrivenAgain) {
  // The second run finds lvl1 stored: it still reports the drive and the coins it credited.
  auto dir = std::filesystem::temp_directory_path() / "ks-bot-report";
  // The first run must find no saved data, or its balance would include coins from an earlier run
  // and differ from what it credited.
  std::filesystem::remove_all(dir);
  const std::string args = "--headless --data-dir " + dir.string() + " --bot 1";
  // The two calls run in the order written, so the first has ended and saved its data before the
  // second starts with the same folder.
  RunResult first = runKerbside(args), second = runKerbside(args);
  ASSERT_EQ(first.status, 0) << first.output;
  ASSERT_EQ(second.status, 0) << second.output;
  int t1 = 0, c1 = 0, b1 = 0, t2 = 0, c2 = 0, b2 = 0;
  // Takes the three numbers from the level's report line. Returns false if the line is missing or
  // does not yield all three.
  auto read = [](const std::string& out, int& tenths, int& credited, int& balance) {
    size_t at = out.find("level 1: completed in ");
    if (at == std::string::npos) return false;
    double s = 0;
    if (std::sscanf(out.c_str() + at,
                    "level 1: completed in %lf s of game time, %d coins credited, balance %d", &s,
                    &credited, &balance) != 3)
      return false;
    // Rounds to whole tenths so that two times can be compared exactly: 12.3 s gives int(123.5) =
    // 123.
    tenths = int(s * 10 + 0.5);
    return true;
  };
  ASSERT_TRUE(read(first.output, t1, c1, b1)) << first.output;
  ASSERT_TRUE(read(second.output, t2, c2, b2)) << second.output;
  EXPECT_GT(c1, 0);
  // With no saved data the balance starts at 0, so after the first run it equals the credit. The
  // second run adds to it: a credit of 100 would give balances of 100 and then 200.
  EXPECT_EQ(b1, c1);
  EXPECT_EQ(c2, c1) << "the same drive credits the same coins";
  EXPECT_EQ(b2, b1 + c2);
  EXPECT_EQ(t2, t1) << "the drive takes as long as the first time";
  // The unit is tenths, so this asks for more than 6 seconds of game time.
  EXPECT_GT(t2, 60) << "the time runs to the award, not to a key already stored";
  std::filesystem::remove_all(dir);
}

}  // namespace
