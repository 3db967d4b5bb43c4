// The debug log keeps only its last lines, so a long run holds a bounded amount of it, while
// marks taken before lines were dropped still find what came after them.

#include <gtest/gtest.h>

#include <string>

#include "engine/Log.h"

namespace ks {
namespace {

TEST(LogTest, KeepsTheLastLinesAndCountsEveryLineWritten) {
  Log log(3);
  log.setEcho(false);
  for (int i = 1; i <= 5; ++i) log.info("line " + std::to_string(i));
  log.error("broke");
  ASSERT_EQ(log.lines().size(), 3u);
  EXPECT_EQ(log.lines().front(), "line 4");
  EXPECT_EQ(log.lines().back(), "error: broke");
  EXPECT_EQ(log.written(), 6u);
  EXPECT_EQ(log.dropped(), 3u);
  EXPECT_FALSE(log.contains("line 1")) << "dropped lines are gone";
}

TEST(LogTest, MarksCountLinesWrittenNotLinesKept) {
  Log log(4);
  log.setEcho(false);
  log.info("before");
  const size_t mark = log.written();
  for (int i = 0; i < 10; ++i) log.info("filler " + std::to_string(i));
  log.info("after");
  EXPECT_TRUE(log.contains("after", mark));
  EXPECT_TRUE(log.contains("filler 9", mark));
  const size_t late = log.written();
  EXPECT_FALSE(log.contains("after", late)) << "a mark past a line does not see it";
  log.info("later");
  EXPECT_TRUE(log.contains("later", late));
}

}  // namespace
}  // namespace ks
