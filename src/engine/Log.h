#pragma once
#include <cstddef>
#include <deque>
#include <string>
#include <string_view>

namespace ks {

/// The debug log: every line is echoed to stderr and the last lines are kept (scenarios and tests
/// look lines up), so a run of any length holds a bounded amount of it.
class Log {
 public:
  static constexpr size_t kKeptLines = 4096;

  explicit Log(size_t kept = kKeptLines) : kept_(kept > 0 ? kept : 1) {}
  void info(std::string_view line);
  void error(std::string_view line);
  /// The kept lines, oldest first (errors prefixed "error: ").
  const std::deque<std::string>& lines() const { return lines_; }
  /// How many lines were written since the log began, the dropped ones included: a mark for
  /// contains().
  size_t written() const { return dropped_ + lines_.size(); }
  /// How many of the oldest lines are no longer kept.
  size_t dropped() const { return dropped_; }
  /// True when a kept line equal to `text`, or containing it, was written at or after the
  /// mark `from` (a value of written()).
  bool contains(std::string_view text, size_t from = 0) const;
  void setEcho(bool echo) { echo_ = echo; }

 private:
  void keep(std::string line);

  std::deque<std::string> lines_;
  size_t kept_;
  size_t dropped_ = 0;
  bool echo_ = true;
};

}  // namespace ks
