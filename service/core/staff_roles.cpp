/*
 * Decides what a role may do from fixed tables: the role name picks one table, and the checks
 * search it or ask whether it is empty, so an unlisted role is refused everything.
 */
#include "service/core/staff_roles.hpp"

#include <algorithm>
#include <array>

#include "service/core/sessions.hpp"

namespace cv::service {
namespace {

// The spans handed out by role_permissions point into these arrays, which must therefore keep
// static storage.
constexpr std::array<std::string_view, 1> everything{"*"};
constexpr std::array<std::string_view, 8> moderator{
    "overview.view",  "review.view",    "review.decide",    "appeals.view",
    "appeals.decide", "penalties.view", "penalties.manage", "users.view",
};
constexpr std::array<std::string_view, 3> announcer{"overview.view", "announces.view", "announces.publish"};
constexpr std::array<std::string_view, 4> support{"overview.view", "review.view", "users.view", "titles.view"};

constexpr std::string_view view_suffix = ".view";

bool holds(std::span<const std::string_view> held, std::string_view permission) {
  return std::ranges::find(held, permission) != held.end();
}

}  // namespace

std::span<const std::string_view> role_permissions(std::string_view role) {
  if (is_admin_role(role)) return everything;
  if (role == "moderator") return moderator;
  if (role == "announcer") return announcer;
  if (role == "support") return support;
  return {};
}

bool has_permission(std::string_view role, std::string_view permission) {
  const auto held = role_permissions(role);
  if (holds(held, "*") || holds(held, permission)) return true;
  if (!permission.ends_with(view_suffix)) return false;
  // Asked "users.view" for an announcer, this cuts the name to "users" and looks for
  // "users.manage", which that role lacks, so the answer is false.
  std::string manage(permission.substr(0, permission.size() - view_suffix.size()));
  return holds(held, manage + ".manage");
}

bool is_staff_role(std::string_view role) {
  return !role_permissions(role).empty();
}

bool is_known_role(std::string_view role) {
  // "user" is named because its empty permission set fails is_staff_role.
  return role == "user" || role == "owner" || is_staff_role(role);
}

}  // namespace cv::service
