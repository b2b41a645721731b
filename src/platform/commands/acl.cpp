/*
 * Decides whether a page's call to a command, or a URL, is permitted. check_command matches the
 * calling window and frame URL against the denied and then the allowed grants, and hands back the
 * scope number of the grant that fits, if it has one. check_http_scope finds a scope by number and
 * check_opener_scope takes the one stored under "opener"; both leave the URL decision to admitted.
 */
#include "src/platform/commands/acl.hpp"

#include <algorithm>
#include <map>
#include <mutex>

#include "src/platform/commands/url_pattern.hpp"

namespace cv {
namespace {

// Patterns are constants of the build: each is parsed once, on first use.
const UrlPattern* parsed_pattern(const std::string& text) {
  static std::mutex mutex;
  static std::map<std::string, std::optional<UrlPattern>, std::less<>> parsed;
  std::lock_guard lock(mutex);
  auto it = parsed.find(text);
  if (it == parsed.end()) {
    auto pattern = UrlPattern::parse(text);
    it = parsed.emplace(text, pattern ? std::optional<UrlPattern>(std::move(*pattern)) : std::nullopt).first;
  }
  // Map nodes stay in place and none is erased, so the pointer stays valid after the lock is
  // released. Text that failed to parse is kept as an empty entry and gives null without a second
  // attempt.
  return it->second ? &*it->second : nullptr;
}

bool is_local(const UrlParts& url) {
  return url.scheme == local_scheme && url.host == local_host && !url.port;
}

bool context_matches(const GrantContext& context, const std::optional<UrlParts>& url) {
  if (!url) return false;
  // A local grant covers only the embedded origin; its origin pattern is not looked at.
  if (context.local) return is_local(*url);
  const auto* pattern = parsed_pattern(context.origin_pattern);
  return pattern && pattern->matches(*url);
}

using GrantTable = std::map<std::string, std::vector<CommandGrant>, std::less<>>;

const CommandGrant* find_grant(const GrantTable& table, std::string_view key, std::string_view label,
                               const std::optional<UrlParts>& url) {
  const auto it = table.find(key);
  if (it == table.end()) return nullptr;
  // The first grant that fits wins, so where several do, their order decides which scope applies.
  for (const auto& grant : it->second) {
    const bool window_ok =
        std::ranges::any_of(grant.windows, [&](const std::string& p) { return glob_match(p, label); });
    if (window_ok && context_matches(grant.context, url)) return &grant;
  }
  return nullptr;
}

bool admitted(const Scope& scope, std::string_view url) {
  const auto parts = parse_url(url);
  if (!parts) return false;
  const auto matches = [&](const std::string& text) {
    const auto* pattern = parsed_pattern(text);
    return pattern && pattern->matches(*parts);
  };
  // A deny match outweighs an allow match, and an empty allow list admits nothing.
  return std::ranges::any_of(scope.allow, matches) && std::ranges::none_of(scope.deny, matches);
}

}  // namespace

result<std::optional<int>> check_command(const PermissionTables& tables, std::string_view key,
                                         const CallSource& source) {
  const auto refused = fail("Command " + std::string(key) + " not allowed by ACL");
  if (!source.top_frame) return refused;
  // A frame URL that does not parse fits no grant, so the call ends up refused for want of an
  // allowed one.
  const auto url = parse_url(source.frame_url);
  // Denials are looked up first, so a denied command stays refused even when an allowed grant also
  // fits.
  if (find_grant(tables.denied, key, source.window_label, url)) return refused;
  const auto* grant = find_grant(tables.allowed, key, source.window_label, url);
  if (!grant) return refused;
  return grant->scope;
}

status check_http_scope(const PermissionTables& tables, int scope_key, std::string_view url) {
  const auto it = tables.command_scopes.find(scope_key);
  if (it == tables.command_scopes.end() || !admitted(it->second, url))
    return fail("url not allowed on the configured scope: " + std::string(url));
  return ok();
}

status check_opener_scope(const PermissionTables& tables, std::string_view url) {
  const auto it = tables.global_scopes.find("opener");
  if (it == tables.global_scopes.end() || !admitted(it->second, url))
    return fail("Not allowed to open url " + std::string(url));
  return ok();
}

}  // namespace cv
