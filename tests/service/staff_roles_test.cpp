// Which staff role holds which permission of the administration console.
#include "service/core/staff_roles.hpp"

#include <gtest/gtest.h>

namespace cv::service {
namespace {

// A table of role and permission pairs, then single checks, pin three questions about a role name:
// what it may do, whether it is staff and whether it is known at all.
TEST(StaffRoles, PermissionsByRole) {
  struct {
    const char* role;
    const char* permission;
    bool held;
  } cases[] = {
      {"owner", "settings.manage", true},
      {"admin", "roles.manage", true},
      {"moderator", "penalties.manage", true},
      {"moderator", "penalties.view", true},  // held through its ".manage"
      {"moderator", "settings.manage", false},
      {"moderator", "announces.view", false},
      {"announcer", "announces.view", true},
      {"announcer", "review.view", false},
      {"support", "titles.view", true},
      {"support", "titles.manage", false},  // a ".view" never grants its ".manage"
      {"user", "overview.view", false},
      {"", "overview.view", false},
      {"superuser", "overview.view", false},
  };
  // The role and permission are printed on failure because the rows share this one line.
  for (const auto& c : cases) EXPECT_EQ(has_permission(c.role, c.permission), c.held) << c.role << " " << c.permission;
}

TEST(StaffRoles, StaffAndKnownRoles) {
  EXPECT_TRUE(is_staff_role("owner"));
  EXPECT_TRUE(is_staff_role("announcer"));
  // "user" is a known role without being staff, so the two checks cannot replace each other;
  // "superuser" and the empty name are simply unknown.
  EXPECT_FALSE(is_staff_role("user"));
  EXPECT_TRUE(is_known_role("user"));
  EXPECT_TRUE(is_known_role("support"));
  EXPECT_FALSE(is_known_role("superuser"));
  EXPECT_FALSE(is_known_role(""));
}

}  // namespace
}  // namespace cv::service
