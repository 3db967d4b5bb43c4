// The build settings file: every link must be a plain http/https link, every value present.
#include <gtest/gtest.h>
#include <unistd.h>

#include <filesystem>
#include <fstream>
#include <nlohmann/json.hpp>
#include <stdexcept>
#include <string>

#include "engine/Runtime.h"
#include "game/state/BuildSettings.h"

namespace ks {
namespace {

// A complete, accepted file that the tests start from. It comes back by value, so a test can spoil
// its copy freely. One page uses http to cover the second permitted scheme, and the ad units all
// differ because a repeated id is refused.
nlohmann::json validSettings() {
  return nlohmann::json::parse(R"({
    "storeAppPrefix": "https://store.example.org/details?id=",
    "applicationId": "org.example.kerbside",
    "publisherPage1": "https://store.example.org/dev?id=7",
    "publisherPage2": "http://example.org/games",
    "privacyPage1": "https://example.org/privacy",
    "privacyPage2": "https://example.org/privacy/ads",
    "siblingGameA": "https://store.example.org/details?id=a",
    "siblingGameB": "https://store.example.org/details?id=b",
    "siblingGameC": "https://store.example.org/details?id=c",
    "siblingGameD": "https://store.example.org/details?id=d",
    "siblingGameE": "https://store.example.org/details?id=e",
    "siblingGameF": "https://store.example.org/details?id=f",
    "adAppId": "ca-app-pub-1~2",
    "adUnitTopLeft": "ca-app-pub-1/10",
    "adUnitTopRight": "ca-app-pub-1/11",
    "adUnitBottomLeft": "ca-app-pub-1/12",
    "adUnitBottomRight": "ca-app-pub-1/13",
    "adUnitInterstitial": "ca-app-pub-1/14"
  })");
}

TEST(BuildSettingsTest, AValidFileGivesEveryValue) {
  BuildSettings s = parseBuildSettings(validSettings().dump(), "settings.json");
  // The own store page is not in the file: it is storeAppPrefix followed directly by
  // applicationId.
  EXPECT_EQ(s.ownStorePage(), "https://store.example.org/details?id=org.example.kerbside");
  EXPECT_EQ(s.publisherPage2, "http://example.org/games");
  EXPECT_EQ(s.privacyPage2, "https://example.org/privacy/ads");
  EXPECT_EQ(s.siblingGame[0], "https://store.example.org/details?id=a");
  EXPECT_EQ(s.siblingGame[5], "https://store.example.org/details?id=f");
  EXPECT_EQ(s.adAppId, "ca-app-pub-1~2");
  EXPECT_EQ(s.adUnitTopLeft, "ca-app-pub-1/10");
  EXPECT_EQ(s.adUnitBottomRight, "ca-app-pub-1/13");
  EXPECT_EQ(s.adUnitInterstitial, "ca-app-pub-1/14");
  // The file has no key for the switch, so ads are on by default.
  EXPECT_TRUE(s.adsEnabled);
}

TEST(BuildSettingsTest, ABadOrMissingValueIsAnErrorNamingTheFileAndTheSetting) {
  struct Case {
    const char* key;
    nlohmann::json value;  // null: the key is left out
    const char* says;
  };
  const Case cases[] = {
      {"privacyPage1", nullptr, "is missing"},
      {"privacyPage2", "javascript:alert(1)", "not an http or https link"},
      {"publisherPage1", "ftp://example.org/dev", "not an http or https link"},
      {"siblingGameC", "file:///etc/passwd", "not an http or https link"},
      {"siblingGameF", "https://", "not an http or https link"},
      {"storeAppPrefix", "market://details?id=", "not an http or https link"},
      {"siblingGameA", "https://example.org/a b", "spaces or control characters"},
      {"publisherPage2", "https://example.org/\nx", "spaces or control characters"},
      {"adAppId", "", "is empty"},
      {"adUnitInterstitial", 42, "must be a text"},
      {"applicationId", "com.x y", "spaces or control characters"},
      {"adUnitBottomLeft", "ca-app-pub-1/10", "repeats the id of adUnitTopLeft"},
  };
  for (const Case& k : cases) {
    SCOPED_TRACE(k.key);
    // Each row starts from a fresh valid file, so its one change is the only thing that can cause
    // the error.
    nlohmann::json j = validSettings();
    // A nullptr in the table becomes a JSON null, which stands for leaving the key out. A null is
    // thus never written into the file itself.
    if (k.value.is_null())
      j.erase(k.key);
    else
      j[k.key] = k.value;
    try {
      parseBuildSettings(j.dump(), "/data/settings.json");
      ADD_FAILURE() << "accepted";
    } catch (const std::runtime_error& e) {
      // The message must hold the path as passed in, the key within quotes and the reason. For the
      // repeated ad unit the reason names the earlier setting as well, so both ends of the clash
      // can be found.
      std::string what = e.what();
      EXPECT_NE(what.find("/data/settings.json"), std::string::npos) << what;
      EXPECT_NE(what.find(std::string("\"") + k.key + "\""), std::string::npos) << what;
      EXPECT_NE(what.find(k.says), std::string::npos) << what;
    }
  }
}

TEST(BuildSettingsTest, TextThatIsNotOneJsonObjectIsRefused) {
  // The first two are not complete JSON. The array and the bare string are valid JSON but not
  // objects, and must be refused in the same way.
  for (const char* text : {"", "{", "[1, 2]", "\"links\""}) {
    SCOPED_TRACE(text);
    EXPECT_THROW(parseBuildSettings(text, "s.json"), std::runtime_error);
  }
}

// Gives each test an empty asset folder of its own on disk, for the functions that read
// settings.json through a runtime.
class BuildSettingsFileTest : public ::testing::Test {
 protected:
  void SetUp() override {
    // The process id keeps test processes running side by side out of each other's folder. Tests
    // within one process reuse the name, which works because TearDown removes the folder with its
    // contents.
    dir = std::filesystem::temp_directory_path() / ("ks-settings-" + std::to_string(::getpid()));
    std::filesystem::create_directories(dir);
  }
  void TearDown() override { std::filesystem::remove_all(dir); }
  /// A fresh runtime over `assets`: its settings are its own.
  std::unique_ptr<Runtime> runtimeOn(const std::string& assets) {
    RuntimeOptions o;
    o.assetDir = assets;
    auto rt = std::make_unique<Runtime>(std::move(o));
    rt->log().setEcho(false);
    return rt;
  }
  std::filesystem::path dir;
};

TEST_F(BuildSettingsFileTest, AMissingFileIsAnErrorAndNoCompiledInValuesAreUsed) {
  auto rt = runtimeOn(dir.string());
  try {
    loadBuildSettings(*rt);
    ADD_FAILURE() << "loaded without a file";
  } catch (const std::runtime_error& e) {
    EXPECT_NE(std::string(e.what()).find((dir / "settings.json").string()), std::string::npos);
  }
  // After the failed load the runtime still answers with settings, but with empty values.
  EXPECT_TRUE(buildSettings(*rt).adAppId.empty());
}

TEST_F(BuildSettingsFileTest, LoadingKeepsTheAdsSwitchAndReplacesTheValues) {
  std::ofstream(dir / "settings.json") << validSettings().dump();
  auto rt = runtimeOn(dir.string());
  // The switch is set before loading on purpose: the load replaces the values read from the file
  // and must leave this one alone.
  setAdsEnabled(*rt, false);
  loadBuildSettings(*rt);
  EXPECT_FALSE(buildSettings(*rt).adsEnabled);
  EXPECT_EQ(buildSettings(*rt).adUnitTopRight, "ca-app-pub-1/11");
  setAdsEnabled(*rt, true);
  EXPECT_TRUE(buildSettings(*rt).adsEnabled);
  // This second runtime never loads the file, so its id is empty unless settings were shared
  // between runtimes. The temporary runtime lives until the whole expression is evaluated, long
  // enough for the reference to be read.
  EXPECT_TRUE(buildSettings(*runtimeOn(dir.string())).adUnitTopRight.empty())
      << "another runtime has settings of its own";
}

// The options screen's ads switch turned the ads back on in a run started with --no-ads.
TEST_F(BuildSettingsFileTest, ARunWithoutAdsKeepsThemOffWhateverThePlayerSwitches) {
  std::ofstream(dir / "settings.json") << validSettings().dump();
  auto rt = runtimeOn(dir.string());
  // The refusal comes before both the load and the player's switch, so it has to outlast each of
  // them.
  refuseAdsForRun(*rt);
  loadBuildSettings(*rt);
  setAdsEnabled(*rt, true);
  EXPECT_FALSE(buildSettings(*rt).adsEnabled);
}

TEST_F(BuildSettingsFileTest, TheGamesOwnSettingsFileIsValid) {
  auto rt = runtimeOn(KERBSIDE_ASSET_DIR);
  // Most of the checking happens here: a bad value in the real file throws, which fails the test.
  // The lines below add what the parser's rules leave open, such as https for the store page.
  loadBuildSettings(*rt);
  const BuildSettings& s = buildSettings(*rt);
  EXPECT_EQ(s.ownStorePage().rfind("https://", 0), 0u);
  EXPECT_EQ(s.adAppId.rfind("ca-app-pub-", 0), 0u);
  for (auto& g : s.siblingGame) EXPECT_FALSE(g.empty());
}

}  // namespace
}  // namespace ks
