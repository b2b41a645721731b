/*
 * Builds the permission tables and checks them from two sides: the sets themselves (counts, order,
 * names, defaults) and the grants made from them. build_permission_tables takes the built-in
 * service address first and the configured one second, and many tests vary just these two. Grants
 * are checked either by reading the table or by asking check_command with a window label, a page
 * address and a flag. The totals are exact, so adding or removing a command or a grant means
 * updating the numbers here.
 */
#include <gtest/gtest.h>

#include <algorithm>
#include <set>

#include "config/command_names.hpp"
#include "config/permission_sets.hpp"
#include "config/permissions.hpp"
#include "src/platform/commands/acl.hpp"

namespace cv {
namespace {

std::size_t permission_count(const std::vector<PermissionSet>& sets) {
  std::size_t n = 0;
  for (const auto& set : sets) n += set.permissions.size();
  return n;
}

// The key must name an existing set, because the result of the search is dereferenced directly.
// The reference points into the given tables and is valid only as long as they are.
const PermissionSet& set_named(const PermissionTables& t, std::string_view key) {
  return *std::ranges::find(t.sets, key, &PermissionSet::key);
}

TEST(PermissionSets, CountsAndOrder) {
  const auto t = build_permission_tables("https://svc.example", "");
  EXPECT_EQ(t.sets.size(), 19u);
  // Equals the sum of the 19 rows in PermissionsPerModule, so a change to one module's count has
  // to be made in both tests.
  EXPECT_EQ(permission_count(t.sets), 439u);
  EXPECT_EQ(t.allowed.size(), 146u);
  EXPECT_TRUE(t.denied.empty());
  EXPECT_TRUE(std::ranges::is_sorted(t.sets, {}, &PermissionSet::key));
  for (const auto& set : t.sets)
    EXPECT_TRUE(std::ranges::is_sorted(set.permissions, {}, &Permission::identifier)) << set.key;
}

TEST(PermissionSets, PermissionsPerModule) {
  const struct {
    std::string_view key;
    std::size_t permissions;
  } cases[] = {{"autostart", 6},     {"clipboard", 12},    {"core", 0},       {"core:app", 32},      {"core:event", 8},
               {"core:image", 10},   {"core:menu", 44},    {"core:path", 16}, {"core:resources", 2}, {"core:tray", 24},
               {"core:webview", 36}, {"core:window", 158}, {"deep_link", 8},  {"http", 10},          {"log", 2},
               {"opener", 7},        {"shell", 30},        {"store", 28},     {"window_state", 6}};
  const auto t = build_permission_tables("", "");
  for (const auto& c : cases) EXPECT_EQ(set_named(t, c.key).permissions.size(), c.permissions) << c.key;
}

// Every permission but the opener's URL scope is "allow-"/"deny-" + the command with "_"
// written "-", and covers exactly that one command.
TEST(PermissionSets, NamingRule) {
  const auto t = build_permission_tables("", "");
  std::size_t following = 0;
  for (const auto& set : t.sets) {
    for (const auto& p : set.permissions) {
      // A permission follows the rule only when one of its two lists holds exactly one command and
      // the other is empty.
      const bool allows = p.commands_allowed.size() == 1 && p.commands_denied.empty();
      const bool denies = p.commands_denied.size() == 1 && p.commands_allowed.empty();
      if (!allows && !denies) {
        EXPECT_EQ(set.key + ":" + p.identifier, "opener:allow-default-urls");
        continue;
      }
      const std::string& key = allows ? p.commands_allowed[0] : p.commands_denied[0];
      // A command key may carry its module before a dot, which is not part of the identifier:
      // "http.read_body" is cut to "read_body" and gives "allow-read-body". A key without a dot is
      // used whole.
      const auto dot = key.find('.');
      const std::string name = dot == std::string::npos ? key : key.substr(dot + 1);
      EXPECT_EQ(p.identifier, permission_identifier(allows ? "allow" : "deny", name)) << set.key;
      EXPECT_FALSE(p.scope.has_value()) << p.identifier;
      ++following;
    }
  }
  // All 439 permissions less the one skipped above. The count also keeps the test from passing
  // when the loops had nothing to look at.
  EXPECT_EQ(following, 438u);
  EXPECT_EQ(permission_identifier("allow", "snip_take_image"), "allow-snip-take-image");
  EXPECT_EQ(permission_identifier("deny", "chat_set_topmost"), "deny-chat-set-topmost");
}

TEST(PermissionSets, DefaultSets) {
  const auto t = build_permission_tables("", "");
  // Having no default set differs from having an empty one: shell has none, while clipboard has
  // one that lists nothing.
  EXPECT_FALSE(set_named(t, "shell").default_set.has_value());
  EXPECT_EQ(set_named(t, "clipboard").default_set, std::vector<std::string>{});
  // This default names no commands itself, only the defaults of nine other sets, which
  // resolve_permission has to follow in turn.
  EXPECT_EQ(set_named(t, "core").default_set,
            (std::vector<std::string>{"core:path:default", "core:event:default", "core:window:default",
                                      "core:webview:default", "core:app:default", "core:image:default",
                                      "core:resources:default", "core:menu:default", "core:tray:default"}));
  EXPECT_EQ(set_named(t, "opener").default_set,
            (std::vector<std::string>{"allow-open-url", "allow-reveal-item", "allow-default-urls"}));
  EXPECT_EQ(set_named(t, "core:window").default_set->size(), 28u);
  EXPECT_EQ(set_named(t, "core:app").default_set->size(), 8u);
  EXPECT_EQ(set_named(t, "core:webview").default_set,
            (std::vector<std::string>{"allow-list", "allow-position", "allow-size", "allow-toggle-devtools"}));
}

TEST(PermissionSets, ResolvesNestedDefaults) {
  const auto sets = build_permission_sets();
  // One term for each nested default, in the order the core set lists them: path 8, event 4,
  // window 28, webview 4, app 8, image 5, resources 1, menu 22 and tray 12, which makes 92.
  EXPECT_EQ(resolve_permission(sets, "core:default").size(), 8u + 4 + 28 + 4 + 8 + 5 + 1 + 22 + 12);
  const auto own = resolve_permission(sets, "allow-wf-quit");
  ASSERT_EQ(own.size(), 1u);
  EXPECT_EQ(own[0].permission->commands_allowed, std::vector<std::string>{"wf_quit"});
  // Unknown names, whether of a set or of a single permission, resolve to an empty list.
  EXPECT_TRUE(resolve_permission(sets, "nope:default").empty());
  EXPECT_TRUE(resolve_permission(sets, "allow-no-such-command").empty());
}

TEST(Grants, GroupsAndContexts) {
  const auto t = build_permission_tables("https://svc.example", "");
  std::size_t snip_keys = 0;
  for (const auto& [key, grants] : t.allowed) {
    // A command belongs to the snip group when its first grant names that window alone. Such a
    // command has a single grant; the others have six, one for each of the five remote origins and
    // one for local pages.
    const bool snip = grants.front().windows == std::vector<std::string>{"snip"};
    snip_keys += snip;
    ASSERT_EQ(grants.size(), snip ? 1u : 6u) << key;
    for (const auto& g : grants) EXPECT_TRUE(g.webviews.empty());
  }
  EXPECT_EQ(snip_keys, 3u);

  const auto& chat_open = t.allowed.at("chat_open");
  // In the order the grants are stored: four development patterns, then the service origin with
  // its port written out. The local context comes last, at index 5.
  const std::vector<std::string> remote{"http://127.0.0.1:5173", "http://localhost:5173", "http://192.168.*:5173",
                                        "http://10.*:5173", "https://svc.example:443"};
  for (std::size_t i = 0; i < remote.size(); ++i) {
    EXPECT_FALSE(chat_open[i].context.local);
    EXPECT_EQ(chat_open[i].context.origin_pattern, remote[i]);
    EXPECT_EQ(chat_open[i].windows, (std::vector<std::string>{"chat", "main", "notify"}));
  }
  EXPECT_TRUE(chat_open[5].context.local);
  EXPECT_TRUE(t.allowed.at("snip_submit")[0].context.local);

  const auto without_service = build_permission_tables("", "");
  EXPECT_EQ(without_service.allowed.at("chat_open").size(), 5u);
  EXPECT_TRUE(without_service.allowed.at("chat_open").back().context.local);
}

// A service address with a path grants its whole origin, never just that one path.
TEST(Grants, ServiceOriginWithAPathGrantsItsOrigin) {
  const auto t = build_permission_tables("https://svc.example/base/", "");
  // Index 4 is the service's place, right after the four development patterns.
  EXPECT_EQ(t.allowed.at("chat_open")[4].context.origin_pattern, "https://svc.example:443");
  // An address without a port matches the one written with :443, and path and query play no part.
  // Another port, plain http, or a host that merely begins with the service's name is refused.
  const std::pair<std::string_view, bool> frames[] = {
      {"https://svc.example/", true},        {"https://svc.example/base/", true},
      {"https://svc.example/other?q", true}, {"https://svc.example:443/base", true},
      {"https://svc.example:8443/", false},  {"http://svc.example/", false},
      {"https://svc.example.evil/", false},
  };
  for (const auto& [frame, granted] : frames)
    EXPECT_EQ(check_command(t, "chat_open", {"main", std::string(frame), true}).ok(), granted) << frame;
}

TEST(Grants, ScopesOfHttpAndOpener) {
  const auto t = build_permission_tables("", "http://127.0.0.1:5173");
  // Each http command has a scope number of its own, carried by every one of its grants and used
  // as the key into command_scopes. A command without a scope, such as chat_open, carries none.
  const std::pair<const char*, int> http[] = {
      {"http.fetch", 1}, {"http.cancel", 2}, {"http.send", 3}, {"http.read_body", 4}, {"http.cancel_body", 5}};
  for (const auto& [key, scope] : http)
    for (const auto& g : t.allowed.at(key)) EXPECT_EQ(g.scope, scope) << key;
  EXPECT_EQ(t.allowed.at("chat_open").front().scope, std::nullopt);
  ASSERT_EQ(t.command_scopes.size(), 5u);
  const std::vector<std::string> dev{"http://127.0.0.1:5173/*", "http://localhost:5173/*", "http://192.168.*:5173/*",
                                     "http://10.*:5173/*"};
  for (const auto& [key, scope] : t.command_scopes) {
    EXPECT_EQ(scope.allow, dev) << "an origin already covered is not added twice";
    EXPECT_TRUE(scope.deny.empty());
  }
  ASSERT_EQ(t.global_scopes.size(), 1u);
  // Held under the module's name, unlike the http scopes, which are found by number.
  EXPECT_EQ(t.global_scopes.at("opener").allow,
            (std::vector<std::string>{"mailto:*", "tel:*", "http://*", "https://*"}));

  const auto remote = build_permission_tables("https://svc.example", "https://svc.example/base");
  EXPECT_EQ(remote.command_scopes.at(3).allow.back(), "https://svc.example:443/base/*");
  EXPECT_EQ(remote.command_scopes.at(3).allow.size(), 5u);
}

TEST(Grants, GrantedModuleCommands) {
  const auto t = build_permission_tables("", "");
  std::size_t window_keys = 0;
  // contains() counts as 0 or 1, so this adds up the window commands with at least one grant.
  for (auto name : command_names::window) window_keys += t.allowed.contains(command_names::key("window", name));
  EXPECT_EQ(window_keys, 40u);
  for (const char* key : {"window.set_size", "window.create", "webview.create", "webview.set_zoom", "app.exit",
                          "clipboard.write_text", "deep_link.register", "opener.open_path", "window_state.save"})
    EXPECT_FALSE(t.allowed.contains(key)) << key;
  for (const char* key :
       {"window.show", "window.start_dragging", "window.internal_toggle_maximize", "webview.toggle_devtools",
        "event.emit_to", "menu.set_icon", "resources.close", "autostart.is_enabled", "deep_link.get_current",
        "log.write", "opener.reveal_item", "store.save", "app.version", "path.resolve"})
    EXPECT_TRUE(t.allowed.contains(key)) << key;
}

// The origin the shell is pointed at is the service: its pages get, command for command and
// window for window, what the built-in origin's pages get, on that origin alone.
TEST(Grants, ConfiguredServiceOriginGetsTheBuiltInOriginsGrants) {
  // Two tables with the service given in opposite ways. For each window and command, the decision
  // for a page of the built-in origin is the expected answer for the same path on the configured
  // origin, so refusals have to agree as well as permissions.
  const auto built_in = build_permission_tables("https://svc.example", "");
  const auto configured = build_permission_tables("", "http://127.0.0.1:5394/");
  for (const char* window : {"main", "chat", "notify", "snip"}) {
    for (const auto& [key, grants] : built_in.allowed) {
      const bool expected = check_command(built_in, key, {window, "https://svc.example/team/AB12CD", true}).ok();
      EXPECT_EQ(check_command(configured, key, {window, "http://127.0.0.1:5394/team/AB12CD", true}).ok(), expected)
          << window << " " << key;
    }
  }
  const std::pair<std::string_view, bool> frames[] = {
      {"http://127.0.0.1:5394/", true},
      {"http://127.0.0.1:5394/x?y#z", true},
      {"http://127.0.0.1:5395/", false},
      {"http://127.0.0.1/", false},
      {"https://127.0.0.1:5394/", false},
      {"http://localhost:5394/", false},
      {"http://127.0.0.1:5394.evil.example/", false},
  };
  for (const auto& [frame, granted] : frames)
    EXPECT_EQ(check_command(configured, "set_tray_room", {"main", std::string(frame), true}).ok(), granted) << frame;
  // The same page and window as a granted case above; the last field alone turns the answer to a
  // refusal.
  EXPECT_FALSE(check_command(configured, "set_tray_room", {"main", "http://127.0.0.1:5394/", false}).ok());
}

// The chat page, from the stored copy or from the service, may do what its frameless window
// needs: move it from its header, minimise, maximise and hide it, pin it above, and talk to
// the main page by events.
TEST(Grants, ChatPageMayRunItsOwnWindow) {
  const auto t = build_permission_tables("https://svc.example", "");
  // One page for each kind of context: local, service and development server.
  for (const char* page : {"app://localhost/chat.html?fid=ab-12", "https://svc.example/chat.html?view=friends",
                           "http://127.0.0.1:5173/chat.html"}) {
    for (const char* key :
         {"window.start_dragging", "window.toggle_maximize", "window.minimize", "window.hide", "chat_set_topmost",
          "chat_active", "event.listen", "event.unlisten", "event.emit", "event.emit_to"})
      EXPECT_TRUE(check_command(t, key, {"chat", page, true}).ok()) << page << " " << key;
    EXPECT_FALSE(check_command(t, "window.start_dragging", {"chat", page, false}).ok()) << page;
  }
  EXPECT_FALSE(check_command(t, "window.start_dragging", {"chat", "https://elsewhere.example/chat.html", true}).ok());
  // The page's address is not enough: the window's label has to be in the grant too, and snip is
  // not in this one.
  EXPECT_FALSE(check_command(t, "window.start_dragging", {"snip", "app://localhost/chat.html", true}).ok());
}

// One context per service origin: the configured origin adds none when it is the built-in one
// or a development server, nor when it is no plain address ("http://*" would admit every site).
TEST(Grants, ConfiguredServiceOriginAddsOneContextAtMost) {
  const struct {
    const char* service;
    const char* configured;
    std::size_t contexts;
  } cases[] = {
      {"", "", 5},
      {"", "http://127.0.0.1:5394", 6},
      {"https://svc.example", "http://127.0.0.1:5394", 7},
      {"https://svc.example", "https://svc.example/", 6},
      {"https://svc.example", "https://svc.example:443/base", 6},
      {"", "http://127.0.0.1:5173", 5},
      {"", "http://10.0.0.7:5173/", 5},
      {"", "http://*", 5},
      {"", "http://*:5394", 5},
      {"", "*", 5},
      {"", "mailto:a@b", 5},
  };
  for (const auto& c : cases) {
    const auto t = build_permission_tables(c.service, c.configured);
    EXPECT_EQ(t.allowed.at("chat_open").size(), c.contexts) << c.service << " / " << c.configured;
    // Checked for every row, since a wildcard that got through as a context would show up here as
    // a grant to an unrelated site.
    EXPECT_FALSE(check_command(t, "chat_open", {"main", "http://evil.example/", true}).ok()) << c.configured;
  }
}

}  // namespace
}  // namespace cv
