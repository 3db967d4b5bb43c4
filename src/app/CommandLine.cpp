/*
 * Turns argv into a CommandLine in one pass from left to right, and holds the usage text. Options
 * that take a value fetch it through one helper, and most numeric ones pass it to a second that
 * checks form and range. The first problem ends parsing with an error text and no result. How
 * options combine is not checked here; that is left to the code that reads the result.
 */
#include "app/CommandLine.h"

#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <cstring>

namespace ks {

const char* usageText() {
  return "usage: kerbside [options]\n"
         "  --help                 this text\n"
         "  --version              the game's version\n"
         "  --headless             no window; fixed frame time of 1/60 s\n"
         "  --scene NAME           start in this scene of the build (default: the first)\n"
         "  --frames N             stop after N frames\n"
         "  --seconds S            stop after S seconds of real (unscaled) time\n"
         "  --seed N               seed of the random generator\n"
         "  --data-dir DIR         where saved progress lives (default $XDG_DATA_HOME/kerbside);\n"
         "                         one game per data dir: a second one exits with status 2\n"
         "  --scenario FILE        run a scenario (see docs/scenarios.md); exit 1 if it fails\n"
         "  --screenshot FILE      write a PNG of the last frame (with --frames N) and exit\n"
         "  --no-ads               leave the ad manager out\n"
         "  --size WxH             window size (default 1280x720)\n"
         "  --fullscreen           fullscreen window\n"
         "  --render-scale S       draw the 3D scene at S (0.25 to 1) of the window's size and\n"
         "                         stretch it over the window; the menus stay sharp (default 1)\n"
         "  --assets DIR           the game's data (default: $KERBSIDE_ASSETS, else assets/ "
         "beside\n"
         "                         the binary, else share/kerbside/assets under its prefix)\n"
         "  --bot [MODE:]LEVELS    the autopilot plays levels and reports each one: 1-10 (mode 1,\n"
         "                         the stored car), mode2:11-20 or mode3:1-15 (every car),\n"
         "                         missions:1-20 (the mission car); repeat it to play several in\n"
         "                         one run\n"
         "exit status: 0 success, 1 a scenario expectation failed, 2 bad usage or bad data\n";
}

std::optional<CommandLine> parseCommandLine(int argc, char** argv, std::string& error) {
  CommandLine c;
  // Takes i by reference and steps it onto the value, so the loop's own increment then moves on to
  // the next option.
  auto need = [&](int& i, const char* flag) -> const char* {
    if (i + 1 >= argc) {
      error = std::string(flag) + " needs a value";
      return nullptr;
    }
    return argv[++i];
  };
  // A number from 0 to `high`, whole when asked; NaN, infinity and trailing text are refused.
  auto number = [&](const char* s, double& out, const char* flag, double high, bool whole) {
    char* end = nullptr;
    out = std::strtod(s, &end);
    // The empty string needs its own test: strtod consumes nothing and end already points at the
    // terminator. For "12abc" end stops at the 'a', which is refused as trailing text.
    if (!*s || *end || !std::isfinite(out) || out < 0 || out > high ||
        (whole && out != std::floor(out))) {
      char range[64];
      std::snprintf(range, sizeof range, "%.0f", high);
      error = std::string(flag) + ": '" + s + "' is not a " + (whole ? "whole " : "") +
              "number from 0 to " + range;
      return false;
    }
    return true;
  };
  // Starts at 1 to skip the program name. Parsing continues after --help or --version, so a bad
  // option later on still fails the call. When an option with a value is repeated the last one
  // wins, except that --bot requests add up.
  for (int i = 1; i < argc; ++i) {
    std::string a = argv[i];
    const char* v = nullptr;
    double d = 0;
    if (a == "--help" || a == "-h")
      c.help = true;
    else if (a == "--version")
      c.version = true;
    else if (a == "--headless")
      c.headless = true;
    else if (a == "--fullscreen")
      c.fullscreen = c.sizeGiven = true;
    else if (a == "--no-ads")
      c.noAds = true;
    else if (a == "--bot") {
      // The value is optional: an argument starting with '-' is left for the loop, so "--bot
      // --seed 3" keeps botLevels empty. Given "1-10" and then "mode2:11-20", botLevels becomes
      // "1-10 mode2:11-20".
      c.bot = true;
      c.headless = true;
      // Given again, the requests run one after the other in the same program.
      if (i + 1 < argc && argv[i + 1][0] != '-')
        c.botLevels += (c.botLevels.empty() ? "" : " ") + std::string(argv[++i]);
    } else if (a == "--scene") {
      // The empty braces return nullopt; need() has already set the error.
      if (!(v = need(i, "--scene"))) return {};
      c.scene = v;
    } else if (a == "--data-dir") {
      if (!(v = need(i, "--data-dir"))) return {};
      c.dataDir = v;
    } else if (a == "--scenario") {
      if (!(v = need(i, "--scenario"))) return {};
      c.scenario = v;
    } else if (a == "--screenshot") {
      if (!(v = need(i, "--screenshot"))) return {};
      c.screenshot = v;
    } else if (a == "--assets") {
      if (!(v = need(i, "--assets"))) return {};
      c.assetDir = v;
    } else if (a == "--frames") {
      // The order matters: number() runs only once need() has returned a value, so strtod is not
      // given a null pointer.
      if (!(v = need(i, "--frames")) || !number(v, d, "--frames", 1e9, true)) return {};
      // The limit of 1e9 fits even a 32-bit long, and the value is known to be whole, so the cast
      // loses nothing.
      c.frames = long(d);
    } else if (a == "--seconds") {
      if (!(v = need(i, "--seconds")) || !number(v, d, "--seconds", 1e7, false)) return {};
      c.seconds = d;
    } else if (a == "--seed") {
      // The limit is the largest 32-bit unsigned value, which a double holds exactly; casting
      // anything larger would be undefined where unsigned has 32 bits.
      if (!(v = need(i, "--seed")) || !number(v, d, "--seed", 4294967295.0, true)) return {};
      c.seed = unsigned(d);
      c.seedGiven = true;
    } else if (a == "--render-scale") {
      if (!(v = need(i, "--render-scale")) || !number(v, d, "--render-scale", 1, false)) return {};
      // number() only bounds the value from 0 up to 1, so 0.1 gets past it and is refused here.
      if (d < 0.25) {
        error = std::string("--render-scale: '") + v + "' is not a number from 0.25 to 1";
        return {};
      }
      c.renderScale = static_cast<float>(d);
    } else if (a == "--size") {
      if (!(v = need(i, "--size"))) return {};
      int w = 0, h = 0;
      char x = 0;
      int used = 0;
      // The %n is not counted in sscanf's result, so 3 means both numbers and the separator were
      // read and used has been set. For "1280x720" used is 8 and v[8] is the terminator;
      // "1280x720p" stops at the 'p' and is refused. Testing the count first keeps v[used] from
      // being looked at after a partial match.
      if (std::sscanf(v, "%d%c%d%n", &w, &x, &h, &used) != 3 || v[used] != '\0' || x != 'x' ||
          w < 160 || h < 120 || w > 8192 || h > 8192) {
        error = std::string("--size: '") + v + "' is not WxH (e.g. 1280x720)";
        return {};
      }
      c.width = w;
      c.height = h;
      c.sizeGiven = true;
    } else {
      error = "unknown option '" + a + "' (see --help)";
      return {};
    }
  }
  return c;
}

}  // namespace ks
