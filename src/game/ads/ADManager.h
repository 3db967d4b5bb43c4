#pragma once
// The one ad manager. Menus and levels only send it requests; what it shows is its own affair.
#include "engine/ClassBuilder.h"
#include "engine/Script.h"

namespace ks {

class ADManager : public Script {
 public:
  static inline Ref<ADManager> _instance;  ///< the one ad manager; survives scene loads

  /// The registered manager; when none is registered, one found live in the scene (which is then
  /// registered and kept across loads); nullptr when there is none: the caller skips its request.
  static ADManager* Instance();

  void ShowBannerTopLeft();
  void ShowBannerTopRight();
  void ShowBannerBottomLeft();
  void ShowBannerBottomRight();
  void ShowBannerTopLeftLarge();
  void ShowBannerTopRightLarge();
  void ShowBannerBottomLeftLarge();
  void ShowBannerBottomRightLarge();
  void ShowBannerSmart();
  void HideBannerTopLeft();
  void HideBannerTopRight();
  void HideBannerBottomLeft();
  void HideBannerBottomRight();
  void HideBannerTopLeftLarge();
  void HideBannerTopRightLarge();
  void HideBannerBottomLeftLarge();
  void HideBannerBottomRightLarge();
  void HideBannerSmart();
  void ShowInterstitial();
  void GamePlay();
  void Exit();
  void BackPress();
  void DestroyInterstitial();

  static void describe(ClassBuilder<ADManager>& c);
};

}  // namespace ks
