#pragma once
#include <string>
#include <string_view>
#include <vector>

namespace ks {

/// The debug log: every line is kept (scenarios look lines up) and echoed to stderr.
class Log {
 public:
  void info(std::string_view line);
  void error(std::string_view line);
  /// Lines written so far, oldest first (errors prefixed "error: ").
  const std::vector<std::string>& lines() const { return lines_; }
  /// True when a line equal to `text`, or containing it, was written at or after `from`.
  bool contains(std::string_view text, size_t from = 0) const;
  void setEcho(bool echo) { echo_ = echo; }

 private:
  std::vector<std::string> lines_;
  bool echo_ = true;
};

}  // namespace ks
