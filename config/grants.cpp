#include <algorithm>
#include <span>

#include "config/command_names.hpp"
#include "config/origins.hpp"
#include "config/permission_sets.hpp"
#include "config/permissions.hpp"
#include "config/window_labels.hpp"
#include "src/platform/commands/url_pattern.hpp"

namespace cv {
namespace {

// The development front end and the private networks it may be served on.
constexpr std::string_view dev_origins[] = {local_service_origin, local_service_by_name, "http://192.168.*:5173",
                                            "http://10.*:5173"};

// A permission reference of a group; the HTTP plug-in's default carries the address list
// that becomes one command scope per command it allows.
struct GroupEntry {
  std::string reference;
  bool with_http_scope = false;
};

struct Group {
  std::vector<std::string> windows;
  std::vector<GrantContext> contexts;
  std::vector<GroupEntry> entries;
};

// The configured address with its explicit or default port ("https://svc.example/base" ->
// "https://svc.example:443/base"): a pattern without a port admits every port.
std::optional<std::string> pin_port(std::string_view address) {
  const auto origin = service_origin_of(address);
  if (!origin) return std::nullopt;
  const std::string path = parse_url(address)->path;
  return *origin + (path == "/" ? std::string() : path);
}

bool covers(const std::vector<std::string>& patterns, std::string_view address) {
  const std::string probe = std::string(address) + "/";
  return std::ranges::any_of(patterns, [&](const std::string& text) {
    const auto pattern = UrlPattern::parse(text);
    return pattern && pattern->matches(probe);
  });
}

// The built-in service origin and the configured one are both the service: each is a remote
// context, by its origin alone (pages anywhere under a service address that carries a path
// are its pages), unless an earlier context already covers it.
std::vector<GrantContext> shell_window_contexts(std::string_view service_origin, std::string_view http_origin) {
  std::vector<std::string> remote(std::begin(dev_origins), std::end(dev_origins));
  for (auto service : {service_origin, http_origin}) {
    auto origin = service_origin_of(service);
    if (origin && !covers(remote, *origin)) remote.push_back(std::move(*origin));
  }
  std::vector<GrantContext> contexts;
  for (auto& origin : remote) contexts.push_back({false, std::move(origin)});
  contexts.push_back({true, {}});
  return contexts;
}

constexpr std::string_view shell_window_own[] = {"chat_active",   "chat_is_open",   "chat_open",  "chat_set_topmost",
                                                 "notif_layout",  "notif_navigate", "notif_push", "set_tray_badge",
                                                 "set_tray_room", "snip_region",    "web_url",    "wf_quit"};
constexpr std::string_view snip_window_own[] = {"snip_take_image", "snip_submit", "snip_cancel"};

std::vector<std::string> labels(std::initializer_list<std::string_view> names) {
  return {names.begin(), names.end()};
}

std::string allow(std::string_view set_key, std::string_view command) {
  return std::string(set_key) + ":" + permission_identifier("allow", command);
}

Group shell_windows(std::string_view service_origin, std::string_view http_origin) {
  namespace n = command_names;
  Group group{labels({window_labels::chat, window_labels::main, window_labels::notify}),
              shell_window_contexts(service_origin, http_origin),
              {{"core:default"}}};
  const auto actions = std::span(n::window).subspan(n::window_query_count, n::window_action_count);
  for (auto action : actions) group.entries.push_back({allow("core:window", action)});
  for (std::string_view plugin : {"autostart", "deep_link", "http", "log", "opener", "store"})
    group.entries.push_back({std::string(plugin) + ":default", plugin == "http"});
  group.entries.push_back({allow("clipboard", "read_text")});
  for (auto command : shell_window_own) group.entries.push_back({permission_identifier("allow", command)});
  return group;
}

Group snip_window() {
  Group group{labels({window_labels::snip}), {{true, {}}}, {}};
  for (auto command : snip_window_own) group.entries.push_back({permission_identifier("allow", command)});
  return group;
}

// The development servers, plus the origin the shell talks to at run time: its pages
// fetch from it, so a scope without it would refuse the service the shell was pointed at.
Scope http_scope(std::string_view http_origin) {
  Scope scope;
  for (auto origin : dev_origins) scope.allow.push_back(std::string(origin) + "/*");
  const auto pinned = pin_port(http_origin);
  if (pinned && !covers(scope.allow, http_origin)) scope.allow.push_back(*pinned + "/*");
  return scope;
}

void add_grants(std::map<std::string, std::vector<CommandGrant>, std::less<>>& table,
                const std::vector<std::string>& commands, const Group& group, std::optional<int> scope) {
  for (const auto& command : commands)
    for (const auto& context : group.contexts) table[command].push_back({context, group.windows, {}, scope});
}

void resolve_group(PermissionTables& tables, const Group& group, const Scope& http) {
  for (const auto& entry : group.entries) {
    for (const auto& [set_key, permission] : resolve_permission(tables.sets, entry.reference)) {
      if (permission->scope) tables.global_scopes[std::string(set_key)] = *permission->scope;
      std::optional<int> scope;
      if (entry.with_http_scope) {
        scope = static_cast<int>(tables.command_scopes.size()) + 1;
        tables.command_scopes[*scope] = http;
      }
      add_grants(tables.allowed, permission->commands_allowed, group, scope);
      add_grants(tables.denied, permission->commands_denied, group, scope);
    }
  }
}

}  // namespace

PermissionTables build_permission_tables(std::string_view service_origin, std::string_view http_origin) {
  PermissionTables tables;
  tables.sets = build_permission_sets();
  const Scope http = http_scope(http_origin);
  resolve_group(tables, shell_windows(service_origin, http_origin), http);
  resolve_group(tables, snip_window(), http);
  return tables;
}

}  // namespace cv
