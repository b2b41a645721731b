#include "src/platform/commands/acl.hpp"

#include <gtest/gtest.h>

#include "config/permissions.hpp"

namespace cv {
namespace {

constexpr const char* service = "https://svc.example";

// "ok" or the refusal text, so one comparison checks both the verdict and the wording.
template <class T>
std::string outcome(const result<T>& r) {
  return r.ok() ? "ok" : r.error();
}

const PermissionTables& tables() {
  static const auto t = build_permission_tables(service, service);
  return t;
}

struct CallCase {
  const char* window;
  const char* frame_url;
  bool top_frame;
  const char* command;
  bool allowed;
};

const CallCase call_cases[] = {
    // the application on the service origin in a shell window
    {"main", "https://svc.example/team/42", true, "chat_open", true},
    {"main", "https://svc.example/", true, "window.show", true},
    {"main", "https://svc.example:443/x", true, "store.get", true},
    {"main", "https://svc.example:8443/", true, "chat_open", false},
    {"chat", "https://svc.example/chat.html", true, "chat_set_topmost", true},
    {"notify", "https://svc.example/notif.html", true, "notif_layout", true},
    // the same pages in the snip window
    {"snip", "https://svc.example/", true, "chat_open", false},
    {"snip", "https://svc.example/", true, "snip_submit", false},
    // the snip overlay on the embedded origin: its three commands and nothing else
    {"snip", "app://localhost/index.html", true, "snip_submit", true},
    {"snip", "app://localhost/index.html", true, "snip_take_image", true},
    {"snip", "app://localhost/index.html", true, "snip_cancel", true},
    {"snip", "app://localhost/index.html", true, "wf_quit", false},
    {"snip", "app://localhost/index.html", true, "event.listen", false},
    {"snip", "app://localhost/index.html", true, "snip_region", false},
    // snip-only commands from the shell windows
    {"main", "app://localhost/index.html", true, "snip_submit", false},
    {"chat", "app://localhost/chat.html", true, "snip_take_image", false},
    {"main", "app://localhost/index.html", true, "snip_region", true},
    // other origins and look-alikes
    {"main", "https://elsewhere.example/", true, "chat_open", false},
    {"main", "http://svc.example/", true, "chat_open", false},
    {"main", "http://10.attacker.example:5173/", true, "chat_open", false},
    {"main", "http://192.168.evil.example:5173/", true, "chat_open", false},
    {"main", "http://10.0.0.7:5173/", true, "chat_open", true},
    {"main", "http://192.168.1.20:5173/x?y#z", true, "chat_open", true},
    {"main", "http://192.168.1.20:5174/", true, "chat_open", false},
    {"main", "http://192.169.1.20:5173/", true, "chat_open", false},
    {"main", "http://localhost:5173/", true, "web_url", true},
    {"main", "http://127.0.0.1:5173@evil.example/", true, "chat_open", false},
    {"main", "app://localhost:1/index.html", true, "chat_open", false},
    {"main", "app://elsewhere/index.html", true, "chat_open", false},
    {"main", "about:blank", true, "chat_open", false},
    {"main", "", true, "chat_open", false},
    // frames inside a shell page are never heard, whatever their origin
    {"main", "https://elsewhere.example/ad", false, "chat_open", false},
    {"main", "app://localhost/index.html", false, "chat_open", false},
    // windows and commands outside the table
    {"other", "app://localhost/index.html", true, "chat_open", false},
    {"main", "app://localhost/index.html", true, "window.set_size", false},
    {"main", "app://localhost/index.html", true, "window.create", false},
    {"main", "app://localhost/index.html", true, "no_such_command", false},
    {"main", "app://localhost/index.html", true, "clipboard.read_text", true},
    {"main", "app://localhost/index.html", true, "clipboard.write_text", false},
    {"main", "app://localhost/index.html", true, "opener.open_url", true},
    {"main", "app://localhost/index.html", true, "opener.open_path", false},
    {"main", "app://localhost/index.html", true, "window_state.restore", false},
};

TEST(CheckCommand, Table) {
  for (const auto& c : call_cases) {
    const auto r = check_command(tables(), c.command, {c.window, c.frame_url, c.top_frame});
    const auto expected = c.allowed ? "ok" : std::string("Command ") + c.command + " not allowed by ACL";
    EXPECT_EQ(outcome(r), expected) << c.window << " " << c.frame_url << " top=" << c.top_frame;
  }
}

TEST(CheckCommand, CarriesTheGrantsScope) {
  const CallSource main{"main", "app://localhost/index.html", true};
  EXPECT_EQ(*check_command(tables(), "http.fetch", main), 1);
  EXPECT_EQ(*check_command(tables(), "http.cancel_body", main), 5);
  EXPECT_EQ(*check_command(tables(), "chat_open", main), std::nullopt);
}

TEST(CheckCommand, DeniedTableWins) {
  auto t = build_permission_tables("", "");
  const CallSource main{"main", "app://localhost/index.html", true};
  ASSERT_TRUE(check_command(t, "wf_quit", main).ok());
  t.denied["wf_quit"].push_back({{true, {}}, {"main"}, {}, std::nullopt});
  EXPECT_EQ(check_command(t, "wf_quit", main).error(), "Command wf_quit not allowed by ACL");
  EXPECT_TRUE(check_command(t, "wf_quit", {"chat", "app://localhost/chat.html", true}).ok());
}

struct ScopeCase {
  const char* http_origin;
  const char* url;
  bool allowed;
};

TEST(HttpScope, Table) {
  const ScopeCase cases[] = {
      {"", "http://127.0.0.1:5173/api/health", true},
      {"", "http://127.0.0.1:5173", true},
      {"", "http://localhost:5173/api/me?x=1", true},
      {"", "http://10.1.2.3:5173/api", true},
      {"", "http://127.0.0.1:5174/api/health", false},
      {"", "https://127.0.0.1:5173/api/health", false},
      {"", "https://svc.example/api/health", false},
      {"", "http://10.attacker.example:5173/api", false},
      {"", "file:///etc/passwd", false},
      {"", "http://127.0.0.1:5173/a/../../etc", false},
      {"", "http://127.0.0.1:5173\\@evil.example/", false},
      {"", "not a url", false},
      {"https://svc.example", "https://svc.example/api/health", true},
      {"https://svc.example", "https://svc.example:8443/api/health", false},
      {"https://svc.example", "https://svc.example.evil/api", false},
      {"http://192.168.0.9:8080/app", "http://192.168.0.9:8080/app/api/health", true},
      {"http://192.168.0.9:8080/app", "http://192.168.0.9:8080/other", false},
      {"http://127.0.0.1:5394", "http://127.0.0.1:5394/api/health", true},
      {"http://127.0.0.1:5394", "http://127.0.0.1:5395/api/health", false},
      {"http://*", "http://evil.example/api", false},
      {"*", "http://evil.example/api", false},
  };
  for (const auto& c : cases) {
    const auto t = build_permission_tables(service, c.http_origin);
    const auto expected = c.allowed ? "ok" : std::string("url not allowed on the configured scope: ") + c.url;
    for (int scope = 1; scope <= 5; ++scope)
      EXPECT_EQ(outcome(check_http_scope(t, scope, c.url)), expected) << "http_origin " << c.http_origin;
  }
  EXPECT_FALSE(check_http_scope(tables(), 6, "http://127.0.0.1:5173/").ok());
}

TEST(OpenerScope, Table) {
  const std::pair<const char*, bool> cases[] = {
      {"mailto:a@b", true},
      {"tel:+86100", true},
      {"https://example.com/x", true},
      {"http://example.com:8080/", true},
      {"MAILTO:a@b", true},
      {"file:///etc/passwd", false},
      {"javascript:alert(1)", false},
      {"ftp://example.com/", false},
      {"app://localhost/", false},
      {"mailto", false},
  };
  for (const auto& [url, allowed] : cases) {
    EXPECT_EQ(outcome(check_opener_scope(tables(), url)),
              allowed ? "ok" : std::string("Not allowed to open url ") + url);
  }
}

}  // namespace
}  // namespace cv
