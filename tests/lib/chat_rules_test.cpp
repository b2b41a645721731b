// The chat window's decisions as tables: valid conversation ids, reload or event, the page
// it reloads to, and where the window may go.
#include "src/lib/chat_rules.hpp"

#include <gtest/gtest.h>

#include <optional>
#include <string>

namespace cv {
namespace {

constexpr std::string_view service = "http://127.0.0.1:5173";

TEST(ChatFid, HexDigitsAndHyphensUpToFortyBytes) {
  const struct {
    std::string fid;
    bool valid;
  } cases[] = {
      {"", true},
      {"0123456789abcdefABCDEF-", true},
      {"3f2a9c1e-77b0-4d8e-a1f2-0c9e8d7b6a51", true},
      {std::string(40, 'f'), true},
      {std::string(41, 'f'), false},
      {std::string(40, '-') + "-", false},
      {"ab_cd", false},
      {"abcg", false},
      {"ab cd", false},
      {"\xEF\xBC\xA1", false},  // a full-width letter
      {std::string("ab\0cd", 5), false},
  };
  for (const auto& c : cases) EXPECT_EQ(is_valid_fid(c.fid), c.valid) << c.fid;
}

TEST(ChatOpenRoute, ReloadsOnlyWhenTheMainWindowIsOnTheServiceAndTheChatWindowNotYet) {
  const std::optional<std::string> none;
  const std::string on_service = "http://127.0.0.1:5173/team/ABC123";
  const std::string stored = "app://localhost/chat.html";
  const struct {
    std::optional<std::string> main, chat;
    bool navigate;
  } cases[] = {
      {on_service, stored, true},
      {on_service, none, true},
      {"http://127.0.0.1:5173", "about:blank", true},
      {on_service, "http://127.0.0.1:5173/chat.html?fid=ab", false},
      {"app://localhost/", stored, false},  // embedded mode: always by event
      {"app://localhost/boot.html", none, false},
      {none, stored, false},
      // another port that merely begins with the service's
      {"http://127.0.0.1:51730/", stored, false},
      {on_service, "http://127.0.0.1:51730/chat.html", true},
  };
  for (const auto& c : cases) {
    EXPECT_EQ(should_navigate_chat(service, c.main, c.chat), c.navigate)
        << c.main.value_or("(none)") << " / " << c.chat.value_or("(none)");
  }
}

TEST(ChatPageUrl, FriendsViewOnlyForExactlyFriends) {
  const struct {
    std::string_view origin;
    ChatOpen request;
    std::string_view expected;
  } cases[] = {
      {service, {"", "friends"}, "http://127.0.0.1:5173/chat.html?view=friends"},
      {service, {"ab-12", "friends"}, "http://127.0.0.1:5173/chat.html?view=friends"},
      {service, {"ab-12", "Friends"}, "http://127.0.0.1:5173/chat.html?fid=ab-12"},
      {service, {"ab-12", std::nullopt}, "http://127.0.0.1:5173/chat.html?fid=ab-12"},
      {service, {"", std::nullopt}, "http://127.0.0.1:5173/chat.html?fid="},
      {"https://svc.example//", {"ab", std::nullopt}, "https://svc.example/chat.html?fid=ab"},
  };
  for (const auto& c : cases) EXPECT_EQ(chat_page_url(c.origin, c.request), c.expected);
}

TEST(ChatNavigation, ServiceStoredPagesDevServerAndAboutOnly) {
  const struct {
    std::string_view url;
    bool allowed;
  } cases[] = {
      {"http://127.0.0.1:5173", true},
      {"http://127.0.0.1:5173/chat.html", true},
      {"http://127.0.0.1:5173?fid=1", true},
      {"http://127.0.0.1:5173#top", true},
      {"http://127.0.0.1:51730/chat.html", false},
      {"http://127.0.0.1:5173.evil.example/chat.html", false},
      {"http://127.0.0.1:5173@evil.example/", false},
      {"https://127.0.0.1:5173/chat.html", false},
      {"http://localhost", true},
      {"http://localhost/chat.html", true},
      {"https://localhost/chat.html", true},
      {"http://localhost.evil.example/", false},
      {"http://localhostx/", false},
      {"http://localhost:5174/chat.html", true},
      {"http://localhost:5174", true},
      {"http://localhost:51740/chat.html", false},
      {"http://localhost:5173/chat.html", false},
      {"app://localhost/chat.html", true},
      {"app:anything", true},
      {"apps://localhost/", false},
      {"about:blank", true},
      {"file:///etc/passwd", false},
      {"https://example.com/", false},
      {"", false},
  };
  for (const auto& c : cases) EXPECT_EQ(allow_chat_navigation(service, c.url), c.allowed) << c.url;
}

}  // namespace
}  // namespace cv
