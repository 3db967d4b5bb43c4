/*
 * Settles on the asset folder by precedence: the command line's, then the environment's, then the
 * first candidate that holds build.json. The first two are returned as given, without looking for
 * build.json in them. Only when every candidate fails does the caller get an empty string and an
 * error listing the folders tried.
 */
#include "app/InstallPaths.h"

#include <cstdlib>
#include <filesystem>
#include <system_error>

#include "app/CommandLine.h"

#ifndef KERBSIDE_VERSION
#define KERBSIDE_VERSION "0.0.0"
#endif
#ifndef KERBSIDE_INSTALL_DATADIR
#define KERBSIDE_INSTALL_DATADIR "/usr/local/share"
#endif

namespace fs = std::filesystem;

namespace ks {

namespace {
// A folder is the game's data when it holds the build list every start reads first.
bool holdsGameData(const std::string& dir) {
  // With an error_code, a path that cannot be examined counts as no data instead of throwing.
  std::error_code ec;
  return !dir.empty() && fs::is_regular_file(fs::path(dir) / "build.json", ec);
}
}  // namespace

const char* gameVersion() { return KERBSIDE_VERSION; }

std::string executableDirectory() {
  std::error_code ec;
  fs::path exe = fs::read_symlink("/proc/self/exe", ec);
  if (ec || exe.empty()) return {};
  return exe.parent_path().string();
}

std::vector<std::string> assetCandidates(const std::string& exeDir) {
  std::vector<std::string> out;
  if (!exeDir.empty()) {
    fs::path bin(exeDir);
    out.push_back((bin / "assets").string());
    // A binary in /opt/k/bin gives /opt/k/share/kerbside/assets.
    out.push_back(
        (bin.parent_path() / "share" / "kerbside" / "assets").lexically_normal().string());
  }
  out.push_back(std::string(KERBSIDE_INSTALL_DATADIR) + "/kerbside/assets");
  return out;
}

std::string findAssetDirectory(const CommandLine& cl, std::string& error) {
  if (!cl.assetDir.empty()) return cl.assetDir;
  // A variable set to nothing counts as unset.
  if (const char* e = std::getenv("KERBSIDE_ASSETS"); e && *e) return e;
  std::string tried;
  for (const std::string& dir : assetCandidates(executableDirectory())) {
    if (holdsGameData(dir)) return dir;
    tried += (tried.empty() ? "" : ", ") + dir;
  }
  error = "cannot find the game's data (tried " + tried + "); name it with --assets DIR";
  return {};
}

}  // namespace ks
