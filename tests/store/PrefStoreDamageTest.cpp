// A progress file the store cannot use is moved aside under a fresh name, reported in one line
// that names both paths, and the game starts from a fresh store that works normally.

#include <gtest/gtest.h>
#include <sqlite3.h>
#include <unistd.h>

#include <filesystem>
#include <functional>
#include <string>
#include <vector>

#include "StoreTestSupport.h"
#include "engine/PrefStore.h"

namespace ks {
namespace {

namespace fs = std::filesystem;
using test::ReportLog;
using test::ScratchDir;

const std::string kMovedPrefix = std::string(PrefStore::kFileName) + ".corrupt-";

// The size check keeps the subtraction from wrapping below zero on short names, and a name that is
// nothing but a suffix does not count as a companion.
bool isCompanion(const std::string& name) {
  for (const char* suffix : {"-wal", "-shm", "-journal"}) {
    const std::string s = suffix;
    if (name.size() > s.size() && name.compare(name.size() - s.size(), s.size(), s) == 0)
      return true;
  }
  return false;
}

/// The moved-aside copies of the progress file in `dir`, without their log companions.
std::vector<std::string> movedFiles(const ScratchDir& dir) {
  std::vector<std::string> files;
  // A log moved along with its database starts with the same prefix, so without the filter one
  // damaged file could be counted twice.
  for (const std::string& name : test::namesStartingWith(dir.path(), kMovedPrefix)) {
    if (!isCompanion(name)) files.push_back(dir.file(name));
  }
  return files;
}

/// Writes a genuine progress file holding a handful of keys and closes it.
void writeRealStore(const std::string& path) {
  // The store is destroyed on return, so callers damage a file that no connection holds open.
  PrefStore store(path, {});
  for (int level = 1; level <= 35; ++level) store.setInt("lvl" + std::to_string(level), 1);
  store.setInt("coins", 4000);
  // The long value helps push the file past the largest size that truncateRealStore is asked to
  // cut it to, 6000 bytes.
  store.setString("Control", std::string(3000, 'B'));
}

// Of the sizes used below, 50 ends inside SQLite's 100-byte header, 4096 keeps just the first page
// and 6000 leaves 1904 bytes after it.
void truncateRealStore(const std::string& path, off_t size) {
  writeRealStore(path);
  // truncate would lengthen a shorter file with zeros instead of cutting it, so the case would no
  // longer test a truncated file.
  ASSERT_GT(fs::file_size(path), static_cast<uintmax_t>(size));
  ASSERT_EQ(::truncate(path.c_str(), size), 0);
}

/// A sound SQLite file whose tables belong to something else.
void writeForeignDatabase(const std::string& path) {
  sqlite3* db = nullptr;
  ASSERT_EQ(sqlite3_open(path.c_str(), &db), SQLITE_OK);
  // The table name alone would look right; only its columns show that the file is not the store's.
  ASSERT_EQ(sqlite3_exec(db,
                         "CREATE TABLE int_values(a, b, c);"
                         "INSERT INTO int_values VALUES(1, 2, 3);",
                         nullptr, nullptr, nullptr),
            SQLITE_OK);
  sqlite3_close(db);
}

/// A sound SQLite file that has nothing to do with the game.
void writeUnrelatedDatabase(const std::string& path) {
  sqlite3* db = nullptr;
  ASSERT_EQ(sqlite3_open(path.c_str(), &db), SQLITE_OK);
  ASSERT_EQ(sqlite3_exec(db, "CREATE TABLE photos(id INTEGER PRIMARY KEY, name TEXT);", nullptr,
                         nullptr, nullptr),
            SQLITE_OK);
  sqlite3_close(db);
}

// The damage function gets a path in a new scratch directory and must create the whole file
// itself. Lambdas and plain functions both fit.
struct DamageCase {
  const char* name;
  std::function<void(const std::string& path)> damage;
};

class PrefStoreDamageTest : public ::testing::TestWithParam<DamageCase> {
 protected:
  ScratchDir dir;
  ReportLog log;
};

TEST_P(PrefStoreDamageTest, IsMovedAsideReportedAndReplacedByAWorkingFreshStore) {
  GetParam().damage(dir.store());
  // Read before the store opens, because opening moves the file away from this path.
  const std::string damagedBytes = test::readBytes(dir.store());
  {
    PrefStore store(dir.store(), log.reporter());
    // Zero and the empty string are what missing keys return. The truncated files once held 4000,
    // 1 and a long text, so these checks also show that no remains of the old content come
    // through.
    EXPECT_EQ(store.getInt("coins"), 0);
    EXPECT_EQ(store.getInt("lvl1"), 0);
    EXPECT_EQ(store.getString("Control"), "");
    EXPECT_TRUE(store.writable());
    store.setInt("coins", 77);
  }

  const std::vector<std::string> moved = movedFiles(dir);
  ASSERT_EQ(moved.size(), 1u);
  // Compared inside EXPECT_TRUE so that a failure does not print thousands of raw bytes.
  EXPECT_TRUE(test::readBytes(moved[0]) == damagedBytes) << "the moved file must keep its content";
  ASSERT_EQ(log.lines.size(), 1u);
  // The trailing space matters: the moved name begins with the store's own file name, so without
  // it the moved path alone could satisfy this search.
  EXPECT_NE(log.lines[0].find(dir.store() + " "), std::string::npos) << log.lines[0];
  EXPECT_NE(log.lines[0].find(moved[0]), std::string::npos) << log.lines[0];

  // The replacement must be an ordinary store: a second opening finds the value written above,
  // reports nothing and moves nothing more.
  ReportLog later;
  PrefStore reopened(dir.store(), later.reporter());
  EXPECT_EQ(reopened.getInt("coins"), 77);
  EXPECT_TRUE(later.lines.empty());
  EXPECT_EQ(movedFiles(dir).size(), 1u);
}

INSTANTIATE_TEST_SUITE_P(
    Files, PrefStoreDamageTest,
    ::testing::Values(DamageCase{"garbage",
                                 [](const std::string& path) {
                                   std::string bytes;
                                   // A fixed pattern, so a failure repeats exactly. It starts with
                                   // the bytes 7, 138 and 18, which do not match the SQLite
                                   // header.
                                   for (int i = 0; i < 5000; ++i)
                                     bytes += static_cast<char>((i * 131 + 7) % 251);
                                   test::writeBytes(path, bytes);
                                 }},
                      DamageCase{"text_file",
                                 [](const std::string& path) {
                                   test::writeBytes(path, "coins=4000\nControl=Tilt\n");
                                 }},
                      DamageCase{"sqlite_header_then_garbage",
                                 [](const std::string& path) {
                                   // The length is given because the header's sixteenth byte is a
                                   // NUL, at which a plain conversion from the literal would stop.
                                   // With the filler the file is 4096 bytes long.
                                   test::writeBytes(path, std::string("SQLite format 3\0", 16) +
                                                              std::string(4080, '\xee'));
                                 }},
                      DamageCase{"truncated_inside_header",
                                 [](const std::string& path) { truncateRealStore(path, 50); }},
                      DamageCase{"truncated_to_first_page",
                                 [](const std::string& path) { truncateRealStore(path, 4096); }},
                      DamageCase{"truncated_mid_page",
                                 [](const std::string& path) { truncateRealStore(path, 6000); }},
                      DamageCase{"our_table_name_other_columns", writeForeignDatabase},
                      DamageCase{"unrelated_database", writeUnrelatedDatabase}),
    [](const auto& info) { return info.param.name; });

// SQLite itself treats a file of zero length as a new, empty database, so there is nothing to move
// or report.
TEST(PrefStoreDamageCasesTest, EmptyFileIsTakenAsAFreshStoreWithoutFuss) {
  ScratchDir dir;
  ReportLog log;
  test::writeBytes(dir.store(), "");
  PrefStore store(dir.store(), log.reporter());
  store.setInt("coins", 3);
  EXPECT_TRUE(store.writable());
  EXPECT_TRUE(log.lines.empty());
  EXPECT_TRUE(movedFiles(dir).empty());
}

TEST(PrefStoreDamageCasesTest, DirectoryInPlaceOfTheFileIsMovedAside) {
  ScratchDir dir;
  ReportLog log;
  fs::create_directory(dir.store());
  // The file inside shows that the directory is moved with its content rather than deleted or
  // emptied.
  test::writeBytes(dir.store() + "/inside", "keep me");
  {
    PrefStore store(dir.store(), log.reporter());
    store.setInt("coins", 9);
    EXPECT_TRUE(store.writable());
  }
  const std::vector<std::string> moved = movedFiles(dir);
  ASSERT_EQ(moved.size(), 1u);
  EXPECT_EQ(test::readBytes(moved[0] + "/inside"), "keep me");
  ASSERT_EQ(log.lines.size(), 1u);
  EXPECT_NE(log.lines[0].find(moved[0]), std::string::npos);
  EXPECT_EQ(PrefStore(dir.store(), {}).getInt("coins"), 9);
}

TEST(PrefStoreDamageCasesTest, ASecondDamagedFileNeverReplacesTheFirstMovedOne) {
  ScratchDir dir;
  ReportLog log;
  // Each round puts new damage at the same path, over the fresh store left by the round before.
  // Different letters make the three copies distinguishable.
  test::writeBytes(dir.store(), std::string(4096, 'A'));
  { PrefStore store(dir.store(), log.reporter()); }
  test::writeBytes(dir.store(), std::string(4096, 'B'));
  { PrefStore store(dir.store(), log.reporter()); }
  test::writeBytes(dir.store(), std::string(4096, 'C'));
  { PrefStore store(dir.store(), log.reporter()); }

  const std::vector<std::string> moved = movedFiles(dir);
  ASSERT_EQ(moved.size(), 3u);
  std::vector<std::string> contents;
  for (const std::string& file : moved) contents.push_back(test::readBytes(file));
  // The directory listing need not follow the order of the moves, so the contents are sorted
  // before comparing.
  std::sort(contents.begin(), contents.end());
  EXPECT_EQ(contents, (std::vector<std::string>{std::string(4096, 'A'), std::string(4096, 'B'),
                                                std::string(4096, 'C')}));
  ASSERT_EQ(log.lines.size(), 3u);
  for (size_t i = 0; i < log.lines.size(); ++i) {
    // Every pair of reports must differ, as each has to name its own moved file.
    for (size_t j = i + 1; j < log.lines.size(); ++j) EXPECT_NE(log.lines[i], log.lines[j]);
  }
}

TEST(PrefStoreDamageCasesTest, LogLeftByACrashGoesAsideWithTheDamagedFile) {
  ScratchDir dir;
  const std::string path = dir.store();
  writeRealStore(path);
  // A run that dies without closing leaves its last values in the log beside the file.
  const test::ChildResult child = test::runInChild([&](std::string&) {
    // Allocated and never deleted, then left through _exit, so the store's destructor does not
    // run. A clean close would let SQLite fold the log into the database and remove it.
    auto* store = new PrefStore(path, {});
    store->setInt("coins", 999);
    ::_exit(0);
    return 0;
  });
  ASSERT_TRUE(child.exited);
  const std::string logPath = path + "-wal";
  // Without a leftover log the rest of the test would prove nothing.
  ASSERT_TRUE(fs::exists(logPath));
  const std::string logBytes = test::readBytes(logPath);
  // Only the database is overwritten; the log holding coins = 999 stays beside it.
  test::writeBytes(path, std::string(8192, '\x5a'));

  ReportLog log;
  {
    PrefStore store(path, log.reporter());
    EXPECT_EQ(store.getInt("coins"), 0);
    EXPECT_TRUE(store.writable());
    // A different key from the one in the log, so the reopening below can tell new data from
    // replayed data.
    store.setInt("lvl1", 1);
  }
  const std::vector<std::string> moved = movedFiles(dir);
  ASSERT_EQ(moved.size(), 1u);
  // The log keeps its "-wal" ending after the moved file's new name, which is where SQLite looks
  // for it if that copy is opened later.
  EXPECT_TRUE(test::readBytes(moved[0] + "-wal") == logBytes);
  ASSERT_EQ(log.lines.size(), 1u);

  ReportLog later;
  PrefStore reopened(path, later.reporter());
  EXPECT_EQ(reopened.getInt("lvl1"), 1);
  // A replayed log would bring back 999 here.
  EXPECT_EQ(reopened.getInt("coins"), 0) << "the old log must not be replayed into the new file";
  EXPECT_TRUE(later.lines.empty());
}

}  // namespace
}  // namespace ks
