#include "engine/Log.h"

#include <cstdio>

namespace ks {

void Log::info(std::string_view line) {
  lines_.emplace_back(line);
  if (echo_) std::fprintf(stderr, "[log] %.*s\n", int(line.size()), line.data());
}

void Log::error(std::string_view line) {
  lines_.push_back("error: " + std::string(line));
  if (echo_) std::fprintf(stderr, "[error] %.*s\n", int(line.size()), line.data());
}

bool Log::contains(std::string_view text, size_t from) const {
  for (size_t i = from; i < lines_.size(); ++i)
    if (lines_[i].find(text) != std::string::npos) return true;
  return false;
}

}  // namespace ks
