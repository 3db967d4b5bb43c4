/*
 * Switches music by activating and deactivating track entities. The caller keeps the track index:
 * startRandomTrack fills it in even with music off, and later resume and stop calls take it back.
 */
#include "game/levels/parking/ParkingTracks.h"

#include "engine/Entity.h"
#include "engine/PrefStore.h"
#include "engine/Runtime.h"
#include "game/state/StoreKeys.h"

namespace ks {

Entity* carOfNumber(const std::vector<Ref<Entity>>& cars, int& number) {
  if (cars.empty()) return nullptr;
  // The correction is written back to the caller: with 3 cars, 5 becomes 1.
  if (number < 1 || number > int(cars.size())) number = 1;
  return cars[size_t(number - 1)].get();
}

void stopAllTracks(const std::vector<Ref<Entity>>& tracks) {
  for (auto& t : tracks)
    if (Entity* e = t.get()) e->setActive(false);
}

void startRandomTrack(Runtime& rt, const std::vector<Ref<Entity>>& tracks, int& track) {
  track = rt.randomRange(0, int(tracks.size()));
  const int music = keys::kMusic.read(rt.prefs());
  stopAllTracks(tracks);
  if (music == 0) resumeTrack(rt, tracks, track);
}

void resumeTrack(Runtime& rt, const std::vector<Ref<Entity>>& tracks, int track) {
  // A negative index casts to a huge size_t, so this comparison rejects it too.
  if (keys::kMusic.read(rt.prefs()) != 0 || size_t(track) >= tracks.size()) return;
  if (Entity* e = tracks[size_t(track)].get()) e->setActive(true);
}

void stopTrack(const std::vector<Ref<Entity>>& tracks, int track) {
  if (size_t(track) < tracks.size())
    if (Entity* e = tracks[size_t(track)].get()) e->setActive(false);
}

}  // namespace ks
