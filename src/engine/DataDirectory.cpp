/*
 * Picks the directory for saved progress and keeps a second process off it. The lock is an flock
 * on an open descriptor of the directory itself, so it lasts until that descriptor is closed.
 */
#include "engine/DataDirectory.h"

#include <fcntl.h>
#include <pwd.h>
#include <sys/file.h>
#include <unistd.h>

#include <cerrno>
#include <cstdlib>
#include <filesystem>
#include <vector>

namespace ks {

namespace {

const char* nonEmptyVariable(const char* name) {
  const char* value = std::getenv(name);
  return value != nullptr && value[0] != '\0' ? value : nullptr;
}

std::string homeFromUserDatabase() {
  long bufferSize = sysconf(_SC_GETPW_R_SIZE_MAX);
  // sysconf gives -1 when it has no limit to report, hence the fallback size.
  std::vector<char> buffer(bufferSize > 0 ? static_cast<size_t>(bufferSize) : 16384);
  passwd entry{};
  passwd* found = nullptr;
  if (getpwuid_r(getuid(), &entry, buffer.data(), buffer.size(), &found) == 0 && found != nullptr &&
      found->pw_dir != nullptr && found->pw_dir[0] != '\0') {
    // pw_dir points into buffer, so it is copied into the returned string before buffer is freed.
    return found->pw_dir;
  }
  return {};
}

}  // namespace

std::string defaultDataDirectory() {
  if (const char* own = nonEmptyVariable("KERBSIDE_DATA_DIR")) return own;
  if (const char* xdg = nonEmptyVariable("XDG_DATA_HOME"); xdg != nullptr && xdg[0] == '/') {
    return std::string(xdg) + "/kerbside";
  }
  std::string home;
  if (const char* fromEnv = nonEmptyVariable("HOME")) {
    home = fromEnv;
  } else {
    home = homeFromUserDatabase();
  }
  // Without any home directory the progress stays beside the working directory.
  if (home.empty()) return "kerbside-data";
  return home + "/.local/share/kerbside";
}

DataDirectoryLock::~DataDirectoryLock() {
  if (fd_ >= 0) ::close(fd_);
}

bool DataDirectoryLock::acquire(const std::string& dir, std::string& error) {
  std::error_code ec;
  // A failure here is ignored; it shows up when the open below fails.
  std::filesystem::create_directories(dir, ec);
  const int fd = ::open(dir.c_str(), O_RDONLY | O_DIRECTORY | O_CLOEXEC);
  if (fd < 0) return true;
  if (::flock(fd, LOCK_EX | LOCK_NB) != 0) {
    // errno is read before close, which may overwrite it.
    const bool held = errno == EWOULDBLOCK;
    ::close(fd);
    if (!held) return true;  // a filesystem without locks: nothing to hold
    error =
        "another game is running on the data directory " + dir + " (one game per data directory)";
    return false;
  }
  // The old lock is dropped only once the new one is held, so a failed call keeps it.
  if (fd_ >= 0) ::close(fd_);
  fd_ = fd;
  return true;
}

}  // namespace ks
