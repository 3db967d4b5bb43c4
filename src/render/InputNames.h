#pragma once
// The key names the engine's InputFrame uses: lower case, as "left", "a", "space", "escape",
// "return", "left shift", "f1".
#include <string>

#include "render/InputState.h"

namespace ks {
struct InputFrame;
}

namespace ks::render {

/// The name of a key, or "" for Key::Unknown.
std::string keyName(Key k);
/// The name of a controller button ("pad a") or trigger / stick direction ("pad stick left"),
/// as the engine's control names spell them.
std::string padButtonName(PadButton b);
std::string padAxisName(PadAxisDirection d);
/// Writes the keys and controller controls held and pressed this frame into the engine's
/// frame input.
void fillInputFrame(const InputState& in, InputFrame& out);

}  // namespace ks::render
