#pragma once

#include <string>

namespace ks {

/// What a look at the saved-progress file's write-ahead log (the "-wal" file beside it) found.
/// SQLite reads such a log up to the first frame that fails its checksum and quietly drops the
/// rest at the next write, so damage there would roll progress back without a word.
struct StoreLogCheck {
  /// Committed writes lie past a frame SQLite will stop at. The tail of a write that was cut
  /// short (never committed) is not damage.
  bool damaged = false;
  std::string detail;  // what is wrong, for the report line
};

/// Checks the log's bytes; an empty or missing log is sound.
StoreLogCheck checkStoreLog(const std::string& bytes);

/// The log without the writes that cannot be read, the rest chained anew so SQLite reads every
/// one of them. Empty when nothing can be mended (the log's header is unusable).
std::string mendStoreLog(const std::string& bytes);

}  // namespace ks
