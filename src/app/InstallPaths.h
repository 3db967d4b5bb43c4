#pragma once
// Where the game finds its own data: beside the binary in a build tree, under the prefix it
// was installed to, or wherever the player points it. Never through the source tree.
#include <string>
#include <vector>

namespace ks {

struct CommandLine;

/// The game's version, as the build states it ("1.0.0").
const char* gameVersion();

/// The folder holding the running binary ("" when the system will not say).
std::string executableDirectory();

/// The folders tried for the game's data, in order, when neither --assets nor
/// $KERBSIDE_ASSETS names one: `<bin>/assets` (a build tree), `<bin>/../share/kerbside/assets`
/// (an install, wherever it was moved), then the prefix the build was configured for.
std::vector<std::string> assetCandidates(const std::string& exeDir);

/// The asset folder: --assets, $KERBSIDE_ASSETS, else the first candidate that holds the
/// build list. Returns "" and sets `error` to one line naming what was tried when none does.
std::string findAssetDirectory(const CommandLine& cl, std::string& error);

}  // namespace ks
