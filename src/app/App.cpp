#include "app/App.h"

#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <memory>

#include "app/CommandLine.h"
#include "app/GameSession.h"
#include "app/InstallPaths.h"
#include "app/ScenarioRunner.h"

namespace ks {

namespace {

/// A fresh temporary data folder for a scenario or bot run without --data-dir, removed at exit.
struct TempDataDir {
  std::string path;
  TempDataDir() {
    char tmpl[] = "/tmp/kerbside-scenario-XXXXXX";
    if (char* p = mkdtemp(tmpl)) path = p;
  }
  ~TempDataDir() {
    std::error_code ec;
    if (!path.empty()) std::filesystem::remove_all(path, ec);
  }
};

}  // namespace

int runApp(int argc, char** argv) {
  std::string error;
  auto cl = parseCommandLine(argc, argv, error);
  if (!cl) {
    std::fprintf(stderr, "kerbside: %s\n", error.c_str());
    return 2;
  }
  if (cl->help) {
    std::fputs(usageText(), stdout);
    return 0;
  }
  if (cl->version) {
    std::printf("kerbside %s\n", gameVersion());
    return 0;
  }
  std::unique_ptr<TempDataDir> temp;
  if ((!cl->scenario.empty() || cl->bot) && cl->dataDir.empty()) {
    temp = std::make_unique<TempDataDir>();
    cl->dataDir = temp->path;
  }
  GameSession session;
  if (!session.open(*cl, error)) {
    std::fprintf(stderr, "kerbside: %s\n", error.c_str());
    return 2;
  }
  const int code = session.run(error);
#ifndef KERBSIDE_SANITIZE
  // Quitting a game the player watched should be as quick as it looks. The sanitizer build
  // takes everything down and frees it, so that its leak check at exit sees the whole game.
  if (session.windowed()) session.leaveNow(code);
#endif
  return code;
}

}  // namespace ks
