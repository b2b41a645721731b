#pragma once
// The grant check every page call passes before its name is even looked at, and the
// address scopes of the two plug-ins that reach outside the program.
#include <optional>
#include <string>
#include <string_view>

#include "src/platform/commands/page_document.hpp"
#include "src/platform/local_origin.hpp"
#include "src/platform/permissions.hpp"
#include "src/common/result.hpp"

namespace cv {

// Who sent a call: the window's label and the sending frame and its document, as stamped
// by the bridge.
struct CallSource {
  std::string window_label;
  std::string frame_url;
  bool top_frame = false;
  std::string document_id{};

  DocumentKey document() const { return {window_label, document_id}; }
};

// The scope key of the grant that admits the call, or "Command <key> not allowed by ACL".
// Only top frames are heard: a frame inside a shell page may come from anywhere.
result<std::optional<int>> check_command(const PermissionTables& tables, std::string_view key,
                                         const CallSource& source);

// "url not allowed on the configured scope: <url>" unless a command scope admits `url`.
status check_http_scope(const PermissionTables& tables, int scope_key, std::string_view url);

// "Not allowed to open url <url>" unless the opener's global scope admits `url`.
status check_opener_scope(const PermissionTables& tables, std::string_view url);

}  // namespace cv
