/*
 * Builds the permission sets from the command-name tables and looks references up in them.
 * build_permission_sets makes the sets of the shell, the core modules and the plug-ins, plus a
 * "core" set that holds no permissions and just points at the core modules' defaults.
 * resolve_permission walks such a list, following default entries from set to set until it reaches
 * single permissions. Its results refer into the list passed in, so that list must outlive them
 * and stay unchanged.
 */
#include "config/permission_sets.hpp"

#include <algorithm>
#include <optional>
#include <span>

#include "config/command_names.hpp"

namespace cv {
namespace {

using Names = std::vector<std::string_view>;

std::string command_key(std::string_view prefix, std::string_view name) {
  return prefix.empty() ? std::string(name) : command_names::key(prefix, name);
}

Permission command_permission(std::string_view verb, std::string_view prefix, std::string_view name) {
  Permission p{permission_identifier(verb, name), {}, {}, std::nullopt};
  (verb == "allow" ? p.commands_allowed : p.commands_denied).push_back(command_key(prefix, name));
  return p;
}

std::vector<std::string> allow_identifiers(const Names& names) {
  std::vector<std::string> out;
  for (auto name : names) out.push_back(permission_identifier("allow", name));
  return out;
}

// Every module gets the same pair of permissions per command; only the default set and
// the opener's extra scope permission differ between modules.
PermissionSet generated_set(std::string_view key, std::string_view prefix, std::span<const std::string_view> commands,
                            std::optional<std::vector<std::string>> default_set) {
  // A set built with nullopt, as the shell's own is, has no defaults, so resolving its "default"
  // yields nothing.
  PermissionSet set{std::string(key), std::move(default_set), {}};
  for (auto name : commands) {
    set.permissions.push_back(command_permission("allow", prefix, name));
    set.permissions.push_back(command_permission("deny", prefix, name));
  }
  return set;
}

Names default_commands(const command_names::Module& module) {
  namespace n = command_names;
  const std::string_view key = module.set_key;
  // The defaults are the first window_query_count entries of the window table, so the order of
  // that table decides what is granted: a command inserted among them becomes a default.
  if (key == "core:window") return {n::window.begin(), n::window.begin() + n::window_query_count};
  if (key == "core:webview") return {"list", "position", "size", "toggle_devtools"};
  if (key == "core:app")
    return {"version",         "name",
            "shell_version",   "identifier",
            "bundle_type",     "register_listener",
            "remove_listener", "supports_multiple_windows"};
  if (key == "clipboard") return {};
  if (key == "deep_link") return {"get_current"};
  if (key == "opener") return {"open_url", "reveal_item"};
  // A module without a branch above grants its whole command list by default.
  return {module.commands.begin(), module.commands.end()};
}

PermissionSet module_set(const command_names::Module& module) {
  auto defaults = allow_identifiers(default_commands(module));
  if (module.set_key != "opener") return generated_set(module.set_key, module.prefix, module.commands, defaults);

  // The scope permission is listed among the defaults as well as added to the set below; without
  // this entry "opener:default" would allow the commands but carry no URL scope.
  defaults.emplace_back(opener_url_scope_permission);
  auto set = generated_set(module.set_key, module.prefix, module.commands, defaults);
  set.permissions.push_back(Permission{
      std::string(opener_url_scope_permission), {}, {}, Scope{{"mailto:*", "tel:*", "http://*", "https://*"}, {}}});
  return set;
}

PermissionSet core_set() {
  std::vector<std::string> defaults;
  // "core:window" becomes "core:window:default", which resolve_into follows into that module's
  // set.
  for (const auto& module : command_names::core_modules) defaults.push_back(std::string(module.set_key) + ":default");
  return PermissionSet{"core", std::move(defaults), {}};
}

void sort_by_identifier(PermissionSet& set) {
  std::ranges::sort(set.permissions, {}, &Permission::identifier);
}

const PermissionSet* find_set(const std::vector<PermissionSet>& sets, std::string_view key) {
  auto it = std::ranges::find(sets, key, &PermissionSet::key);
  return it == sets.end() ? nullptr : &*it;
}

void resolve_into(const std::vector<PermissionSet>& sets, std::string_view reference,
                  std::vector<ResolvedPermission>& out) {
  // The last colon splits the reference, because set keys may hold one themselves:
  // "core:window:allow-show" gives set "core:window" and identifier "allow-show".
  const auto colon = reference.rfind(':');
  const auto set_key = colon == std::string_view::npos ? own_set_key : reference.substr(0, colon);
  const auto identifier = colon == std::string_view::npos ? reference : reference.substr(colon + 1);
  const PermissionSet* set = find_set(sets, set_key);
  if (!set) return;
  if (identifier == "default") {
    for (const auto& entry : set->default_set.value_or(std::vector<std::string>{})) {
      // An entry with a colon is already a full reference; a bare one belongs to the set being
      // expanded, so "allow-open-url" in "opener" becomes "opener:allow-open-url". For built sets
      // the recursion ends, as "core" leads to modules and modules lead to single permissions.
      const bool qualified = entry.find(':') != std::string::npos;
      resolve_into(sets, qualified ? entry : std::string(set_key) + ":" + entry, out);
    }
    return;
  }
  auto it = std::ranges::find(set->permissions, identifier, &Permission::identifier);
  if (it != set->permissions.end()) out.push_back({set->key, &*it});
}

}  // namespace

std::string permission_identifier(std::string_view verb, std::string_view command) {
  std::string out(verb);
  out += '-';
  for (char c : command) out += c == '_' ? '-' : c;
  return out;
}

std::vector<PermissionSet> build_permission_sets() {
  std::vector<PermissionSet> sets;
  sets.push_back(generated_set(own_set_key, "", command_names::own, std::nullopt));
  sets.push_back(core_set());
  for (const auto& module : command_names::core_modules) sets.push_back(module_set(module));
  for (const auto& module : command_names::plugins) sets.push_back(module_set(module));
  // Sorting waits until the sets are complete, since module_set appends the opener's scope
  // permission behind the command pairs.
  for (auto& set : sets) sort_by_identifier(set);
  std::ranges::sort(sets, {}, &PermissionSet::key);
  return sets;
}

std::vector<ResolvedPermission> resolve_permission(const std::vector<PermissionSet>& sets, std::string_view reference) {
  std::vector<ResolvedPermission> out;
  resolve_into(sets, reference, out);
  return out;
}

}  // namespace cv
