#pragma once
// What the level benches share: finding the kerbside program and timing a headless bot run of
// it as a whole process (/usr/bin/time -v), for its peak memory and wall time.
#include <sys/wait.h>
#include <unistd.h>

#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <string>
#include <vector>

namespace ks::bench {

/// The kerbside program: $KERBSIDE_BIN, or beside the folder this benchmark sits in.
inline std::string findProgram(const char* argv0) {
  if (const char* e = std::getenv("KERBSIDE_BIN"); e && *e) return e;
  std::error_code ec;
  std::filesystem::path self = std::filesystem::read_symlink("/proc/self/exe", ec);
  if (ec) self = std::filesystem::absolute(argv0);
  for (auto dir : {self.parent_path(), self.parent_path().parent_path()}) {
    auto p = dir / "kerbside";
    if (std::filesystem::exists(p)) return p.string();
  }
  return "";
}

struct BotRun {
  long peakKb = -1;  ///< -1 when the run did not complete
  double wallSeconds = 0;
};

/// Runs `program --headless --bot FORM ...` on a fresh data dir; `forms` are the --bot values.
inline BotRun botRun(const std::string& program, const std::vector<std::string>& forms) {
  BotRun r;
  char dir[] = "/tmp/kerbside-bench-XXXXXX";
  if (!mkdtemp(dir)) return r;
  std::string report = std::string(dir) + "/time.txt";
  std::vector<std::string> args = {"time", "-v", "-o", report, program, "--headless"};
  for (const auto& f : forms) args.insert(args.end(), {"--bot", f});
  args.insert(args.end(), {"--data-dir", dir});
  std::vector<char*> argv;
  for (auto& a : args) argv.push_back(a.data());
  argv.push_back(nullptr);
  auto t0 = std::chrono::steady_clock::now();
  pid_t pid = fork();
  if (pid == 0) {
    std::FILE* out = std::freopen("/dev/null", "w", stdout);
    std::FILE* err = std::freopen("/dev/null", "w", stderr);
    (void)out;
    (void)err;
    execv("/usr/bin/time", argv.data());
    _exit(127);
  }
  int status = 0;
  bool ok =
      pid > 0 && waitpid(pid, &status, 0) == pid && WIFEXITED(status) && WEXITSTATUS(status) == 0;
  r.wallSeconds = std::chrono::duration<double>(std::chrono::steady_clock::now() - t0).count();
  if (ok) {
    if (std::FILE* f = std::fopen(report.c_str(), "r")) {
      char line[256];
      while (std::fgets(line, sizeof line, f))
        if (std::sscanf(line, " Maximum resident set size (kbytes): %ld", &r.peakKb) == 1) break;
      std::fclose(f);
    }
  }
  std::filesystem::remove_all(dir);
  return r;
}

}  // namespace ks::bench
