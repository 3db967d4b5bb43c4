#pragma once
// Small helpers the parking controllers share: the car of a car number, and a list of music
// tracks of which one, picked at random, plays while the key "Music" reads 0.
#include <vector>

#include "engine/Ref.h"

namespace ks {

class Entity;
class Runtime;

/// Entry `number` - 1 of `cars`, car 1 when the number lies outside the list; nullptr for none.
Entity* carOfNumber(const std::vector<Ref<Entity>>& cars, int& number);
void stopAllTracks(const std::vector<Ref<Entity>>& tracks);
/// Picks `track` at random, stops every track, and plays the chosen one unless music is off.
void startRandomTrack(Runtime& rt, const std::vector<Ref<Entity>>& tracks, int& track);
/// Plays `track` again unless music is off.
void resumeTrack(Runtime& rt, const std::vector<Ref<Entity>>& tracks, int track);
void stopTrack(const std::vector<Ref<Entity>>& tracks, int track);

}  // namespace ks
