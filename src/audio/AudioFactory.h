#pragma once
#include <functional>
#include <memory>
#include <string_view>

#include "audio/AudioBackend.h"
#include "audio/ClipLibrary.h"

namespace ks {

/// Where the factory writes its one line when the game is silent.
using AudioLogFn = std::function<void(std::string_view)>;

/// The game's sound: the recorder when `headless`, otherwise the mixer on the default device;
/// when that cannot open, the recorder again (the game runs silent) and one line to `log`
/// says so and why. `clips` may be given to share one synthesis; otherwise the standard set is
/// used.
std::unique_ptr<AudioBackend> makeAudio(bool headless, const AudioLogFn& log,
                                        std::shared_ptr<const ClipLibrary> clips = nullptr);

}  // namespace ks
