#include "engine/Platform.h"

#include <spawn.h>
#include <sys/wait.h>

#include "engine/Log.h"

extern char** environ;

namespace ks {

bool Platform::isSafeLink(const std::string& url) {
  std::string rest;
  if (url.rfind("https://", 0) == 0) {
    rest = url.substr(8);
  } else if (url.rfind("http://", 0) == 0) {
    rest = url.substr(7);
  } else {
    return false;
  }
  if (rest.empty() || rest[0] == '/' || rest[0] == '-') return false;
  for (unsigned char c : url)
    if (c <= 0x20 || c == 0x7f) return false;
  return true;
}

bool Platform::openLink(const std::string& url) {
  if (!isSafeLink(url)) {
    log_.error("refused to open link '" + url + "': only http and https links are opened");
    return false;
  }
  if (opened_.size() == kKeptLinks) opened_.erase(opened_.begin());
  opened_.push_back(url);
  log_.info("open link " + url);
  if (!launch_) return true;
  // The link is one argument of xdg-open, started directly: no shell ever sees it.
  const char* argv[] = {"xdg-open", url.c_str(), nullptr};
  pid_t pid = 0;
  if (posix_spawnp(&pid, "xdg-open", nullptr, nullptr, const_cast<char* const*>(argv), environ) !=
      0) {
    log_.error("could not start xdg-open for " + url);
    return true;
  }
  // Reap it without blocking the frame: xdg-open returns quickly after handing over.
  waitpid(pid, nullptr, WNOHANG);
  return true;
}

}  // namespace ks
