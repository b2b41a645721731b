#pragma once
// Staff roles and what each may do in the administration console. Administrators and owners
// may do everything; the other staff roles hold a fixed set of permissions; a plain user holds
// none. A ".view" permission is also held by whoever holds the same name's ".manage".
#include <span>
#include <string_view>

namespace cv::service {

// The permissions a role holds ("*" for all); empty for a plain user or an unknown role.
std::span<const std::string_view> role_permissions(std::string_view role);

bool has_permission(std::string_view role, std::string_view permission);

// A role that reaches the administration console: an administrator, or one holding a permission.
bool is_staff_role(std::string_view role);

// The roles an owner can hand out, a plain user included.
bool is_known_role(std::string_view role);

}  // namespace cv::service
