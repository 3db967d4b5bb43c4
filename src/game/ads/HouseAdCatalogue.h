#pragma once
// The publisher's own games the house ads advertise: sibling games A to F of the build settings.
#include <vector>

#include "ads/sdk/AdFormat.h"
#include "game/state/BuildSettings.h"

namespace ks {

/// One creative per sibling game, in the order A..F, each linking to its store page.
std::vector<adsdk::HouseAd> houseAdsFrom(const BuildSettings& settings);

}  // namespace ks
