#include "game/ads/ADManager.h"

#include "engine/Runtime.h"

namespace ks {

// Requests are accepted and do nothing until the placement manager is built on the ad SDK.

ADManager* ADManager::Instance() {
  if (ADManager* m = _instance.get()) return m;
  return nullptr;
}

void ADManager::ShowBannerTopLeft() {}
void ADManager::ShowBannerTopRight() {}
void ADManager::ShowBannerBottomLeft() {}
void ADManager::ShowBannerBottomRight() {}
void ADManager::ShowBannerTopLeftLarge() {}
void ADManager::ShowBannerTopRightLarge() {}
void ADManager::ShowBannerBottomLeftLarge() {}
void ADManager::ShowBannerBottomRightLarge() {}
void ADManager::ShowBannerSmart() {}
void ADManager::HideBannerTopLeft() {}
void ADManager::HideBannerTopRight() {}
void ADManager::HideBannerBottomLeft() {}
void ADManager::HideBannerBottomRight() {}
void ADManager::HideBannerTopLeftLarge() {}
void ADManager::HideBannerTopRightLarge() {}
void ADManager::HideBannerBottomLeftLarge() {}
void ADManager::HideBannerBottomRightLarge() {}
void ADManager::HideBannerSmart() {}
void ADManager::ShowInterstitial() {}
void ADManager::GamePlay() {}
void ADManager::Exit() {}
void ADManager::BackPress() {}
void ADManager::DestroyInterstitial() {}

void ADManager::describe(ClassBuilder<ADManager>& c) { c.global("_instance", &_instance); }

}  // namespace ks
