// The staff service over real HTTP: who may call which console route, the role route, and what
// the overview, the user directory and a user's profile answer.
#include <gtest/gtest.h>

#include <nlohmann/json.hpp>

#include "admin_support.hpp"
#include "service/admin/audit_store.hpp"

namespace cv::service::testing {
namespace {

using nlohmann::json;

// Checks who may use the staff console and what its overview, directory and profile pages answer.
// The table of routes drives the permission test: every row is called as a guest, a plain user, a
// moderator, an announcer and an administrator, and the two flags tell which of the middle staff
// roles should get through. The other tests set up players, reports and penalties over HTTP and
// compare the pages with what was just done. Roles needed as a starting point are written straight
// to the database by the fixture.
struct StaffRoute {
  std::string method;
  std::string path;
  bool moderator;  // whether a moderator holds its permission
  bool announcer;  // whether an announcer does
};

// Every console route of the staff service, moderation and content, with who may call it.
const std::vector<StaffRoute> staff_routes = {
    {"GET", "/api/admin/overview?days=7", true, true},     {"GET", "/api/admin/users/list", true, false},
    {"GET", "/api/admin/users/search?kw=a", true, false},  {"GET", "/api/admin/users/1/profile", true, false},
    {"POST", "/api/admin/users/role", false, false},       {"GET", "/api/admin/reports?status=pending", true, false},
    {"GET", "/api/admin/reports/1/thread", true, false},   {"POST", "/api/admin/reports/review", true, false},
    {"GET", "/api/admin/penalties?active=1", true, false}, {"POST", "/api/admin/penalties", true, false},
    {"POST", "/api/admin/penalties/lift", true, false},    {"GET", "/api/admin/appeals", true, false},
    {"POST", "/api/admin/appeals/decide", true, false},    {"GET", "/api/admin/feedback", true, false},
    {"POST", "/api/admin/feedback/status", true, false},   {"GET", "/api/admin/announcements", false, true},
    {"POST", "/api/admin/announcements", false, true},     {"PUT", "/api/admin/announcements/1", false, true},
    {"DELETE", "/api/admin/announcements/1", false, true}, {"GET", "/api/admin/titles", false, false},
    {"POST", "/api/admin/titles", false, false},           {"PUT", "/api/admin/titles", false, false},
    {"DELETE", "/api/admin/titles", false, false},         {"POST", "/api/admin/users/titles", false, false},
    {"DELETE", "/api/admin/users/titles", false, false},   {"GET", "/api/admin/settings", false, false},
    {"PUT", "/api/admin/settings", false, false},          {"POST", "/api/admin/warframes/sync", false, false},
    {"GET", "/api/admin/aliases", false, false},           {"PUT", "/api/admin/aliases", false, false},
};

// Calls with a body send an empty object. That is enough because the callers look at who is let
// in, not at what the route does; a permitted call may still be refused for its missing fields. A
// method other than GET, PUT or DELETE is sent as POST.
httplib::Result call(WebClient& client, const StaffRoute& route) {
  if (route.method == "GET") return client.get(route.path);
  if (route.method == "PUT") return client.put(route.path, json::object());
  if (route.method == "DELETE") return client.del(route.path, json::object());
  return client.post(route.path, json::object());
}

// Adds nothing to its base; it gives these tests a suite name of their own.
class Admin : public AdminTest {};

// The statuses separate two refusals: 401 for someone not signed in, 403 for someone signed in
// without the permission.
TEST_F(Admin, EveryRouteRefusesWhoLacksItsPermission) {
  Player plain = player("Plain");
  Player moderator = staff("Mod", "moderator");
  Player announcer = staff("Ann", "announcer");
  Player admin = administrator();
  WebClient guest(app);
  for (const auto& route : staff_routes) {
    SCOPED_TRACE(route.method + " " + route.path);
    EXPECT_EQ(status_of(call(guest, route)), 401);
    EXPECT_EQ(status_of(call(plain.client, route)), 403) << "a plain user is never staff";
    for (auto [who, admitted] : {std::pair{&moderator, route.moderator}, std::pair{&announcer, route.announcer}}) {
      int status = status_of(call(who->client, route));
      if (admitted) {
        // Not 403 is as much as can be asked: the request has an empty body or a made-up id, so a
        // permitted call may well end in 400 or 404.
        EXPECT_NE(status, 403) << who->id << ": within the role's permissions";
      } else {
        EXPECT_EQ(status, 403) << who->id << ": outside the role's permissions";
      }
    }
    EXPECT_NE(status_of(call(admin.client, route)), 403) << "an administrator holds every permission";
  }
}

// The cases run in order against one target and build on each other: user to moderator by the
// administrator, then to owner and to announcer by the owner. Reordering them changes the final
// role and the records checked below.
TEST_F(Admin, TheRoleRouteGivesKnownRolesAndGuardsTheOwner) {
  Player admin = administrator();
  // The fixture writes this role directly to the table. An administrator could not grant it over
  // the route, which is one of the refusals in the table.
  Player owner = staff("Boss", "owner");
  Player target = player("Target");
  struct Case {
    Player* by;
    json user;
    std::string role;
    int status;
    std::string code;
  };
  // An administrator may neither make an owner nor change one, and may not change their own role.
  // The last two rows show that an owner can do the first two.
  const std::vector<Case> cases = {
      {&admin, target.id, "moderator", 200, ""},
      {&admin, target.id, "wizard", 400, "ADMIN_UNKNOWN_ROLE"},
      {&admin, "99999", "support", 404, "ADMIN_USER_NOT_FOUND"},
      {&admin, admin.id, "user", 409, "ADMIN_OWN_ACCOUNT"},
      {&admin, target.id, "owner", 403, "ADMIN_OWNER_ONLY"},
      {&admin, owner.id, "user", 403, "ADMIN_OWNER_ONLY"},
      {&owner, target.id, "owner", 200, ""},
      {&owner, target.id, "announcer", 200, ""},
  };
  for (const auto& c : cases) {
    auto res = c.by->client.post("/api/admin/users/role", {{"userId", c.user}, {"role", c.role}});
    EXPECT_EQ(status_of(res), c.status) << c.role << " for " << c.user;
    EXPECT_EQ(code_of(res), c.code) << c.role << " for " << c.user;
  }
  // The target keeps the session it had before the changes, so the role must be looked up per
  // request and not fixed at sign-in.
  json me = body_of(target.client.get("/api/auth/me"))["user"];
  EXPECT_EQ(me["role"], "announcer") << "the role holds from the next request";
  // Reports are outside an announcer's permissions and the overview is inside them, matching the
  // route table.
  EXPECT_EQ(status_of(target.client.get("/api/admin/reports")), 403);
  EXPECT_EQ(status_of(target.client.get("/api/admin/overview")), 200);

  auto recorded = app.database().with([&](Connection& conn) { return admin::decisions_on(conn, "user:" + target.id); });
  ASSERT_TRUE(recorded) << recorded.error();
  // Eight requests were sent and three succeeded. Records come oldest first: index 0 is the
  // administrator's change, index 2 the owner's last one.
  ASSERT_EQ(recorded->size(), 3u) << "one record per change, none for a refusal";
  EXPECT_EQ((*recorded)[0].actor_id, std::stoll(admin.id));
  // The detail is stored as JSON text; parsing it makes the comparison independent of spacing and
  // key order.
  EXPECT_EQ(json::parse((*recorded)[0].detail), json({{"from", "user"}, {"to", "moderator"}}));
  EXPECT_EQ((*recorded)[2].actor_id, std::stoll(owner.id));
}

// Three accounts with a page size of two show that total counts all matches while items holds one
// page.
TEST_F(Admin, TheDirectoryFindsUsersByNameOrAddress) {
  Player admin = administrator();
  Player ash = player("Ashen");
  player("Bolt");
  json page = body_of(admin.client.get("/api/admin/users/list?pageSize=2"));
  EXPECT_EQ(page["total"], 3) << "the administrator and two players";
  EXPECT_EQ(page["pageSize"], 2);
  ASSERT_EQ(page["items"].size(), 2u);
  EXPECT_EQ(page["items"][0]["username"], "Bolt") << "the newest first";

  // %40 is an encoded @, so the search text is "ASHEN@example", a part of the address ashen signed
  // up with in different case.
  json found = body_of(admin.client.get("/api/admin/users/list?kw=ASHEN%40example"));
  ASSERT_EQ(found["items"].size(), 1u) << "by address, whatever the case";
  EXPECT_EQ(found["items"][0]["id"], ash.id);
  EXPECT_EQ(found["items"][0]["creditScore"], 100);
  EXPECT_EQ(found["items"][0]["disabled_at"], nullptr);
  EXPECT_EQ(body_of(admin.client.get("/api/admin/users/search?kw=bol"))["items"].size(), 1u);
  // An empty keyword finds nobody in the search, unlike the list route, which returns users when
  // no keyword is given.
  EXPECT_EQ(body_of(admin.client.get("/api/admin/users/search?kw="))["items"], json::array());
  EXPECT_EQ(status_of(admin.client.get("/api/admin/users/99999/profile")), 404);
  // An id that is not a number gets the same 404 as an unknown one, not a server error.
  EXPECT_EQ(status_of(admin.client.get("/api/admin/users/abc/profile")), 404);
}

// Reads one profile three times: before a ban, while it is in force, and after it has run out.
TEST_F(Admin, AProfileHoldsTheUsersRecord) {
  Player admin = administrator();
  Player ash = player("Ashen");
  Player bolt = player("Bolt");
  ASSERT_EQ(status_of(report(bolt, ash)), 200);
  json profile = body_of(admin.client.get("/api/admin/users/" + ash.id + "/profile"));
  // Three accounts exist here, so two means the profile's own account is left out of those sharing
  // its address.
  EXPECT_EQ(profile["alt"]["shared"].size(), 2u) << "every account here signed in from the same address";
  EXPECT_EQ(profile["user"]["disabled_at"], nullptr);

  ASSERT_EQ(status_of(penalise(admin, ash, "account_ban", "3")), 200);
  profile = body_of(admin.client.get("/api/admin/users/" + ash.id + "/profile"));
  EXPECT_EQ(profile["user"]["username"], "Ashen");
  // Credit is still 100: neither a report waiting for review nor the ban itself takes points away.
  EXPECT_EQ(profile["credit"]["score"], 100);
  ASSERT_EQ(profile["penalties"].size(), 1u);
  EXPECT_EQ(profile["penalties"][0]["action"], "account_ban");
  // The account shows as disabled from the very moment the ban starts, so the two times must be
  // equal.
  EXPECT_EQ(profile["user"]["disabled_at"], profile["penalties"][0]["starts_at"])
      << "an account ban in force disables the account";
  EXPECT_EQ(profile["reportsAgainst"].size(), 1u);
  EXPECT_EQ(profile["reportStats"], json({{"filed30d", 1}, {"supporters30d", 1}, {"pending", 1}, {"actioned30d", 0}}));
  EXPECT_EQ(profile["reportsFiled"], json::array());
  // Four days carry the clock past the three-day ban. Nobody lifts it, so the account is enabled
  // again by time alone.
  days_pass(4);
  profile = body_of(admin.client.get("/api/admin/users/" + ash.id + "/profile"));
  EXPECT_EQ(profile["user"]["disabled_at"], nullptr) << "the ban is over";
}

// Makes one report, one penalty and one room today, with three accounts registered, so each
// expected count can be traced to a line of the setup.
TEST_F(Admin, TheOverviewCountsByDay) {
  Player admin = administrator();
  Player ash = player("Ashen");
  Player bolt = player("Bolt");
  ASSERT_EQ(status_of(report(bolt, ash)), 200);
  ASSERT_EQ(status_of(penalise(admin, ash, "warn", "")), 200);
  create_room(bolt);
  json overview = body_of(admin.client.get("/api/admin/overview?days=3"));
  EXPECT_EQ(overview["days"], 3);
  // The warning has no end and so counts as active, although it bars nothing.
  EXPECT_EQ(overview["kpis"],
            json({{"pendingReports", 1}, {"activePenalties", 1}, {"pendingAppeals", 0}, {"totalUsers", 3}}));
  // Adds up a series so the test need not depend on which day an entry falls on.
  auto total = [](const json& series) {
    int n = 0;
    for (const auto& day : series) n += day["n"].get<int>();
    return n;
  };
  for (const char* series : {"reports", "penalties", "users", "rooms"}) {
    // A series has one entry per day, the quiet days included, oldest first. With three days,
    // index 0 is two days ago and index 2 is today.
    ASSERT_EQ(overview["series"][series].size(), 3u) << series;
    EXPECT_EQ(overview["series"][series][0]["n"], 0) << series << ": nothing two days ago";
  }
  EXPECT_EQ(total(overview["series"]["users"]), 3);
  EXPECT_EQ(total(overview["series"]["rooms"]), 1);
  EXPECT_EQ(overview["todo"]["reports"].size(), 1u);
  EXPECT_EQ(overview["topTargets"], json::array({{{"target_id", ash.id}, {"username", "Ashen"}, {"n", 1}}}));
  json all = body_of(admin.client.get("/api/admin/overview?days=all"));
  // With "all" the server picks the number of days itself, so the test compares the series with
  // the number reported instead of a fixed one.
  EXPECT_EQ(all["series"]["users"].size(), all["days"].get<std::size_t>()) << "from the first registration on";
  EXPECT_EQ(total(all["series"]["users"]), 3);
  // A request for 900 days is cut to 365 and answered, not refused.
  EXPECT_EQ(body_of(admin.client.get("/api/admin/overview?days=900"))["days"], 365);
}

}  // namespace
}  // namespace cv::service::testing
