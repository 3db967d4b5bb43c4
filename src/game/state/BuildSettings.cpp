/*
 * Turns the settings file into a checked BuildSettings value and keeps it as a service of the
 * runtime. Control runs from loadBuildSettings through parseBuildSettings to useBuildSettings; a
 * failed check throws before the last step, which is why the old settings survive an error. The
 * two ads functions use the same last step: they copy the current settings, change the copy and
 * put it in place.
 */
#include "game/state/BuildSettings.h"

#include <fstream>
#include <nlohmann/json.hpp>
#include <sstream>
#include <stdexcept>

#include "engine/Platform.h"
#include "engine/Runtime.h"

namespace ks {

namespace {

// Callers rely on this not returning: text goes on to use its iterator right after the checks.
[[noreturn]] void fail(const std::string& source, const std::string& key, const std::string& why) {
  throw std::runtime_error(source + ": setting \"" + key + "\" " + why);
}

std::string text(const nlohmann::json& j, const std::string& source, const std::string& key) {
  auto it = j.find(key);
  if (it == j.end()) fail(source, key, "is missing");
  if (!it->is_string()) fail(source, key, "must be a text");
  std::string v = it->get<std::string>();
  if (v.empty()) fail(source, key, "is empty");
  // The bytes are unsigned so that UTF-8 bytes from 0x80 up do not become negative and fail the
  // test against 0x20.
  for (unsigned char ch : v)
    if (ch < 0x20 || ch == 0x7f || ch == ' ')
      fail(source, key, "holds spaces or control characters");
  return v;
}

std::string link(const nlohmann::json& j, const std::string& source, const std::string& key) {
  std::string v = text(j, source, key);
  if (!Platform::isSafeLink(v)) fail(source, key, "is not an http or https link: " + v);
  return v;
}

}  // namespace

const BuildSettings& buildSettings(const Runtime& rt) {
  // Static because the function returns a reference, which must stay valid after the call.
  static const BuildSettings none;  // a runtime that read no settings: every value empty
  const BuildSettings* s = rt.service<BuildSettings>();
  return s ? *s : none;
}

BuildSettings parseBuildSettings(const std::string& content, const std::string& source) {
  nlohmann::json j;
  try {
    j = nlohmann::json::parse(content);
  } catch (const std::exception& e) {
    throw std::runtime_error(source + ": not valid JSON: " + e.what());
  }
  // Without this check, a JSON array would be reported as a missing first setting.
  if (!j.is_object()) throw std::runtime_error(source + ": must hold one JSON object");
  BuildSettings s;
  s.storeAppPrefix = link(j, source, "storeAppPrefix");
  s.applicationId = text(j, source, "applicationId");
  // Both parts have passed their own checks, but the id is only checked as text, so the joined
  // link is tested as well.
  if (!Platform::isSafeLink(s.ownStorePage()))
    fail(source, "applicationId", "does not make a valid store link with storeAppPrefix");
  s.publisherPage1 = link(j, source, "publisherPage1");
  s.publisherPage2 = link(j, source, "publisherPage2");
  s.privacyPage1 = link(j, source, "privacyPage1");
  s.privacyPage2 = link(j, source, "privacyPage2");
  const char* sib[6] = {"siblingGameA", "siblingGameB", "siblingGameC",
                        "siblingGameD", "siblingGameE", "siblingGameF"};
  for (int i = 0; i < 6; ++i) s.siblingGame[i] = link(j, source, sib[i]);
  s.adAppId = text(j, source, "adAppId");
  s.adUnitTopLeft = text(j, source, "adUnitTopLeft");
  s.adUnitTopRight = text(j, source, "adUnitTopRight");
  s.adUnitBottomLeft = text(j, source, "adUnitBottomLeft");
  s.adUnitBottomRight = text(j, source, "adUnitBottomRight");
  s.adUnitInterstitial = text(j, source, "adUnitInterstitial");
  // Each corner's id serves its own banners: a repeated id is a configuration slip.
  const std::string* corners[4] = {&s.adUnitTopLeft, &s.adUnitTopRight, &s.adUnitBottomLeft,
                                   &s.adUnitBottomRight};
  const char* cornerKeys[4] = {"adUnitTopLeft", "adUnitTopRight", "adUnitBottomLeft",
                               "adUnitBottomRight"};
  // Compares each pair once and blames the later key: equal ids at 0 and 2 are reported on
  // adUnitBottomLeft as repeating adUnitTopLeft.
  for (int a = 0; a < 4; ++a)
    for (int b = a + 1; b < 4; ++b)
      if (*corners[a] == *corners[b])
        fail(source, cornerKeys[b], std::string("repeats the id of ") + cornerKeys[a]);
  return s;
}

void loadBuildSettings(Runtime& rt) {
  const std::string path = rt.assetDir() + "/settings.json";
  std::ifstream in(path, std::ios::binary);
  if (!in) throw std::runtime_error(path + ": build settings file cannot be read");
  std::stringstream ss;
  ss << in.rdbuf();
  const BuildSettings& before = buildSettings(rt);
  // The parser does not fill the two ads switches, so a parsed value carries their defaults, true
  // and false. Saving them here keeps an earlier --no-ads in force.
  bool ads = before.adsEnabled, refused = before.adsRefusedForRun;
  BuildSettings s = parseBuildSettings(ss.str(), path);
  s.adsEnabled = ads;
  s.adsRefusedForRun = refused;
  useBuildSettings(rt, std::move(s));
}

void useBuildSettings(Runtime& rt, BuildSettings s) {
  rt.keepService(std::make_unique<BuildSettings>(std::move(s)));
}

void setAdsEnabled(Runtime& rt, bool on) {
  BuildSettings s = buildSettings(rt);
  // A refusal wins: once adsRefusedForRun is set, asking for on still stores false.
  s.adsEnabled = on && !s.adsRefusedForRun;
  useBuildSettings(rt, std::move(s));
}

void refuseAdsForRun(Runtime& rt) {
  BuildSettings s = buildSettings(rt);
  s.adsEnabled = false;
  s.adsRefusedForRun = true;
  useBuildSettings(rt, std::move(s));
}

}  // namespace ks
