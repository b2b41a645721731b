#pragma once
// The permission sets: one per command-bearing module, each holding an allow and a deny
// permission for every command of the module.
#include <string>
#include <string_view>
#include <vector>

#include "config/permissions.hpp"

namespace cv {

// Key of the set holding the shell's own commands; no plug-in or module carries it.
inline constexpr std::string_view own_set_key = "shell";

// The opener's one permission that grants no command, only its URL scope.
inline constexpr std::string_view opener_url_scope_permission = "allow-default-urls";

// "allow" + "snip_take_image" -> "allow-snip-take-image".
std::string permission_identifier(std::string_view verb, std::string_view command);

// All sets in key order, each set's permissions in identifier order. Permissions name the
// commands they allow or deny by command key ("chat_open", "window.show").
std::vector<PermissionSet> build_permission_sets();

struct ResolvedPermission {
  std::string_view set_key;
  const Permission* permission;
};

// Looks up "<set key>:<identifier>" (a bare identifier names the shell's own set). A
// "default" identifier yields the set's default entries expanded recursively; unknown
// references yield nothing.
std::vector<ResolvedPermission> resolve_permission(const std::vector<PermissionSet>& sets, std::string_view reference);

}  // namespace cv
