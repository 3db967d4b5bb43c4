/*
 * Keeps the newest lines in a bounded queue, counts those pushed out, and echoes to stderr if
 * asked.
 */
#include "engine/Log.h"

#include <cstdio>

namespace ks {

void Log::info(std::string_view line) {
  keep(std::string(line));
  if (echo_) std::fprintf(stderr, "[log] %.*s\n", int(line.size()), line.data());
}

void Log::error(std::string_view line) {
  keep("error: " + std::string(line));
  if (echo_) std::fprintf(stderr, "[error] %.*s\n", int(line.size()), line.data());
}

void Log::keep(std::string line) {
  // The constructor makes `kept_` at least 1, so the queue is not empty here.
  if (lines_.size() == kept_) {
    lines_.pop_front();
    ++dropped_;
  }
  lines_.push_back(std::move(line));
}

bool Log::contains(std::string_view text, size_t from) const {
  // Turns a mark into an index: with 10 dropped, mark 12 starts at 2.
  for (size_t i = from > dropped_ ? from - dropped_ : 0; i < lines_.size(); ++i)
    if (lines_[i].find(text) != std::string::npos) return true;
  return false;
}

}  // namespace ks
