/*
 * Covers the two text steps behind a log line that comes from a web page: making the message fit
 * on one bounded line, and deriving the log target from the URL of the sending frame. Both are
 * tested as plain string functions, with no web view involved.
 */
#include "src/platform/plugins/page_log.hpp"

#include <glib.h>
#include <gtest/gtest.h>

namespace {

TEST(PageLogMessage, StaysOnOneLine) {
  // Tabs and non-ASCII text pass through, while other control characters become visible escapes.
  // The explicit length of 15 keeps the embedded NUL, which would otherwise end the literal after
  // three characters.
  const std::pair<std::string, std::string> cases[] = {
      {"plain 中文 text\twith tab", "plain 中文 text\twith tab"},
      {"a\nb", "a\\nb"},
      {"ok\r\n[2026-01-01][00:00:00][corvel_lab][ERROR] forged",
       "ok\\r\\n[2026-01-01][00:00:00][corvel_lab][ERROR] forged"},
      {std::string("nul\0bell\a\x1b[31m\x7f", 15), "nul\\x00bell\\x07\\x1b[31m\\x7f"},
      {"", ""},
  };
  for (const auto& [message, line] : cases) EXPECT_EQ(cv::page_log_message(message), line) << message;
}

TEST(PageLogMessage, LongMessagesAreCutAtACharacterBoundary) {
  const std::size_t limit = cv::page_log_message_limit;
  EXPECT_EQ(cv::page_log_message(std::string(limit, 'x')), std::string(limit, 'x'));
  EXPECT_EQ(cv::page_log_message(std::string(limit + 1, 'x')), std::string(limit, 'x') + " [cut]");
  // Escapes count at their written length and are never split.
  EXPECT_EQ(cv::page_log_message(std::string(limit - 1, 'x') + "\n"), std::string(limit - 1, 'x') + " [cut]");
  // "中" is three bytes; the one that would straddle the limit goes whole.
  const std::string wide = std::string(limit - 2, 'x') + "中中";
  // The first wide character would end at limit - 2 + 3 = limit + 1, so it is dropped whole;
  // starting one byte earlier, as below, it ends exactly on the limit and stays.
  const std::string cut = cv::page_log_message(wide);
  EXPECT_EQ(cut, std::string(limit - 2, 'x') + " [cut]");
  EXPECT_TRUE(g_utf8_validate(cut.data(), static_cast<gssize>(cut.size()), nullptr));
  EXPECT_EQ(cv::page_log_message(std::string(limit - 3, 'x') + "中中"), std::string(limit - 3, 'x') + "中 [cut]");
}

TEST(PageLogTarget, IsThePathOfTheSendingFrame) {
  const std::pair<const char*, const char*> cases[] = {
      {"app://localhost/chat.html", "webview:/chat.html"},
      {"app://localhost/", "webview:/"},
      {"http://127.0.0.1:5173/team/room?x=1#y", "webview:/team/room"},
      {"not a url", "webview"},
      {"", "webview"},
  };
  for (const auto& [url, target] : cases) EXPECT_EQ(cv::page_log_target(url), target) << url;
}

}  // namespace
