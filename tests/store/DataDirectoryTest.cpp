// Where the progress file lives by default, chosen from the environment.

#include <gtest/gtest.h>
#include <pwd.h>
#include <unistd.h>

#include <cstdlib>
#include <optional>
#include <string>

#include "engine/DataDirectory.h"
#include "engine/PrefStore.h"

namespace ks {
namespace {

using Variable = std::optional<std::string>;  // nullopt: unset

// One row of the table: what each variable holds and the directory that must come out of it.
// Nullopt removes a variable while "" sets it to an empty string; the rows keep the two apart
// because an empty value is expected to count as unset.
struct EnvironmentCase {
  const char* name;
  Variable own;   // KERBSIDE_DATA_DIR
  Variable xdg;   // XDG_DATA_HOME
  Variable home;  // HOME
  std::string expected;
};

/// Restores the three variables the data directory depends on.
class DataDirectoryTest : public ::testing::TestWithParam<EnvironmentCase> {
 protected:
  // saved_ is filled by the same index, so another name here also needs a larger saved_ and higher
  // loop bounds.
  static constexpr const char* kNames[] = {"KERBSIDE_DATA_DIR", "XDG_DATA_HOME", "HOME"};

  void SetUp() override {
    for (int i = 0; i < 3; ++i) {
      const char* value = std::getenv(kNames[i]);
      // Copied into a string because later setenv and unsetenv calls may invalidate the pointer
      // from getenv. A null pointer becomes nullopt, so TearDown unsets the variable again instead
      // of leaving it empty.
      saved_[i] = value != nullptr ? Variable(value) : std::nullopt;
    }
  }
  void TearDown() override {
    for (int i = 0; i < 3; ++i) apply(kNames[i], saved_[i]);
  }
  static void apply(const char* name, const Variable& value) {
    if (value) {
      ::setenv(name, value->c_str(), 1);
    } else {
      ::unsetenv(name);
    }
  }

  Variable saved_[3];
};

TEST_P(DataDirectoryTest, FollowsTheEnvironment) {
  const EnvironmentCase& env = GetParam();
  apply("KERBSIDE_DATA_DIR", env.own);
  apply("XDG_DATA_HOME", env.xdg);
  apply("HOME", env.home);
  EXPECT_EQ(defaultDataDirectory(), env.expected);
  // Both entry points must agree on the directory.
  EXPECT_EQ(PrefStore::defaultDirectory(), env.expected);
}

// The rows run from the strongest variable to the weakest. A relative path is kept for the first
// variable ("saves" stays "saves") but not for the second: "rel/data" with home "/home/p" gives
// "/home/p/.local/share/kerbside".
INSTANTIATE_TEST_SUITE_P(
    Environments, DataDirectoryTest,
    ::testing::Values(
        EnvironmentCase{"own_variable_wins", "/srv/kerbside", "/x/data", "/home/p",
                        "/srv/kerbside"},
        EnvironmentCase{"own_variable_may_be_relative", "saves", "/x/data", "/home/p", "saves"},
        EnvironmentCase{"empty_own_variable_is_unset", "", "/x/data", "/home/p",
                        "/x/data/kerbside"},
        EnvironmentCase{"xdg_data_home", std::nullopt, "/x/data", "/home/p", "/x/data/kerbside"},
        EnvironmentCase{"home_without_xdg", std::nullopt, std::nullopt, "/home/p",
                        "/home/p/.local/share/kerbside"},
        EnvironmentCase{"empty_xdg_falls_back_to_home", std::nullopt, "", "/home/p",
                        "/home/p/.local/share/kerbside"},
        EnvironmentCase{"relative_xdg_is_ignored", std::nullopt, "rel/data", "/home/p",
                        "/home/p/.local/share/kerbside"}),
    [](const auto& info) { return info.param.name; });

// Uses the fixture only to save and restore the variables. A TEST_F has no parameter, so GetParam
// must not be called here.
TEST_F(DataDirectoryTest, WithoutHomeVariableUsesTheUserDatabase) {
  ::unsetenv("KERBSIDE_DATA_DIR");
  ::unsetenv("XDG_DATA_HOME");
  ::unsetenv("HOME");
  const passwd* user = ::getpwuid(::getuid());
  // The expected value depends on the account running the test: without a usable home directory in
  // the user database, the result is the relative name "kerbside-data".
  if (user == nullptr || user->pw_dir == nullptr || user->pw_dir[0] == '\0') {
    EXPECT_EQ(defaultDataDirectory(), "kerbside-data");
  } else {
    EXPECT_EQ(defaultDataDirectory(), std::string(user->pw_dir) + "/.local/share/kerbside");
  }
}

}  // namespace
}  // namespace ks
