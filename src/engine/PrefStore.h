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
/// on with the values in memory.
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

  bool writable() const;  // false once the database refused a write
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
  enum class OpenOutcome { Ready, ReadOnly, Damaged, Inaccessible };

  PrefStore();  // in memory
  void open();
  OpenOutcome openDatabase(std::string& reason);
  bool loadAll(sqlite3* db, std::string& reason, int& code);
  void loadReadOnly();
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
  bool writable_ = true;
};

}  // namespace ks
