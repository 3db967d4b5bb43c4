#pragma once
#include <optional>
#include <string>

namespace ks {

struct CommandLine {
  bool help = false;
  bool version = false;
  bool headless = false;
  std::string scene;
  std::optional<long> frames;
  std::optional<double> seconds;  ///< unscaled
  unsigned seed = 1;
  bool seedGiven = false;
  std::string dataDir;
  std::string scenario;
  std::string screenshot;
  bool noAds = false;
  int width = 1280, height = 720;
  bool fullscreen = false;
  bool sizeGiven = false;  ///< --size or --fullscreen given: they win over the stored options
  float renderScale = 1;   ///< share of the window's size the 3D scene is drawn at
  std::string assetDir;
  bool bot = false;
  std::string botLevels;  ///< the --bot requests, separated by spaces
};

/// Parses argv; on bad usage returns nullopt and sets `error` to a one-line reason.
std::optional<CommandLine> parseCommandLine(int argc, char** argv, std::string& error);
const char* usageText();

}  // namespace ks
