#pragma once
// Permission sets and the command grants resolved from them: which window, on which
// origin, may call which command, and the address scopes of the plug-ins that reach out.
#include <map>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

namespace cv {

// A scope lists URL patterns ("http://127.0.0.1:5173/*", "mailto:*").
struct Scope {
  std::vector<std::string> allow;
  std::vector<std::string> deny;
};

struct Permission {
  std::string identifier;
  std::vector<std::string> commands_allowed;
  std::vector<std::string> commands_denied;
  std::optional<Scope> scope;
};

struct PermissionSet {
  std::string key;
  std::optional<std::vector<std::string>> default_set;
  std::vector<Permission> permissions;  // in identifier order
};

struct GrantContext {
  bool local = false;          // the page was served from the embedded origin
  std::string origin_pattern;  // remote only: a URL pattern with scheme, host and port
};

struct CommandGrant {
  GrantContext context;
  std::vector<std::string> windows;
  std::vector<std::string> webviews;
  std::optional<int> scope;
};

struct PermissionTables {
  std::vector<PermissionSet> sets;  // in key order
  std::map<std::string, std::vector<CommandGrant>, std::less<>> allowed;
  std::map<std::string, std::vector<CommandGrant>, std::less<>> denied;
  std::map<int, Scope> command_scopes;
  std::map<std::string, Scope, std::less<>> global_scopes;
};

}  // namespace cv
