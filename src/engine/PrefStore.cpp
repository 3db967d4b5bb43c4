#include "engine/PrefStore.h"

#include <fcntl.h>
#include <sqlite3.h>
#include <unistd.h>

#include <cerrno>
#include <cstdio>
#include <cstring>
#include <ctime>
#include <filesystem>
#include <system_error>

#include "engine/DataDirectory.h"
#include "engine/PrefStoreLog.h"

namespace ks {

namespace {

namespace fs = std::filesystem;

// Keys and texts are kept as blobs so any bytes survive and keys compare byte for byte.
constexpr const char* kSchema =
    "CREATE TABLE IF NOT EXISTS int_values("
    "  key BLOB PRIMARY KEY NOT NULL, value INTEGER NOT NULL) WITHOUT ROWID;"
    "CREATE TABLE IF NOT EXISTS text_values("
    "  key BLOB PRIMARY KEY NOT NULL, value BLOB NOT NULL) WITHOUT ROWID;";
constexpr const char* kPutInt =
    "INSERT INTO int_values(key, value) VALUES(?1, ?2) "
    "ON CONFLICT(key) DO UPDATE SET value = excluded.value";
constexpr const char* kPutText =
    "INSERT INTO text_values(key, value) VALUES(?1, ?2) "
    "ON CONFLICT(key) DO UPDATE SET value = excluded.value";

// Files SQLite keeps beside the database; they belong to it and move with it.
constexpr const char* kCompanions[] = {"-wal", "-shm", "-journal"};

// Long enough to ride out a checkpoint, short enough not to freeze a frame for long.
constexpr int kBusyTimeoutMs = 1000;

bool isDamage(int code) {
  const int primary = code & 0xff;
  return primary == SQLITE_NOTADB || primary == SQLITE_CORRUPT;
}

// Our fixed statements only fail to compile when the file holds tables of another shape.
bool isForeignSchema(int code) { return (code & 0xff) == SQLITE_ERROR; }

/// SQLite's message for `code`, with the system's reason when the disk is to blame.
std::string describe(sqlite3* db, int code) {
  std::string text = db != nullptr ? sqlite3_errmsg(db) : sqlite3_errstr(code);
  if (text.empty()) text = sqlite3_errstr(code);
  const int primary = code & 0xff;
  const int systemError = db != nullptr ? sqlite3_system_errno(db) : 0;
  if (systemError != 0 &&
      (primary == SQLITE_IOERR || primary == SQLITE_CANTOPEN || primary == SQLITE_FULL ||
       primary == SQLITE_READONLY || primary == SQLITE_PERM)) {
    text += std::string(": ") + std::strerror(systemError);
  }
  return text;
}

/// Runs `sql` and gives back the first column of its first row.
int queryText(sqlite3* db, const char* sql, std::string& out) {
  sqlite3_stmt* statement = nullptr;
  int rc = sqlite3_prepare_v2(db, sql, -1, &statement, nullptr);
  if (rc != SQLITE_OK) return rc;
  rc = sqlite3_step(statement);
  if (rc == SQLITE_ROW) {
    const unsigned char* text = sqlite3_column_text(statement, 0);
    out = text != nullptr ? reinterpret_cast<const char*>(text) : "";
    rc = SQLITE_OK;
  } else if (rc == SQLITE_DONE) {
    rc = SQLITE_OK;
  }
  sqlite3_finalize(statement);
  return rc;
}

int tableExists(sqlite3* db, const char* table, bool& exists) {
  std::string count;
  const std::string sql =
      std::string("SELECT count(*) FROM sqlite_schema WHERE type = 'table' AND name = '") + table +
      "'";
  const int rc = queryText(db, sql.c_str(), count);
  exists = count != "0" && !count.empty();
  return rc;
}

/// Leaves `foreign` empty when the file holds no tables or at least one of ours; otherwise says
/// why it belongs to something else.
int checkOwnership(sqlite3* db, std::string& foreign) {
  foreign.clear();
  std::string tables;
  int rc = queryText(db, "SELECT count(*) FROM sqlite_schema WHERE type = 'table'", tables);
  if (rc != SQLITE_OK || tables == "0") return rc;
  bool ints = false;
  bool texts = false;
  if ((rc = tableExists(db, "int_values", ints)) != SQLITE_OK) return rc;
  if ((rc = tableExists(db, "text_values", texts)) != SQLITE_OK) return rc;
  if (!ints && !texts) foreign = "it is a database of something else";
  return SQLITE_OK;
}

std::string columnBytes(sqlite3_stmt* statement, int column) {
  const void* bytes = sqlite3_column_blob(statement, column);
  const int size = sqlite3_column_bytes(statement, column);
  return bytes != nullptr ? std::string(static_cast<const char*>(bytes), size) : std::string();
}

/// Reads every row of `table` into `sink`; returns an SQLite result code.
template <typename Sink>
int readTable(sqlite3* db, const char* table, Sink sink) {
  bool exists = false;
  int rc = tableExists(db, table, exists);
  if (rc != SQLITE_OK || !exists) return rc;
  const std::string sql = std::string("SELECT key, value FROM ") + table;
  sqlite3_stmt* statement = nullptr;
  rc = sqlite3_prepare_v2(db, sql.c_str(), -1, &statement, nullptr);
  if (rc != SQLITE_OK) return rc;
  while ((rc = sqlite3_step(statement)) == SQLITE_ROW) sink(statement);
  sqlite3_finalize(statement);
  return rc == SQLITE_DONE ? SQLITE_OK : rc;
}

/// Percent-escapes a file path for an SQLite URI.
std::string uriFor(const std::string& path) {
  static const char* kHex = "0123456789ABCDEF";
  std::string uri = "file:";
  for (unsigned char c : path) {
    if (c == '%' || c == '?' || c == '#' || c <= ' ' || c >= 0x7f) {
      uri += '%';
      uri += kHex[c >> 4];
      uri += kHex[c & 0xf];
    } else {
      uri += static_cast<char>(c);
    }
  }
  return uri;
}

/// Renames `from` to `to` unless `to` exists; returns 0 or the errno.
int renameWithoutReplacing(const std::string& from, const std::string& to) {
  if (::renameat2(AT_FDCWD, from.c_str(), AT_FDCWD, to.c_str(), RENAME_NOREPLACE) == 0) return 0;
  const int err = errno;
  if (err != EINVAL && err != ENOSYS) return err;
  // This filesystem cannot refuse to replace; a hard link fails when the name is taken.
  if (::link(from.c_str(), to.c_str()) != 0) return errno;
  ::unlink(from.c_str());
  return 0;
}

bool nameTaken(const std::string& name) {
  std::error_code ec;
  return fs::exists(fs::symlink_status(name, ec));
}

double monotonicSeconds() {
  timespec t{};
  clock_gettime(CLOCK_MONOTONIC, &t);
  return double(t.tv_sec) + double(t.tv_nsec) * 1e-9;
}

// A refused write is tried again after this long (a busy database or a full disk needs time).
constexpr double kRetryWaitSeconds = 2.0;

uintmax_t sizeOf(const std::string& path) {
  std::error_code ec;
  const uintmax_t size = fs::file_size(path, ec);
  return ec ? 0 : size;
}

/// The whole of a file; false when it cannot be read (a missing file reads as empty).
bool readWholeFile(const std::string& path, std::string& bytes) {
  bytes.clear();
  const int fd = ::open(path.c_str(), O_RDONLY | O_CLOEXEC);
  if (fd < 0) return errno == ENOENT;
  char buffer[65536];
  ssize_t got;
  while ((got = ::read(fd, buffer, sizeof buffer)) > 0) bytes.append(buffer, size_t(got));
  ::close(fd);
  return got == 0;
}

/// Writes `bytes` to a file that must not exist yet and syncs it; 0 or the errno.
int writeNewFile(const std::string& path, const std::string& bytes) {
  const int fd = ::open(path.c_str(), O_WRONLY | O_CREAT | O_EXCL | O_CLOEXEC, 0600);
  if (fd < 0) return errno;
  size_t done = 0;
  while (done < bytes.size()) {
    const ssize_t put = ::write(fd, bytes.data() + done, bytes.size() - done);
    if (put <= 0) {
      const int err = put < 0 ? errno : EIO;
      ::close(fd);
      ::unlink(path.c_str());
      return err;
    }
    done += size_t(put);
  }
  const int err = ::fsync(fd) == 0 ? 0 : errno;
  ::close(fd);
  if (err != 0) ::unlink(path.c_str());
  return err;
}

/// A private copy of the store file and its log in a fresh temporary directory, for reading a
/// file in place of which nothing may be written (read-only, damaged). Removed with the object.
/// `log`, when given, takes the place of the log beside the file.
struct ScratchCopy {
  std::string dir, file;
  explicit ScratchCopy(const std::string& path, const std::string* log = nullptr) {
    std::string pattern = (fs::temp_directory_path() / "kerbside-read-XXXXXX").string();
    if (mkdtemp(pattern.data()) == nullptr) return;
    dir = pattern;
    std::error_code ec;
    const std::string copy = dir + "/" + PrefStore::kFileName;
    if (!fs::copy_file(path, copy, ec)) return;
    if (log != nullptr) {
      if (writeNewFile(copy + "-wal", *log) != 0) return;
    } else if (fs::exists(path + "-wal", ec) && !fs::copy_file(path + "-wal", copy + "-wal", ec)) {
      return;
    }
    file = copy;
  }
  ~ScratchCopy() {
    std::error_code ec;
    if (!dir.empty()) fs::remove_all(dir, ec);
  }
};

std::string timeStamp() {
  const std::time_t now = std::time(nullptr);
  std::tm local{};
  localtime_r(&now, &local);
  char text[32];
  std::strftime(text, sizeof text, "%Y%m%d-%H%M%S", &local);
  return text;
}

}  // namespace

PrefStore::PrefStore(std::string path, Reporter report)
    : path_(std::move(path)), report_(std::move(report)) {
  try {
    open();
  } catch (const std::exception& error) {
    closeDatabase();
    refuse("Saved progress " + path_ + " could not be opened (" + error.what() +
           "); progress of this run is kept in memory only");
  }
}

PrefStore::PrefStore() = default;

PrefStore::~PrefStore() {
  // A last try for writes still waiting; nothing more can be done after this.
  if (!memoryOnly_ && db_ != nullptr && (!pendingInts_.empty() || !pendingTexts_.empty()))
    flushPending();
  closeDatabase();
}

std::unique_ptr<PrefStore> PrefStore::inMemory() {
  return std::unique_ptr<PrefStore>(new PrefStore());
}

int PrefStore::getInt(const std::string& key) const {
  const auto found = ints_.find(key);
  return found == ints_.end() ? 0 : found->second;
}

void PrefStore::setInt(const std::string& key, int value) {
  const auto found = ints_.find(key);
  if (found != ints_.end()) {
    // Screens rewrite unchanged values every frame; those must not reach the disk.
    if (found->second == value) return;
    found->second = value;
  } else {
    ints_.emplace(key, value);
  }
  persist(putInt_, key, nullptr, value);
}

std::string PrefStore::getString(const std::string& key) const {
  const auto found = texts_.find(key);
  return found == texts_.end() ? std::string() : found->second;
}

void PrefStore::setString(const std::string& key, const std::string& value) {
  const auto found = texts_.find(key);
  if (found != texts_.end()) {
    if (found->second == value) return;
    found->second = value;
  } else {
    texts_.emplace(key, value);
  }
  persist(putText_, key, &value, 0);
}

bool PrefStore::writable() const {
  return !memoryOnly_ && pendingInts_.empty() && pendingTexts_.empty();
}

void PrefStore::retryPending() {
  if (memoryOnly_ || (pendingInts_.empty() && pendingTexts_.empty())) return;
  if (monotonicSeconds() < retryAt_) return;
  if (flushPending())
    say("Saved progress " + path_ + " is written again; nothing made in the meantime was lost");
}

const std::string& PrefStore::path() const { return path_; }

std::string PrefStore::defaultDirectory() { return defaultDataDirectory(); }

void PrefStore::open() {
  const fs::path parent = fs::path(path_).parent_path();
  if (!parent.empty()) {
    std::error_code created;
    fs::create_directories(parent, created);
    std::error_code probed;
    if (!fs::is_directory(parent, probed)) {
      const std::error_code& cause = created ? created : probed;
      refuse("Saved progress: cannot create the directory " + parent.string() + " (" +
             (cause ? cause.message() : std::string("not a directory")) +
             "); progress of this run is kept in memory only");
      return;
    }
  }

  // Before anything opens the file: SQLite would read a damaged log only up to the damage and
  // drop the rest at the first write.
  LogRescue rescue;
  rescueLog(rescue);

  if (rescue.damaged && rescue.keptAs.empty()) {
    // Without a copy the log must stay exactly as it is: nothing may write beside it.
    refuse(rescue.line + "; left it untouched, progress of this run is kept in memory only");
    loadReadOnly();
    restore(rescue);
    return;
  }

  std::string reason;
  OpenOutcome outcome = openDatabase(reason);
  if (outcome == OpenOutcome::Ready && rescue.damaged) {
    // The copy is kept: fold what SQLite reads into the file and empty the log, so the frames
    // past the damage are not taken for new damage at every later start.
    sqlite3_exec(db_, "PRAGMA wal_checkpoint(TRUNCATE)", nullptr, nullptr, nullptr);
  }
  if (outcome == OpenOutcome::Untouchable) {
    closeDatabase();
    ints_.clear();
    texts_.clear();
    refuse("Saved progress " + path_ + " " + reason +
           "; left it untouched, progress of this run is kept in memory only");
    if (rescue.damaged) {
      say(rescue.line);
      restore(rescue);
    }
    return;
  }
  Table<int> savedInts;
  Table<std::string> savedTexts;
  if (outcome == OpenOutcome::Damaged) {
    closeDatabase();
    ints_.clear();
    texts_.clear();
    const size_t saved = salvage(savedInts, savedTexts);
    std::string movedTo;
    std::string moveError;
    if (!moveAside(movedTo, moveError)) {
      refuse("Saved progress " + path_ + " could not be read (" + reason +
             ") and could not be moved aside (" + moveError +
             "); progress of this run is kept in memory only");
      return;
    }
    say("Saved progress " + path_ + " could not be read (" + reason + "); moved it to " + movedTo +
        (saved > 0
             ? " and started afresh with the " + std::to_string(saved) + " values it still held"
             : " and started fresh"));
    outcome = openDatabase(reason);
    // A brand-new file that still fails points at the disk, not at the old file.
    if (outcome == OpenOutcome::Damaged) outcome = OpenOutcome::Inaccessible;
    for (auto& [key, value] : savedInts) setInt(key, value);
    for (auto& [key, value] : savedTexts) setString(key, value);
  }
  if (outcome == OpenOutcome::ReadOnly) {
    closeDatabase();
    refuse("Saved progress " + path_ + " cannot be written (" + reason +
           "); progress made in this run is kept in memory only");
  } else if (outcome == OpenOutcome::Inaccessible) {
    closeDatabase();
    ints_.clear();
    texts_.clear();
    loadReadOnly();
    refuse("Saved progress " + path_ + " cannot be opened for writing (" + reason +
           "); progress made in this run is kept in memory only");
  }
  if (rescue.damaged) {
    say(rescue.line);
    restore(rescue);
  }
}

void PrefStore::rescueLog(LogRescue& rescue) const {
  const std::string logPath = path_ + "-wal";
  std::string bytes;
  if (!readWholeFile(logPath, bytes) || bytes.empty()) return;
  const StoreLogCheck check = checkStoreLog(bytes);
  if (!check.damaged) return;
  rescue.damaged = true;

  // The log as found is kept beside the file; the original stays in place for SQLite to read
  // what it can.
  int keepError = EEXIST;
  const std::string base = logPath + ".damaged-" + timeStamp();
  for (int attempt = 0; attempt < 1000 && keepError == EEXIST; ++attempt) {
    const std::string candidate = attempt == 0 ? base : base + "-" + std::to_string(attempt);
    keepError = writeNewFile(candidate, bytes);
    if (keepError == 0) rescue.keptAs = candidate;
  }

  // The writes past the damage that are whole, read from a copy with the damage left out.
  const std::string mended = mendStoreLog(bytes);
  if (!mended.empty() && fs::exists(path_)) {
    ScratchCopy copy(path_, &mended);
    sqlite3* db = nullptr;
    if (!copy.file.empty() &&
        sqlite3_open_v2(copy.file.c_str(), &db, SQLITE_OPEN_READWRITE, nullptr) == SQLITE_OK) {
      std::string answer;
      if (queryText(db, "PRAGMA quick_check", answer) == SQLITE_OK && answer == "ok") {
        readTable(db, "int_values", [&](sqlite3_stmt* row) {
          if (sqlite3_column_type(row, 1) == SQLITE_INTEGER)
            rescue.ints.insert_or_assign(columnBytes(row, 0), sqlite3_column_int(row, 1));
        });
        readTable(db, "text_values", [&](sqlite3_stmt* row) {
          rescue.texts.insert_or_assign(columnBytes(row, 0), columnBytes(row, 1));
        });
      }
    }
    sqlite3_close_v2(db);
  }

  rescue.line =
      "Saved progress " + path_ + ": its log " + logPath + " is damaged (" + check.detail + ")";
  rescue.line += rescue.keptAs.empty() ? std::string(" and no copy of it could be kept (") +
                                             std::strerror(keepError) + ")"
                                       : "; kept it as " + rescue.keptAs;
  rescue.line += rescue.ints.empty() && rescue.texts.empty()
                     ? ", nothing past the damage could be read"
                     : ", every value still readable in it is kept";
}

void PrefStore::restore(const LogRescue& rescue) {
  for (const auto& [key, value] : rescue.ints) setInt(key, value);
  for (const auto& [key, value] : rescue.texts) setString(key, value);
}

PrefStore::OpenOutcome PrefStore::openDatabase(std::string& reason) {
  std::error_code ec;
  const fs::file_status status = fs::status(path_, ec);
  if (fs::exists(status)) {
    if (!fs::is_regular_file(status)) {
      reason = "it is not a regular file";
      return OpenOutcome::Damaged;
    }
    const int fd = ::open(path_.c_str(), O_RDONLY | O_CLOEXEC);
    if (fd < 0 && (errno == EACCES || errno == EPERM)) {
      // The file may well be sound: only this user may not read it.
      reason = std::string("cannot be read (") + std::strerror(errno) + ")";
      return OpenOutcome::Untouchable;
    }
    if (fd >= 0) ::close(fd);
    // SQLite takes an empty file for a new database and would delete the log beside it.
    if (sizeOf(path_) == 0 && sizeOf(path_ + "-wal") > 0) {
      reason = "is empty but its log " + path_ + "-wal holds " +
               std::to_string(sizeOf(path_ + "-wal")) + " bytes";
      return OpenOutcome::Untouchable;
    }
  }

  int rc =
      sqlite3_open_v2(path_.c_str(), &db_, SQLITE_OPEN_READWRITE | SQLITE_OPEN_CREATE, nullptr);
  const auto failed = [&](int code, bool foreignMeansDamage) {
    reason = describe(db_, code);
    if (isDamage(code) || (foreignMeansDamage && isForeignSchema(code))) {
      if (isForeignSchema(code)) reason = "it holds something other than saved progress: " + reason;
      return OpenOutcome::Damaged;
    }
    return OpenOutcome::Inaccessible;
  };
  if (rc != SQLITE_OK) return failed(rc, false);
  sqlite3_extended_result_codes(db_, 1);
  sqlite3_busy_timeout(db_, kBusyTimeoutMs);

  // Everything up to the values being loaded only reads: a file that turns out not to be ours
  // must go aside exactly as it was found. Closing would fold a log lying beside it into it,
  // so that is switched off until the file has proved to be ours.
  sqlite3_db_config(db_, SQLITE_DBCONFIG_NO_CKPT_ON_CLOSE, 1, nullptr);
  std::string answer;
  if ((rc = queryText(db_, "PRAGMA quick_check", answer)) != SQLITE_OK) return failed(rc, false);
  if (answer != "ok") {
    reason = "it failed its integrity check: " + answer;
    return OpenOutcome::Damaged;
  }
  if ((rc = checkOwnership(db_, reason)) != SQLITE_OK) return failed(rc, false);
  if (!reason.empty()) return OpenOutcome::Damaged;
  if (!loadAll(db_, reason, rc)) return failed(rc, true);
  if (sqlite3_db_readonly(db_, "main") == 1) {
    reason = "the file is read-only";
    return OpenOutcome::ReadOnly;
  }
  sqlite3_db_config(db_, SQLITE_DBCONFIG_NO_CKPT_ON_CLOSE, 0, nullptr);

  if ((rc = queryText(db_, "PRAGMA journal_mode = WAL", answer)) != SQLITE_OK) {
    return failed(rc, false);
  }
  // FULL syncs the log at every commit, so a write survives a power cut as well as a crash.
  if ((rc = queryText(db_, "PRAGMA synchronous = FULL", answer)) != SQLITE_OK) {
    return failed(rc, false);
  }
  // From here on the file has been touched, so a failure no longer sends it aside.
  if ((rc = sqlite3_exec(db_, kSchema, nullptr, nullptr, nullptr)) != SQLITE_OK) {
    return failed(rc, false);
  }
  if ((rc = sqlite3_prepare_v3(db_, kPutInt, -1, SQLITE_PREPARE_PERSISTENT, &putInt_, nullptr)) !=
          SQLITE_OK ||
      (rc = sqlite3_prepare_v3(db_, kPutText, -1, SQLITE_PREPARE_PERSISTENT, &putText_, nullptr)) !=
          SQLITE_OK) {
    return failed(rc, false);
  }
  return OpenOutcome::Ready;
}

bool PrefStore::loadAll(sqlite3* db, std::string& reason, int& code) {
  code = readTable(db, "int_values", [this](sqlite3_stmt* row) {
    ints_.insert_or_assign(columnBytes(row, 0), sqlite3_column_int(row, 1));
  });
  if (code == SQLITE_OK) {
    code = readTable(db, "text_values", [this](sqlite3_stmt* row) {
      texts_.insert_or_assign(columnBytes(row, 0), columnBytes(row, 1));
    });
  }
  if (code != SQLITE_OK) reason = describe(db, code);
  return code == SQLITE_OK;
}

void PrefStore::loadReadOnly() {
  // A copy in a writable place reads the log the way a normal open would, even where the
  // directory allows no shared-memory file beside it.
  {
    ScratchCopy copy(path_);
    sqlite3* db = nullptr;
    if (!copy.file.empty() &&
        sqlite3_open_v2(copy.file.c_str(), &db, SQLITE_OPEN_READWRITE, nullptr) == SQLITE_OK) {
      std::string reason;
      int rc = 0;
      const bool loaded = loadAll(db, reason, rc);
      sqlite3_close_v2(db);
      if (loaded) return;
    } else {
      sqlite3_close_v2(db);
    }
    ints_.clear();
    texts_.clear();
  }
  // "mode=ro" still reads a log left by a crash; "immutable" needs no lock or shared memory at
  // all, which is what a read-only directory without those files allows.
  for (const char* query : {"?mode=ro", "?immutable=1"}) {
    sqlite3* db = nullptr;
    const std::string uri = uriFor(path_) + query;
    int rc = sqlite3_open_v2(uri.c_str(), &db, SQLITE_OPEN_READONLY | SQLITE_OPEN_URI, nullptr);
    std::string reason;
    if (rc == SQLITE_OK) {
      sqlite3_busy_timeout(db, kBusyTimeoutMs);
      if (loadAll(db, reason, rc)) {
        sqlite3_close_v2(db);
        return;
      }
    }
    sqlite3_close_v2(db);
    ints_.clear();
    texts_.clear();
  }
}

size_t PrefStore::salvage(Table<int>& ints, Table<std::string>& texts) const {
  std::error_code ec;
  if (!fs::is_regular_file(path_, ec)) return 0;
  ScratchCopy copy(path_);
  sqlite3* db = nullptr;
  if (copy.file.empty() ||
      sqlite3_open_v2(copy.file.c_str(), &db, SQLITE_OPEN_READWRITE, nullptr) != SQLITE_OK) {
    sqlite3_close_v2(db);
    return 0;
  }
  // Each table is read up to its first unreadable row; whatever came before is kept.
  readTable(db, "int_values", [&](sqlite3_stmt* row) {
    if (sqlite3_column_type(row, 1) == SQLITE_INTEGER)
      ints.insert_or_assign(columnBytes(row, 0), sqlite3_column_int(row, 1));
  });
  readTable(db, "text_values", [&](sqlite3_stmt* row) {
    texts.insert_or_assign(columnBytes(row, 0), columnBytes(row, 1));
  });
  sqlite3_close_v2(db);
  return ints.size() + texts.size();
}

bool PrefStore::moveAside(std::string& movedTo, std::string& reason) const {
  const std::string base = path_ + ".corrupt-" + timeStamp();
  for (int attempt = 0; attempt < 1000; ++attempt) {
    const std::string candidate = attempt == 0 ? base : base + "-" + std::to_string(attempt);
    bool taken = nameTaken(candidate);
    for (const char* companion : kCompanions) taken = taken || nameTaken(candidate + companion);
    if (taken) continue;
    const int err = renameWithoutReplacing(path_, candidate);
    if (err == EEXIST) continue;
    if (err != 0) {
      reason = std::strerror(err);
      return false;
    }
    movedTo = candidate;
    // A log left beside a fresh file would be replayed into it, so it must go with the old one.
    for (const char* companion : kCompanions) {
      if (!nameTaken(path_ + companion)) continue;
      const int companionErr = renameWithoutReplacing(path_ + companion, candidate + companion);
      if (companionErr != 0) {
        reason = "moved the file to " + candidate + " but not " + path_ + companion + ": " +
                 std::strerror(companionErr);
        return false;
      }
    }
    return true;
  }
  reason = "no free name beside it";
  return false;
}

void PrefStore::closeDatabase() {
  sqlite3_finalize(putInt_);
  sqlite3_finalize(putText_);
  putInt_ = nullptr;
  putText_ = nullptr;
  sqlite3_close_v2(db_);
  db_ = nullptr;
}

namespace {

/// Writes one value; "" or SQLite's reason.
std::string writeValue(sqlite3* db, sqlite3_stmt* statement, const std::string& key,
                       const std::string* text, int value) {
  sqlite3_bind_blob64(statement, 1, key.data(), key.size(), SQLITE_STATIC);
  if (text != nullptr) {
    sqlite3_bind_blob64(statement, 2, text->data(), text->size(), SQLITE_STATIC);
  } else {
    sqlite3_bind_int(statement, 2, value);
  }
  const int rc = sqlite3_step(statement);
  const std::string problem = rc == SQLITE_DONE ? std::string() : describe(db, rc);
  sqlite3_reset(statement);
  sqlite3_clear_bindings(statement);
  return problem;
}

}  // namespace

void PrefStore::persist(sqlite3_stmt* statement, const std::string& key, const std::string* text,
                        int value) {
  if (memoryOnly_ || statement == nullptr) return;
  auto& pending = text != nullptr ? pendingTexts_ : pendingInts_;
  if (!pendingInts_.empty() || !pendingTexts_.empty()) {
    // Earlier writes are waiting: this one joins them, in order, at the next retry.
    pending.insert_or_assign(key, true);
    retryPending();
    return;
  }
  const std::string problem = writeValue(db_, statement, key, text, value);
  if (problem.empty()) return;
  pending.insert_or_assign(key, true);
  retryAt_ = monotonicSeconds() + kRetryWaitSeconds;
  say("Saved progress " + path_ + " refused a write (" + problem +
      "); progress is kept in memory and written as soon as the file takes it again");
}

bool PrefStore::flushPending() {
  retryAt_ = monotonicSeconds() + kRetryWaitSeconds;
  if (sqlite3_exec(db_, "BEGIN IMMEDIATE", nullptr, nullptr, nullptr) != SQLITE_OK) return false;
  std::string problem;
  for (auto& [key, unused] : pendingInts_) {
    if (!problem.empty()) break;
    problem = writeValue(db_, putInt_, key, nullptr, getInt(key));
  }
  for (auto& [key, unused] : pendingTexts_) {
    if (!problem.empty()) break;
    const std::string value = getString(key);
    problem = writeValue(db_, putText_, key, &value, 0);
  }
  if (problem.empty() && sqlite3_exec(db_, "COMMIT", nullptr, nullptr, nullptr) == SQLITE_OK) {
    pendingInts_.clear();
    pendingTexts_.clear();
    return true;
  }
  sqlite3_exec(db_, "ROLLBACK", nullptr, nullptr, nullptr);
  return false;
}

void PrefStore::refuse(const std::string& line) {
  memoryOnly_ = true;
  say(line);
}

void PrefStore::say(const std::string& line) const {
  if (!report_) return;
  try {
    report_(line);
  } catch (...) {
    // The log failing must not take the game down with it.
  }
}

}  // namespace ks
