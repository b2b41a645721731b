// The console's content and settings over real HTTP: who may call each route, the feedback
// inbox, announcements that reach the bar, the title library, the settings whose mail password
// never goes out, and the nickname dictionary that GET /api/aliases answers. Every change leaves
// a record of who made it.
#include <gtest/gtest.h>

#include <fstream>
#include <iterator>
#include <string>
#include <vector>

#include "child_service.hpp"
#include "service/admin/audit_store.hpp"
#include "service/relics/relic_store.hpp"
#include "social_support.hpp"

namespace cv::service::testing {
namespace {

using nlohmann::json;

// The fixture is built anew for each test, so roles, records and content from one test don't reach
// the next.
class AdminContent : public SocialTest {
 protected:
  // The role is written straight to the table, around the console's own routes, and leaves the
  // player's sign-in alone. The route test relies on this to try several roles with one client,
  // which works because a changed role counts from the next request.
  void set_role(const Player& who, const std::string& role) {
    auto done = app.database().with(
        [&](Connection& conn) { return conn.exec("UPDATE users SET role = ? WHERE id = ?", role, who.id); });
    ASSERT_TRUE(done) << done.error();
  }
  // A failed read marks the test as failed and gives an empty list, so the caller still runs on.
  // Callers that index the list check its size first or use at().
  std::vector<admin::Decision> decisions_on(const std::string& subject) {
    auto found = app.database().with([&](Connection& conn) { return admin::decisions_on(conn, subject); });
    EXPECT_TRUE(found) << found.error();
    return found ? *found : std::vector<admin::Decision>{};
  }
  // The status check doesn't stop the test, and the answer's body is printed on failure. Use it
  // where 200 is the expected outcome; a refusal is read with status_of and body_of instead.
  static json ok_body(const httplib::Result& res) {
    EXPECT_EQ(status_of(res), 200) << (res ? res->body : "no answer");
    return body_of(res);
  }

  // Both members are set up after the SocialTest base, so the app they sign in to already exists.
  Player boss = administrator();
  Player ann = player("Ann");
};

// An empty staff list means that just the admin and owner roles get in. The rows are filled by
// position, so the order of the fields matters.
struct RouteCase {
  const char* method;
  const char* path;
  json body;
  std::vector<std::string> staff;  // the staff roles (besides administrators) admitted
};

// DELETE carries a JSON body here, because several routes name their target in it. A method that
// isn't GET, PUT or DELETE is sent as POST.
httplib::Result call(WebClient& client, const RouteCase& route) {
  const std::string method = route.method;
  if (method == "GET") return client.get(route.path);
  if (method == "PUT") return client.put(route.path, route.body);
  if (method == "DELETE") return client.del(route.path, route.body);
  return client.post(route.path, route.body);
}

// Each route is called by a guest, who gets 401, by a signed-in player without a role, who gets
// 403, and then by one player under five roles in turn. A new console route needs its own row
// here, or its permission goes unchecked.
TEST_F(AdminContent, EveryRouteAdmitsOnlyTheStaffHoldingItsPermission) {
  const json announcement = {{"title", "周末活动"}, {"body", "正文"}, {"type", "event"}, {"pinned", false},
                             {"published", false},  {"startsAt", ""}, {"endsAt", ""}};
  const json holding = {{"targetUserId", ann.id}, {"titleId", 1}};
  const json settings = {
      {"smtpHost", ""}, {"smtpPort", 465}, {"smtpUser", ""}, {"smtpFrom", ""}, {"warframeSyncUrl", ""}};
  // The id 999 is chosen to name no row, so these calls can test the permission without content to
  // act on.
  const std::vector<RouteCase> routes = {
      {"GET", "/api/admin/feedback", json::object(), {"moderator", "support"}},
      {"POST", "/api/admin/feedback/status", {{"id", "999"}, {"status", "resolved"}}, {"moderator", "support"}},
      {"GET", "/api/admin/announcements", json::object(), {"announcer"}},
      {"POST", "/api/admin/announcements", announcement, {"announcer"}},
      {"PUT", "/api/admin/announcements/999", {{"published", true}}, {"announcer"}},
      {"DELETE", "/api/admin/announcements/999", json::object(), {"announcer"}},
      {"GET", "/api/admin/titles", json::object(), {"support"}},
      {"POST", "/api/admin/titles", {{"displayName", "老司机"}, {"color", "#abc"}}, {}},
      {"PUT", "/api/admin/titles", {{"id", 999}, {"displayName", "老司机"}, {"color", "#abc"}}, {}},
      {"DELETE", "/api/admin/titles", {{"id", 999}}, {}},
      {"POST", "/api/admin/users/titles", holding, {}},
      {"DELETE", "/api/admin/users/titles", holding, {}},
      {"GET", "/api/admin/settings", json::object(), {}},
      {"PUT", "/api/admin/settings", settings, {}},
      {"POST", "/api/admin/warframes/sync", json::object(), {}},
      {"GET", "/api/admin/aliases", json::object(), {}},
      {"PUT", "/api/admin/aliases", {{"aliases", json::array()}}, {}},
  };
  Player staff = player("Sam");
  WebClient guest(app);
  for (const auto& route : routes) {
    const std::string name = std::string(route.method) + " " + route.path;
    EXPECT_EQ(status_of(call(guest, route)), 401) << name;
    EXPECT_EQ(status_of(call(ann.client, route)), 403) << name;
    for (const std::string role : {"moderator", "announcer", "support"}) {
      set_role(staff, role);
      const bool admitted = std::find(route.staff.begin(), route.staff.end(), role) != route.staff.end();
      const int status = status_of(call(staff.client, route));
      // An admitted call may still end in 404 or another refusal, since the target may not exist.
      // What counts is that the answer is neither 401 nor 403; a role that isn't listed must get
      // exactly 403.
      if (admitted) {
        EXPECT_NE(status, 403) << name << " as " << role;
        EXPECT_NE(status, 401) << name << " as " << role;
      } else {
        EXPECT_EQ(status, 403) << name << " as " << role;
      }
    }
    // These two roles pass on each route, including those whose staff list is empty.
    for (const std::string role : {"admin", "owner"}) {
      set_role(staff, role);
      EXPECT_NE(status_of(call(staff.client, route)), 403) << name << " as " << role;
    }
  }
}

TEST_F(AdminContent, FeedbackIsListedAndMarkedInternally) {
  ASSERT_EQ(status_of(ann.client.post("/api/feedback", {{"kind", "idea"}, {"content", "希望加一个夜间模式"}})), 200);
  json items = ok_body(boss.client.get("/api/admin/feedback"))["items"];
  ASSERT_EQ(items.size(), 1u);
  const std::string id = items[0]["id"];
  EXPECT_EQ(items[0]["kind"], "idea");
  EXPECT_EQ(items[0]["status"], "new");
  EXPECT_EQ(items[0]["username"], "Ann");
  // Fields without a value are present in the answer as JSON null, not left out.
  EXPECT_EQ(items[0]["image"], nullptr);
  EXPECT_EQ(items[0]["handler_name"], nullptr);

  ok_body(boss.client.post("/api/admin/feedback/status", {{"id", id}, {"status", "resolved"}}));
  json marked = ok_body(boss.client.get("/api/admin/feedback"))["items"][0];
  EXPECT_EQ(marked["status"], "resolved");
  EXPECT_EQ(marked["handler_name"], SocialTest::username_of(boss));
  EXPECT_TRUE(parse_iso_utc_millis(marked["handled_at"].get<std::string>()));

  // Setting the status back to new also clears who handled the item and when, so a reopened item
  // looks untouched in the list.
  ok_body(boss.client.post("/api/admin/feedback/status", {{"id", id}, {"status", "new"}}));
  json reopened = ok_body(boss.client.get("/api/admin/feedback"))["items"][0];
  EXPECT_EQ(reopened["handler_name"], nullptr);
  EXPECT_EQ(reopened["handled_at"], nullptr);

  // An unknown status word is a bad request, while a valid status for an id that doesn't exist is
  // 404.
  EXPECT_EQ(status_of(boss.client.post("/api/admin/feedback/status", {{"id", id}, {"status", "done"}})), 400);
  auto gone = boss.client.post("/api/admin/feedback/status", {{"id", "999"}, {"status", "invalid"}});
  EXPECT_EQ(status_of(gone), 404);
  EXPECT_EQ(body_of(gone)["code"], "ADMIN_FEEDBACK_NOT_FOUND");

  // Two records are expected, oldest first: the change to resolved and the change back to new. The
  // refused status "done" for the same item adds none.
  auto record = decisions_on("feedback:" + id);
  ASSERT_EQ(record.size(), 2u);
  EXPECT_EQ(record[0].actor_id, std::stoll(boss.id));
  EXPECT_EQ(record[0].action, "feedback.status");
  EXPECT_EQ(json::parse(record[0].detail)["status"], "resolved");
}

class AdminAnnouncements : public AdminContent {
 protected:
  // An empty start or end text stands for no limit on that side, so the defaults make an
  // announcement that is live as soon as it is created.
  json form(const std::string& title, const std::string& starts = "", const std::string& ends = "",
            bool published = true) {
    return {{"title", title},         {"body", "**正文**"}, {"type", "notice"}, {"pinned", false},
            {"published", published}, {"startsAt", starts}, {"endsAt", ends}};
  }
  std::string create(const json& body) { return ok_body(boss.client.post("/api/admin/announcements", body))["id"]; }
  json listed() { return ok_body(boss.client.get("/api/admin/announcements"))["items"]; }
  // The bar is read as an ordinary player and its order is kept, so the tests check the order as
  // well as the content.
  json bar_titles() {
    json out = json::array();
    const json bar = body_of(ann.client.get("/api/announcements"));
    for (const auto& item : bar["items"]) out.push_back(item["title"]);
    return out;
  }
  // A time `ms` from now, as a page in UTC+8 writes it.
  std::string in_beijing(std::int64_t ms) {
    // Eight hours are added and the final Z is replaced by +08:00, which leaves the instant as it
    // was: 00:00Z becomes 08:00+08:00. The time comes from the app's own clock, which the tests
    // can move forward.
    std::string utc = iso_utc_millis(app.clock().now_ms() + ms + 8 * 3'600'000);
    return utc.substr(0, utc.size() - 1) + "+08:00";
  }
};

TEST_F(AdminAnnouncements, DraftsAndScheduledOnesStayOffTheBarUntilTheirTime) {
  const std::int64_t hour = 3'600'000;
  create(form("立即上线"));
  const std::string draft = create(form("草稿一篇", "", "", false));
  // This one is visible from 10 to 20 hours after now; the two clock steps below land inside that
  // window and then past it.
  create(form("明早上线", in_beijing(10 * hour), in_beijing(20 * hour)));
  EXPECT_EQ(bar_titles(), json({"立即上线"}));

  // The console lists drafts and scheduled announcements too, newest first, so index 0 is the one
  // created last and index 2 the first.
  json items = listed();
  ASSERT_EQ(items.size(), 3u);
  const json& scheduled = items[0];
  EXPECT_EQ(scheduled["title"], "明早上线");
  // The offset was honoured: the instant is ten hours on, written in UTC with its "Z".
  const std::int64_t starts = *parse_iso_utc_millis(scheduled["starts_at"].get<std::string>());
  // Had the offset been ignored, the start would be 10 + 8 = 18 hours away. The margin of one
  // minute allows for time passing between the calls.
  EXPECT_NEAR(static_cast<double>(starts - app.clock().now_ms()), 10.0 * hour, 60'000.0);
  EXPECT_TRUE(scheduled["starts_at"].get<std::string>().ends_with("Z"));
  EXPECT_EQ(items[1]["published"], false);
  EXPECT_EQ(items[2]["starts_at"], nullptr);
  EXPECT_EQ(items[2]["read_count"], 0);

  // Eleven hours on, the start at ten hours has passed and the announcement shows with no further
  // call from staff.
  app.clock().advance(std::chrono::hours(11));
  EXPECT_EQ(bar_titles(), json({"明早上线", "立即上线"}));
  // The body holds just the published flag, and the title stays as it was. The draft then takes
  // its place by creation, between the other two, and doesn't jump to the front when published.
  ok_body(boss.client.put("/api/admin/announcements/" + draft, {{"published", true}}));
  EXPECT_EQ(bar_titles(), json({"明早上线", "草稿一篇", "立即上线"}));
  // The clock is now 11 + 10 = 21 hours on, past the end at 20, so the scheduled one leaves the
  // bar.
  app.clock().advance(std::chrono::hours(10));
  EXPECT_EQ(bar_titles(), json({"草稿一篇", "立即上线"}));
}

TEST_F(AdminAnnouncements, EditingAndDeletingAreRecorded) {
  const std::string id = create(form("旧标题"));
  ok_body(boss.client.put("/api/admin/announcements/" + id, form("新标题")));
  // Ann marking the announcements as seen is what raises the read count to 1 below.
  ASSERT_EQ(status_of(ann.client.post("/api/announcements/seen", json::object())), 200);
  json item = listed()[0];
  EXPECT_EQ(item["title"], "新标题");
  EXPECT_EQ(item["read_count"], 1);
  ok_body(boss.client.del("/api/admin/announcements/" + id));
  EXPECT_EQ(listed(), json::array());
  auto again = boss.client.del("/api/admin/announcements/" + id);
  EXPECT_EQ(status_of(again), 404);
  EXPECT_EQ(body_of(again)["code"], "ADMIN_ANNOUNCEMENT_NOT_FOUND");

  std::vector<std::string> actions;
  // The records outlive the announcement they speak of and come back in the order they were made.
  // The second delete, refused with 404, adds nothing.
  for (const auto& decision : decisions_on("announcement:" + id)) actions.push_back(decision.action);
  EXPECT_EQ(actions, (std::vector<std::string>{"announcement.create", "announcement.update", "announcement.delete"}));
}

TEST_F(AdminAnnouncements, RefusesZonelessTimesAndBadRecords) {
  // The code tells two stages apart: a time without a zone can't be read and is a BAD_REQUEST,
  // while readable values that break a rule give ADMIN_BAD_ANNOUNCEMENT. In the last row the start
  // is two hours from now and the end one hour.
  const std::pair<json, std::string> rows[] = {
      {form("明早上线", "2026-12-19T08:00"), "BAD_REQUEST"},
      {form("明早上线", "", "2026-12-19 08:00:00"), "BAD_REQUEST"},
      {form("短"), "ADMIN_BAD_ANNOUNCEMENT"},
      {form("倒着的", in_beijing(7'200'000), in_beijing(3'600'000)), "ADMIN_BAD_ANNOUNCEMENT"},
  };
  for (const auto& [body, code] : rows) {
    auto res = boss.client.post("/api/admin/announcements", body);
    EXPECT_EQ(status_of(res), 400) << body.dump();
    EXPECT_EQ(body_of(res)["code"], code) << body.dump();
  }
  json typed = form("类型不对");
  typed["type"] = "ad";
  EXPECT_EQ(body_of(boss.client.post("/api/admin/announcements", typed))["code"], "ADMIN_BAD_ANNOUNCEMENT");
  // A refused form must leave nothing behind, not even a draft.
  EXPECT_EQ(listed(), json::array());
}

TEST_F(AdminAnnouncements, AnAnnouncementGoingLiveTellsEverySignedInPage) {
  // The page has to be listening before the announcement is created, as the event is sent when it
  // goes live.
  auto page = events(ann);
  create(form("现在上线"));
  EXPECT_TRUE(page->next_of("announce"));
}

class AdminTitles : public AdminContent {
 protected:
  // The id comes from the service's answer, so the tests don't depend on how ids are numbered.
  std::int64_t create(const std::string& name, const std::string& color = "#ff8800") {
    return ok_body(boss.client.post("/api/admin/titles", {{"displayName", name}, {"color", color}}))["id"];
  }
  httplib::Result grant(const Player& who, std::int64_t title) {
    return boss.client.post("/api/admin/users/titles", {{"targetUserId", who.id}, {"titleId", title}});
  }
  httplib::Result revoke(const Player& who, std::int64_t title) {
    return boss.client.del("/api/admin/users/titles", {{"targetUserId", who.id}, {"titleId", title}});
  }
  json library() { return ok_body(boss.client.get("/api/admin/titles"))["titles"]; }
};

TEST_F(AdminTitles, AGrantedTitleIsTheUsersAndATitleWithHoldersCannotBeDeleted) {
  const std::int64_t veteran = create("老司机");
  ok_body(grant(ann, veteran));
  // The second grant of the same title succeeds and changes nothing: the library still counts one
  // member and Ann still owns one title.
  ok_body(grant(ann, veteran));
  EXPECT_EQ(library(), json({{{"id", veteran}, {"displayName", "老司机"}, {"color", "#ff8800"}, {"members", 1}}}));
  json own = body_of(ann.client.get("/api/user/titles"))["titles"];
  ASSERT_EQ(own.size(), 1u);
  EXPECT_EQ(own[0]["id"], veteran);

  // A title can't be deleted while someone holds it. The answer is 409 until the last holder has
  // lost it, after which the same call succeeds further down.
  auto held = boss.client.del("/api/admin/titles", {{"id", veteran}});
  EXPECT_EQ(status_of(held), 409);
  EXPECT_EQ(body_of(held)["code"], "ADMIN_TITLE_HELD");
  EXPECT_EQ(body_of(held)["error"], "持有者必须先清空");

  // Ann wears the title before it is taken away, to show that revoking works on an equipped title
  // too.
  ASSERT_EQ(status_of(ann.client.put("/api/user/titles", {{"titleId", veteran}, {"equipped", true}})), 200);
  ok_body(revoke(ann, veteran));
  EXPECT_EQ(body_of(ann.client.get("/api/user/titles"))["titles"], json::array());
  auto not_held = revoke(ann, veteran);
  EXPECT_EQ(status_of(not_held), 409);
  EXPECT_EQ(body_of(not_held)["code"], "ADMIN_TITLE_NOT_HELD");

  ok_body(boss.client.del("/api/admin/titles", {{"id", veteran}}));
  EXPECT_EQ(library(), json::array());

  // Both grants are recorded, even though the second had no effect, but the refused second revoke
  // is not. Grants and revokes are filed under the user, while the deletion is filed under the
  // title.
  std::vector<std::string> actions;
  for (const auto& decision : decisions_on("user:" + ann.id)) actions.push_back(decision.action);
  EXPECT_EQ(actions, (std::vector<std::string>{"title.grant", "title.grant", "title.revoke"}));
  EXPECT_EQ(decisions_on("title:" + std::to_string(veteran)).back().action, "title.delete");
}

TEST_F(AdminTitles, RefusesUnknownUsersTitlesAndBadNamesOrColours) {
  const std::int64_t veteran = create("老司机");
  // This player has a made-up id and was never signed up. Just the id is used, since the grant is
  // sent by the administrator.
  Player ghost{WebClient(app), "999999"};
  EXPECT_EQ(body_of(grant(ghost, veteran))["code"], "ADMIN_USER_NOT_FOUND");
  EXPECT_EQ(body_of(grant(ann, veteran + 100))["code"], "ADMIN_TITLE_NOT_FOUND");
  EXPECT_EQ(status_of(grant(ann, veteran + 100)), 404);

  // Length is counted in characters: 24 of these take 72 bytes and are accepted, and one more
  // character is refused.
  std::string longest;
  for (int i = 0; i < 24; ++i) longest += "称";
  EXPECT_EQ(status_of(boss.client.post("/api/admin/titles", {{"displayName", longest}, {"color", "#abc"}})), 200);
  // A name of spaces counts as empty, and a colour followed by further style text is not taken as
  // a colour. Each field has its own code, so the console can tell which one was wrong.
  const std::pair<json, std::string> refused[] = {
      {{{"displayName", longest + "号"}, {"color", "#abc"}}, "TITLE_BAD_NAME"},
      {{{"displayName", "  "}, {"color", "#abc"}}, "TITLE_BAD_NAME"},
      {{{"displayName", "欧皇"}, {"color", "red;background:url(x)"}}, "TITLE_BAD_COLOR"},
  };
  for (const auto& [body, code] : refused) {
    auto res = boss.client.post("/api/admin/titles", body);
    EXPECT_EQ(status_of(res), 400) << body.dump();
    EXPECT_EQ(body_of(res)["code"], code) << body.dump();
  }
}

TEST_F(AdminTitles, RenamingChangesTheNameEveryoneSees) {
  const std::int64_t veteran = create("老司机");
  ok_body(grant(ann, veteran));
  // The holder needs no new grant after this: the title keeps its id, and Ann's list shows the new
  // name and colour.
  ok_body(boss.client.put("/api/admin/titles", {{"id", veteran}, {"displayName", "老船长"}, {"color", "#0af"}}));
  json own = body_of(ann.client.get("/api/user/titles"))["titles"][0];
  EXPECT_EQ(own["displayName"], "老船长");
  EXPECT_EQ(own["color"], "#0af");
  auto gone = boss.client.put("/api/admin/titles", {{"id", veteran + 1}, {"displayName", "无"}, {"color", "#0af"}});
  EXPECT_EQ(status_of(gone), 404);
  auto record = decisions_on("title:" + std::to_string(veteran));
  ASSERT_EQ(record.size(), 2u);
  // Index 0 is the creation, so index 1 is the rename. Its detail keeps the former values under
  // "was", which is where the old name can still be found.
  EXPECT_EQ(json::parse(record[1].detail)["was"]["displayName"], "老司机");
}

class AdminSettings : public AdminContent {
 protected:
  // The host has a space on each side on purpose; the stored value is expected without them.
  static json written(const std::string& pass, const std::string& url = "") {
    return {{"smtpHost", " smtp.example.org "},
            {"smtpPort", 587},
            {"smtpUser", "bot@example.org"},
            {"smtpPass", pass},
            {"smtpFrom", "开核桃"},
            {"warframeSyncUrl", url}};
  }
  // The password is read from the table because the settings route answers just whether one is
  // set. The outer layer of the result tells whether the query worked and the inner one whether
  // the row exists; a missing row reads as an empty text.
  std::string stored_password() {
    auto pass = app.database().with(
        [](Connection& conn) { return conn.value<std::string>("SELECT value FROM settings WHERE key = 'smtp_pass'"); });
    EXPECT_TRUE(pass);
    return pass && *pass ? **pass : "";
  }
};

// The value is unusual enough that finding it in an answer, a record or the log can only mean the
// password got there.
constexpr const char* mail_password = "Mail-S3cret-4417";

TEST_F(AdminSettings, TheMailPasswordGoesInButNeverComesOut) {
  json fresh = ok_body(boss.client.get("/api/admin/settings"));
  // The whole object is compared, so a field added to the answer fails here until someone decides
  // that it may be shown.
  EXPECT_EQ(fresh, json({{"smtpHost", ""},
                         {"smtpPort", 465},
                         {"smtpUser", ""},
                         {"smtpPassSet", false},
                         {"smtpFrom", ""},
                         {"warframeSyncUrl", ""}}));
  auto saved = boss.client.put("/api/admin/settings", written(mail_password));
  ok_body(saved);
  auto read = boss.client.get("/api/admin/settings");
  json settings = ok_body(read);
  EXPECT_EQ(settings["smtpHost"], "smtp.example.org");
  EXPECT_EQ(settings["smtpPort"], 587);
  EXPECT_EQ(settings["smtpPassSet"], true);
  EXPECT_FALSE(settings.contains("smtpPass"));
  // A result can't be copied, so the loop goes over pointers. The answer to the save is searched
  // as well as the answer to the read.
  for (const httplib::Result* res : {&saved, &read}) {
    EXPECT_EQ((*res)->body.find(mail_password), std::string::npos) << (*res)->body;
  }

  // An empty password and a missing one both keep what is stored, so a page that was never given
  // the password can save the other fields.
  ok_body(boss.client.put("/api/admin/settings", written("")));
  EXPECT_EQ(stored_password(), mail_password);
  json without = written("");
  without.erase("smtpPass");
  ok_body(boss.client.put("/api/admin/settings", without));
  EXPECT_EQ(stored_password(), mail_password);
  ok_body(boss.client.put("/api/admin/settings", written("another-one")));
  EXPECT_EQ(stored_password(), "another-one");

  for (const auto& decision : decisions_on("settings")) {
    EXPECT_EQ(decision.detail.find(mail_password), std::string::npos) << decision.detail;
    EXPECT_EQ(decision.detail.find("another-one"), std::string::npos) << decision.detail;
  }
  // Four successful saves give four records, and the reads give none. The count also proves that
  // the loop above had records to search.
  EXPECT_EQ(decisions_on("settings").size(), 4u);
}

TEST_F(AdminSettings, RefusesABadPortAndAnAddressOffTheAllowList) {
  json port = written("");
  port["smtpPort"] = 0;
  EXPECT_EQ(body_of(boss.client.put("/api/admin/settings", port))["code"], "ADMIN_BAD_SETTINGS");
  auto elsewhere = boss.client.put("/api/admin/settings", written("", "http://127.0.0.1:5173/api/admin/settings"));
  EXPECT_EQ(status_of(elsewhere), 400);
  EXPECT_EQ(body_of(elsewhere)["code"], "ADMIN_SYNC_ADDRESS_REFUSED");
  // The address is still empty, so the refused save stored nothing.
  EXPECT_EQ(ok_body(boss.client.get("/api/admin/settings"))["warframeSyncUrl"], "");
}

TEST_F(AdminSettings, SyncingSaysAtOnceThatNothingOutsideCanBeReached) {
  // With no address set the call succeeds without syncing and reports the number of warframes the
  // service already has, the same list that players get.
  json idle = ok_body(boss.client.post("/api/admin/warframes/sync", json::object()));
  EXPECT_EQ(idle["synced"], false);
  const json local = body_of(ann.client.get("/api/team/warframes"))["data"];
  EXPECT_EQ(idle["count"], local.size());

  // With an allowed address the sync does try to go out, and the answer becomes 503 with the
  // host's name in the message.
  ok_body(boss.client.put("/api/admin/settings", written("", "https://wiki.warframe.com/w/Warframes")));
  auto refused = boss.client.post("/api/admin/warframes/sync", json::object());
  EXPECT_EQ(status_of(refused), 503);
  EXPECT_EQ(body_of(refused)["code"], "ADMIN_SYNC_UNREACHABLE");
  EXPECT_NE(body_of(refused)["error"].get<std::string>().find("wiki.warframe.com"), std::string::npos);
}

TEST_F(AdminContent, TheDictionaryWrittenHereIsWhatTheRelicPagesRead) {
  // One nickname comes twice with different targets. The later target wins but the entry keeps its
  // first place, so three entries become two, as the expected list shows.
  json dictionary = {{{"alias", "土豆"}, {"target", "orokin reactor"}},
                     {{"alias", "电池"}, {"target", "orokin cell"}},
                     {{"alias", "土豆"}, {"target", "orokin catalyst"}}};
  json answer = ok_body(boss.client.put("/api/admin/aliases", {{"aliases", dictionary}}));
  EXPECT_EQ(answer["count"], 2);
  const json expected = {
      {"aliases",
       {{{"alias", "土豆"}, {"target", "orokin catalyst"}}, {{"alias", "电池"}, {"target", "orokin cell"}}}}};
  // The public route needs no sign-in and gives the same content as the console's route.
  WebClient guest(app);
  EXPECT_EQ(body_of(guest.get("/api/aliases")), expected);
  EXPECT_EQ(ok_body(boss.client.get("/api/admin/aliases")), expected);

  // A dictionary with one bad entry is refused as a whole, and the previous one stays in use.
  auto refused = boss.client.put("/api/admin/aliases", {{"aliases", {{{"alias", "福马"}, {"target", ""}}}}});
  EXPECT_EQ(body_of(refused)["code"], "ADMIN_BAD_ALIASES");
  EXPECT_EQ(body_of(guest.get("/api/aliases")), expected);
  EXPECT_EQ(json::parse(decisions_on("aliases").at(0).detail)["count"], 2);
}

TEST_F(AdminContent, ANewSeedKeepsTheDictionaryStaffWrote) {
  ok_body(boss.client.put("/api/admin/aliases", {{"aliases", {{{"alias", "猴哥"}, {"target", "wukong"}}}}}));
  relics::Seed seed;
  // The seed has a version of its own and a different nickname, so replacing it would show if it
  // touched the dictionary. One entry left means the seed's nickname was neither swapped in nor
  // added.
  seed.version = "next";
  seed.aliases = {{"福马", "forma"}};
  relics::RelicStore store(app.database());
  ASSERT_TRUE(store.replace(seed));
  auto kept = store.aliases();
  ASSERT_TRUE(kept);
  ASSERT_EQ(kept->size(), 1u);
  EXPECT_EQ((*kept)[0].alias, "猴哥");
}

TEST(AdminSettingsLog, TheMailPasswordIsInNoLogLine) {
  cv_test::TempDir dir;
  const auto log_file = dir.path() / "stderr.log";
  {
    // The service runs as a process of its own, with its error output sent to a file that can be
    // searched afterwards. Port 0 lets the system pick a free port, which svc.port() then reports.
    ChildService svc({"--listen", "127.0.0.1:0", "--db", (dir.path() / "service.db").string(), "--admin-password-file",
                      dir.write("admin-password", admin_password).string()},
                     log_file);
    ASSERT_GT(svc.port(), 0);
    httplib::Client cli("127.0.0.1", svc.port());
    httplib::Headers headers{{"X-Requested-With", "fetch"}};
    json login = {{"email", std::string(account::seeded_admin_email)}, {"password", admin_password}};
    auto signed_in = cli.Post("/api/auth/login", headers, login.dump(), "application/json");
    ASSERT_TRUE(signed_in && signed_in->status == 200);
    const std::string cookie = signed_in->get_header_value("Set-Cookie");
    // The cookie is cut at the first semicolon, because a request sends back just the name and
    // value: "name=value; Path=/" becomes "name=value".
    headers.emplace("Cookie", cookie.substr(0, cookie.find(';')));
    json settings = {{"smtpHost", "smtp.example.org"}, {"smtpPort", 465}, {"smtpUser", "bot@example.org"},
                     {"smtpPass", mail_password},      {"smtpFrom", ""},  {"warframeSyncUrl", ""}};
    auto saved = cli.Put("/api/admin/settings", headers, settings.dump(), "application/json");
    ASSERT_TRUE(saved && saved->status == 200);
    // The same body is sent again with a bad port, so the password also passes through the path
    // that refuses a request.
    settings["smtpPort"] = 0;
    auto refused = cli.Put("/api/admin/settings", headers, settings.dump(), "application/json");
    ASSERT_TRUE(refused && refused->status == 400);
    auto read = cli.Get("/api/admin/settings", headers);
    ASSERT_TRUE(read && read->status == 200);
    // The service is stopped before its log is read, so lines written while it shuts down are
    // searched too. It must also end with exit code 0.
    EXPECT_EQ(svc.stop(SIGTERM), 0);
  }
  std::ifstream in(log_file);
  // The extra parentheses around the first iterator are needed: without them the line would
  // declare a function instead of a string.
  const std::string log((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
  // This check comes first to show that the log did record the save; an empty file would otherwise
  // pass the search for the password.
  EXPECT_NE(log.find("PUT /api/admin/settings 200"), std::string::npos) << log;
  EXPECT_EQ(log.find(mail_password), std::string::npos) << log;
}

}  // namespace
}  // namespace cv::service::testing
