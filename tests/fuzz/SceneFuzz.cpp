// libFuzzer target: builds a scene from arbitrary bytes, with the game's types and prefabs (the
// asset folder's prefab files and the vehicles made from their descriptions). Every input must
// end in a scene or in a LoadError; a crash, a hang, a sanitizer report or any other exception
// is a fault. CI runs it for a fixed count (tests/fuzz/CMakeLists.txt); by hand:
//
//   build-san/tests/fuzz/fuzz_scene -runs=10000000 /tmp/corpus tests/fuzz/seeds
#include <unistd.h>

#include <cstddef>
#include <cstdint>
#include <filesystem>
#include <memory>
#include <string>

#include "app/GameLayers.h"
#include "engine/Runtime.h"
#include "engine/SceneBuilder.h"

namespace {

namespace fs = std::filesystem;

/// The game's asset folder with the fuzz prefabs beside it as "fuzz/..." (prefabs that include
/// themselves, hold wrong types or odd children): the builder reads prefabs only from its asset
/// folder, so the inputs reach them by name. A folder of links, removed at exit.
struct AssetTree {
  fs::path dir = fs::temp_directory_path() / ("kerbside-fuzz-" + std::to_string(::getpid()));
  AssetTree() {
    fs::remove_all(dir);
    fs::create_directories(dir);
    for (auto& e : fs::directory_iterator(KERBSIDE_ASSET_DIR))
      fs::create_symlink(e.path(), dir / e.path().filename());
    fs::create_directory_symlink(fs::path(KERBSIDE_FUZZ_DIR) / "prefabs", dir / "fuzz");
  }
  ~AssetTree() { fs::remove_all(dir); }
};

const std::string& assetDir() {
  static const AssetTree tree;
  static const std::string dir = tree.dir.string();
  return dir;
}

ks::Runtime& runtime() {
  static std::unique_ptr<ks::Runtime> rt = [] {
    ks::RuntimeOptions o;
    o.assetDir = assetDir();
    auto r = std::make_unique<ks::Runtime>(std::move(o));
    r->log().setEcho(false);
    ks::registerAllTypes(r->types());
    ks::installSystems(*r, false);
    return r;
  }();
  return *rt;
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  ks::Runtime& rt = runtime();
  ks::SceneBuilder builder(rt, assetDir());
  try {
    builder.buildText(std::string(reinterpret_cast<const char*>(data), size), "scenes/fuzz.json");
  } catch (const ks::LoadError&) {
    // Bad data, reported as it should be.
  }
  return 0;
}
