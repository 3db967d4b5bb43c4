#pragma once

#include <functional>
#include <memory>
#include <string>
#include <string_view>
#include <unordered_map>

struct sqlite3;
struct sqlite3_stmt;

namespace ks {

/// The player's saved progress: integer and text values under case-sensitive keys.
/// Reads are served from memory; every write reaches the database file before the call returns.
/// Trouble with the file never throws: it is reported once through the reporter and the game goes
/// on with the values in memory. Nothing it could keep is deleted or hidden: a file it cannot
/// read (permissions, an empty file beside a log) is left as it is; a damaged file's readable
/// values are copied into the fresh store before the file is moved aside; a refused write
/// (full disk, busy database) is retried a little later until it lands.
class PrefStore {
 public:
  using Reporter = std::function<void(const std::string& line)>;  // one clear line to the game log

  /// Opens or creates the store file at `path` (parent directories are created). A file that is
  /// not a readable progress database is moved aside and the store starts empty.
  PrefStore(std::string path, Reporter report);
  ~PrefStore();
  PrefStore(const PrefStore&) = delete;
  PrefStore& operator=(const PrefStore&) = delete;

  /// An in-memory store that writes nowhere (for tests of other code).
  static std::unique_ptr<PrefStore> inMemory();

  int getInt(const std::string& key) const;  // 0 when never written
  void setInt(const std::string& key, int value);
  std::string getString(const std::string& key) const;  // "" when never written
  void setString(const std::string& key, const std::string& value);

  /// False while some value has not reached the disk (a refused write waiting for its retry),
  /// and for good when the store runs in memory only.
  bool writable() const;
  /// Retries refused writes once their wait is over; the runtime calls it every frame.
  void retryPending();
  const std::string& path() const;

  /// Default directory: $KERBSIDE_DATA_DIR, else $XDG_DATA_HOME/kerbside, else
  /// $HOME/.local/share/kerbside.
  static std::string defaultDirectory();
  static constexpr const char* kFileName = "progress.db";

 private:
  struct KeyHash {
    using is_transparent = void;
    size_t operator()(std::string_view key) const { return std::hash<std::string_view>{}(key); }
  };
  template <typename Value>
  using Table = std::unordered_map<std::string, Value, KeyHash, std::equal_to<>>;

  // Ready: open for writing. ReadOnly: values loaded, writes impossible. Damaged: the file is not
  // usable progress and goes aside. Inaccessible: the file could not be opened as wanted.
  // Untouchable: the file may hold progress this run cannot read; it is left exactly as it is.
  enum class OpenOutcome { Ready, ReadOnly, Damaged, Inaccessible, Untouchable };

  /// What could be saved from a damaged log beside the file.
  struct LogRescue {
    bool damaged = false;
    std::string keptAs;  // where the log as found was copied ("" when that failed)
    std::string line;    // the report
    Table<int> ints;
    Table<std::string> texts;
  };

  PrefStore();  // in memory
  void open();
  void rescueLog(LogRescue& rescue) const;
  void restore(const LogRescue& rescue);
  OpenOutcome openDatabase(std::string& reason);
  bool loadAll(sqlite3* db, std::string& reason, int& code);
  void loadReadOnly();
  /// Reads what rows of a damaged file (and its log) can still be read, from a copy.
  size_t salvage(Table<int>& ints, Table<std::string>& texts) const;
  bool flushPending();
  bool moveAside(std::string& movedTo, std::string& reason) const;
  void closeDatabase();
  void persist(sqlite3_stmt* statement, const std::string& key, const std::string* text, int value);
  void refuse(const std::string& line);
  void say(const std::string& line) const;

  std::string path_;
  Reporter report_;
  Table<int> ints_;
  Table<std::string> texts_;
  sqlite3* db_ = nullptr;
  sqlite3_stmt* putInt_ = nullptr;
  sqlite3_stmt* putText_ = nullptr;
  bool memoryOnly_ = false;                 // for good: the file is not ours to write
  Table<bool> pendingInts_, pendingTexts_;  // refused writes waiting for their retry
  double retryAt_ = 0;                      // monotonic seconds
};

}  // namespace ks
