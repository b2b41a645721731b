#pragma once
// The permission tables this program is built with.
#include <string_view>

#include "src/platform/permissions.hpp"

namespace cv {

// `service_origin`: the built-in https origin of the service (may be empty).
// `http_origin`: the configured service origin the shell talks to at run time. Both are the
// service: the shell windows' pages on either origin get the grants; the configured one is
// also added to the HTTP scopes. Anything but a plain http(s) address adds nothing.
PermissionTables build_permission_tables(std::string_view service_origin, std::string_view http_origin);

}  // namespace cv
