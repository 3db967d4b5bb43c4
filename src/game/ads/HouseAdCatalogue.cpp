/*
 * Builds the house ads by pairing each sibling game's store entry with a fixed title, tagline and
 * colour at the same index.
 */
#include "game/ads/HouseAdCatalogue.h"

namespace ks {

std::vector<adsdk::HouseAd> houseAdsFrom(const BuildSettings& settings) {
  struct Look {
    const char* title;
    const char* tagline;
    unsigned colour;
  };
  // Indexed by position in siblingGame, which may therefore hold no more than six entries.
  static const Look looks[6] = {
      {"Bike Rush", "Race the city on two wheels", 0xd9482bu},
      {"Bus Depot", "Park the big ones", 0x2a6fdbu},
      {"Truck Yard", "Back the trailer in", 0x3e8e41u},
      {"Taxi Loop", "Pick up, drop off, get paid", 0xe0a100u},
      {"Tractor Farm", "Plough, sow and harvest", 0x7a4fd0u},
      {"Stunt Ramp", "Jump, flip and land it", 0x1a9aa0u},
  };
  std::vector<adsdk::HouseAd> ads;
  for (size_t i = 0; i < settings.siblingGame.size(); ++i) {
    // An empty entry is skipped without shifting the others: with only entries 0 and 2 filled, the
    // result is Bike Rush and Truck Yard.
    if (settings.siblingGame[i].empty()) continue;
    ads.push_back({looks[i].title, looks[i].tagline, settings.siblingGame[i], looks[i].colour});
  }
  return ads;
}

}  // namespace ks
