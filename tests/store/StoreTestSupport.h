#pragma once

// Shared helpers for the saved-progress tests: a scratch directory, a reporter that keeps its
// lines, and a way to run code in a child process that may die without any cleanup.

#include <fcntl.h>
#include <grp.h>
#include <pwd.h>
#include <sys/stat.h>
#include <sys/wait.h>
#include <unistd.h>

#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <functional>
#include <iterator>
#include <string>
#include <vector>

#include "engine/PrefStore.h"

namespace ks::test {

/// A fresh directory under the system temp dir, removed with everything in it afterwards.
class ScratchDir {
 public:
  explicit ScratchDir(const std::filesystem::path& base = std::filesystem::temp_directory_path()) {
    std::string pattern = (base / "kerbside-store-XXXXXX").string();
    if (mkdtemp(pattern.data()) == nullptr) std::abort();
    path_ = pattern;
  }
  ~ScratchDir() {
    std::error_code ec;
    // Tests lock directories down; open them up again so removal works.
    for (auto it = std::filesystem::recursive_directory_iterator(path_, ec);
         it != std::filesystem::recursive_directory_iterator(); it.increment(ec)) {
      if (it->is_directory(ec)) ::chmod(it->path().c_str(), 0700);
    }
    ::chmod(path_.c_str(), 0700);
    std::filesystem::remove_all(path_, ec);
  }
  ScratchDir(const ScratchDir&) = delete;
  ScratchDir& operator=(const ScratchDir&) = delete;

  const std::filesystem::path& path() const { return path_; }
  std::string file(const std::string& name) const { return (path_ / name).string(); }
  std::string store() const { return file(PrefStore::kFileName); }

 private:
  std::filesystem::path path_;
};

/// Collects the lines a store reports.
struct ReportLog {
  std::vector<std::string> lines;
  PrefStore::Reporter reporter() {
    return [this](const std::string& line) { lines.push_back(line); };
  }
};

struct ChildResult {
  bool exited = false;  // true: ended through exit/_exit, false: killed by a signal
  int code = -1;        // exit code or signal number
  std::string output;   // what the child wrote into its message
};

/// Runs `body` in a forked child. The child returns an exit code and may append text to its
/// message; it may also end itself abruptly (_exit, a signal) without returning.
inline ChildResult runInChild(const std::function<int(std::string& message)>& body) {
  int pipeEnds[2];
  if (::pipe(pipeEnds) != 0) std::abort();
  const pid_t pid = ::fork();
  if (pid < 0) std::abort();
  if (pid == 0) {
    ::close(pipeEnds[0]);
    std::string message;
    const int code = body(message);
    const char* data = message.data();
    size_t left = message.size();
    while (left > 0) {
      const ssize_t written = ::write(pipeEnds[1], data, left);
      if (written <= 0) break;
      data += written;
      left -= static_cast<size_t>(written);
    }
    ::_exit(code);
  }
  ::close(pipeEnds[1]);
  ChildResult result;
  char buffer[4096];
  ssize_t got;
  while ((got = ::read(pipeEnds[0], buffer, sizeof buffer)) > 0) result.output.append(buffer, got);
  ::close(pipeEnds[0]);
  int status = 0;
  ::waitpid(pid, &status, 0);
  result.exited = WIFEXITED(status);
  result.code = result.exited ? WEXITSTATUS(status) : WTERMSIG(status);
  return result;
}

/// Exit code of a child that could not give up root.
constexpr int kCannotDropPrivileges = 77;

/// In a child: become a user that permission bits apply to. False when that is impossible.
inline bool actAsOrdinaryUser() {
  if (::geteuid() != 0) return true;
  const passwd* nobody = ::getpwnam("nobody");
  const uid_t uid = nobody != nullptr ? nobody->pw_uid : 65534;
  const gid_t gid = nobody != nullptr ? nobody->pw_gid : 65534;
  return ::setgroups(0, nullptr) == 0 && ::setgid(gid) == 0 && ::setuid(uid) == 0 &&
         ::geteuid() != 0;
}

inline std::string readBytes(const std::string& path) {
  std::ifstream in(path, std::ios::binary);
  return std::string(std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>());
}

inline void writeBytes(const std::string& path, const std::string& bytes) {
  std::ofstream out(path, std::ios::binary | std::ios::trunc);
  out.write(bytes.data(), static_cast<std::streamsize>(bytes.size()));
}

/// Names in `dir` that start with `prefix`, excluding `prefix` itself.
inline std::vector<std::string> namesStartingWith(const std::filesystem::path& dir,
                                                  const std::string& prefix) {
  std::vector<std::string> names;
  for (const auto& entry : std::filesystem::directory_iterator(dir)) {
    const std::string name = entry.path().filename().string();
    if (name != prefix && name.rfind(prefix, 0) == 0) names.push_back(name);
  }
  return names;
}

}  // namespace ks::test
