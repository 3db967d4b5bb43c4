#pragma once

#include <string>

namespace ks {

/// Directory that holds the player's saved progress: $KERBSIDE_DATA_DIR when set, else
/// $XDG_DATA_HOME/kerbside (absolute paths only, as the XDG rules ask), else
/// $HOME/.local/share/kerbside (the home directory comes from the user database when HOME is
/// unset). Empty variables count as unset. Nothing is created here.
std::string defaultDataDirectory();

/// One game per data directory: holds an exclusive lock on the directory itself (created when
/// missing) for as long as it lives. Two games on one directory would each overwrite the
/// other's progress with what they remember.
class DataDirectoryLock {
 public:
  DataDirectoryLock() = default;
  ~DataDirectoryLock();
  DataDirectoryLock(const DataDirectoryLock&) = delete;
  DataDirectoryLock& operator=(const DataDirectoryLock&) = delete;

  /// False with a one-line reason when another game holds `dir`. A directory that cannot be
  /// opened at all is not refused here (the store reports what is wrong with it).
  bool acquire(const std::string& dir, std::string& error);

 private:
  int fd_ = -1;
};

}  // namespace ks
