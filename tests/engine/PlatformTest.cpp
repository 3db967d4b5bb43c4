/*
 * Checks the platform's link opening: which addresses it accepts, that a refusal is logged, and
 * that its list of opened links stays bounded.
 */
#include <gtest/gtest.h>

#include "engine/Log.h"
#include "engine/Platform.h"

namespace ks::test {

TEST(Platform, OpensOnlyHttpAndHttpsLinks) {
  struct Case {
    const char* url;
    bool ok;
  } cases[] = {
      {"https://example.com/store?id=com.kerbside", true},
      {"http://example.com", true},
      {"", false},
      {"javascript:alert(1)", false},
      {"file:///etc/passwd", false},
      {"ftp://example.com", false},
      {"https://", false},
      {"https:///etc/passwd", false},
      {"https://example.com/;$(reboot)&x=`id`", true},  // harmless: never reaches a shell
      {"https://example.com/ a", false},
      {"https://example.com/\n--help", false},
      {"https://-n", false},
      {"HTTPS://EXAMPLE.COM", false},
  };
  Log log;
  log.setEcho(false);
  Platform p(log);
  for (auto& c : cases) EXPECT_EQ(p.openLink(c.url), c.ok) << c.url;
  // Only accepted links are kept: three of the cases are marked true, the plain https one, the
  // plain http one and the one with shell characters.
  EXPECT_EQ(p.openedLinks().size(), 3u);
  EXPECT_TRUE(log.contains("refused to open link 'javascript:alert(1)'"));
}

TEST(Platform, KeepsOnlyTheLastLinksOpened) {
  Log log;
  log.setEcho(false);
  Platform p(log);
  // Five more than fit: links 0 to 4 are pushed out, so the oldest left is 5 and the newest is
  // kKeptLinks + 4.
  for (size_t i = 0; i < Platform::kKeptLinks + 5; ++i)
    p.openLink("https://example.com/" + std::to_string(i));
  ASSERT_EQ(p.openedLinks().size(), Platform::kKeptLinks);
  EXPECT_EQ(p.openedLinks().front(), "https://example.com/5");
  EXPECT_EQ(p.openedLinks().back(),
            "https://example.com/" + std::to_string(Platform::kKeptLinks + 4));
}

}  // namespace ks::test
