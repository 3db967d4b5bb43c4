#pragma once

#include <string>

namespace ks {

/// Directory that holds the player's saved progress: $KERBSIDE_DATA_DIR when set, else
/// $XDG_DATA_HOME/kerbside (absolute paths only, as the XDG rules ask), else
/// $HOME/.local/share/kerbside (the home directory comes from the user database when HOME is
/// unset). Empty variables count as unset. Nothing is created here.
std::string defaultDataDirectory();

}  // namespace ks
