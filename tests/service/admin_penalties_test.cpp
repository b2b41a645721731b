// Staff decisions over real HTTP: penalties that take effect and end with the clock, the days a
// penalty is given, appeals reduced or revoked, reports decided, and the record of who decided.
#include <gtest/gtest.h>

#include <nlohmann/json.hpp>

#include "admin_support.hpp"
#include "service/admin/audit_store.hpp"
#include "service/admin/penalty_notice.hpp"

namespace cv::service::testing {
namespace {

using nlohmann::json;

// Takes staff decisions over HTTP and checks them from both sides: what the console then lists,
// and what the affected player may still do. A typical test signs in the administrator, signs up
// players, imposes a penalty or has a report or appeal filed, decides it, and reads the result
// back through other routes. Terms run out by moving the app's clock forward, so nothing waits in
// real time. Audit records are read straight from the database instead of over a route. The last
// test needs no service and checks just the wording of a notice.
class Penalties : public AdminTest {
 protected:
  // The slug matches no item, so a call that gets past the penalty check still leaves no order
  // behind, and the status alone tells a barred player from a free one.
  httplib::Result post_order(Player& who) {
    return who.client.post("/api/trade/orders", {{"slug", "no_such_item"},
                                                 {"direction", "sell"},
                                                 {"qty", 1},
                                                 {"terms", {{"plat", 10}, {"items", json::array()}}}});
  }

  // A subject is a kind and an id joined by a colon, such as "appeal:12". A failed read is
  // reported as a test failure but still returns an empty list, so callers check the size before
  // they index into it.
  std::vector<admin::Decision> decisions_on(const std::string& subject) {
    auto found = app.database().with([&](Connection& conn) { return admin::decisions_on(conn, subject); });
    EXPECT_TRUE(found) << found.error();
    return found ? *found : std::vector<admin::Decision>{};
  }

  // Files the appeal as the player, then finds its id in the administrator's pending queue by
  // matching the user. The first match wins, so a player should have one pending appeal at a time;
  // appeals already decided are filtered out by the query. If none matches, the failure is
  // recorded and an empty id is returned, while the test goes on.
  std::string appeal(Player& who, const json& penalty_id) {
    auto filed = who.client.post("/api/team/appeals", {{"actionId", penalty_id}, {"reason", "我当时掉线了，没有挂机"}});
    EXPECT_EQ(status_of(filed), 200) << (filed ? filed->body : "no answer");
    json appeals = body_of(administrator().client.get("/api/admin/appeals?status=pending"))["items"];
    for (const auto& a : appeals) {
      if (a["user_id"] == who.id) return a["id"];
    }
    ADD_FAILURE() << "the appeal is not listed";
    return "";
  }
};

// Puts the kinds through the same four actions: create a room, join one, post a trade order, post
// a riven listing. The host's room serves all cases, so a player who got in leaves again before
// the next case starts.
TEST_F(Penalties, EachKindBarsWhatItSaysUntilItEnds) {
  Player admin = administrator();
  Player host = player("Host");
  std::string code = create_room(host, {{"kind", "custom"}});
  struct Case {
    std::string action;
    // Expected HTTP statuses; order stands for both the trade order and the riven listing.
    int create, join, order;
  };
  // An unknown item or an empty riven listing is refused (400) after the penalty check, so 400
  // means "not barred".
  const std::vector<Case> cases = {
      {"warn", 200, 200, 400},
      {"room_create_ban", 403, 200, 400},
      {"match_ban", 403, 409, 403},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.action);
    // A new player for each case keeps penalties from adding up, which is why the account page
    // must list exactly one at the end.
    Player who = player("P" + c.action);
    ASSERT_EQ(status_of(penalise(admin, who, c.action, "2")), 200);
    auto created = who.client.post(
        "/api/team/rooms",
        {{"name", "车"}, {"kind", "starchart"}, {"era", "古纪"}, {"isPublic", true}, {"lockJoin", false}});
    EXPECT_EQ(status_of(created), c.create);
    if (c.create == 200) {
      // The player's own room is closed before the join below, so that join is judged from the
      // state of being in no room, just as for a player who could not create one.
      ASSERT_EQ(status_of(act(who, body_of(created)["room"]["code"].get<std::string>(), "disband")), 200);
    } else {
      EXPECT_EQ(code_of(created), "PENALTY_ACTIVE");
      // The refusal names the penalty behind it, so a different cause for the same 403 would not
      // pass.
      EXPECT_EQ(body_of(created)["penalty"]["action"], c.action);
    }
    auto joined = join(who, code);
    EXPECT_EQ(status_of(joined), c.join);
    if (c.join == 200) {
      ASSERT_EQ(status_of(act(who, code, "leave")), 200);
    }
    EXPECT_EQ(status_of(post_order(who)), c.order);
    EXPECT_EQ(status_of(who.client.post("/api/riven/listings", json::object())), c.order);
    json mine = body_of(who.client.get("/api/team/moderation/mine"))["penalties"];
    ASSERT_EQ(mine.size(), 1u) << "the account page lists the penalty";
    EXPECT_EQ(mine[0]["action"], c.action);
  }
}

// The mate joins before the ban, because a match ban would refuse the join itself with 409, as the
// table in the test above shows. What is checked here is that the ban also reaches a member who is
// already inside.
TEST_F(Penalties, AMatchBanSilencesAPlayerAlreadyInARoom) {
  Player admin = administrator();
  Player host = player("Host");
  Player mate = player("Mate");
  std::string code = create_room(host, {{"kind", "custom"}});
  ASSERT_EQ(status_of(join(mate, code)), 200);
  ASSERT_EQ(status_of(penalise(admin, mate, "match_ban", "1")), 200);
  auto said = mate.client.post("/api/team/rooms/" + code + "/messages", {{"body", "还能说话吗"}});
  EXPECT_EQ(status_of(said), 409) << "inside the room, whose pages read 403 as the room gone";
  EXPECT_EQ(code_of(said), "PENALTY_ACTIVE");
  // The message must name the kind of penalty in the player's language, with the same word the
  // penalty notice uses for match_ban.
  EXPECT_NE(body_of(said)["error"].get<std::string>().find("禁赛"), std::string::npos) << body_of(said)["error"];
  // The host can still talk in the same room, so the refusal above comes from the mate's ban and
  // not from the state of the room.
  EXPECT_EQ(status_of(host.client.post("/api/team/rooms/" + code + "/messages", {{"body", "我可以"}})), 200);
}

// Checks the length of the term first and then its effect on both sides of the end, moving the
// clock in two steps: six days, where the ban still holds, and one more, which completes the
// seven.
TEST_F(Penalties, ARoomBanEndsWhenTheClockPassesItsEnd) {
  Player admin = administrator();
  Player ash = player("Ashen");
  ASSERT_EQ(status_of(penalise(admin, ash, "room_create_ban", "7")), 200);
  json listed = penalties_of(admin, ash);
  ASSERT_EQ(listed.size(), 1u);
  auto starts = parse_iso_utc_millis(listed[0]["starts_at"].get<std::string>());
  auto ends = parse_iso_utc_millis(listed[0]["ends_at"].get<std::string>());
  ASSERT_TRUE(starts && ends);
  // Seven days are 604,800,000 ms. The LL suffix makes the product 64-bit, matching the
  // millisecond values it is compared with.
  EXPECT_EQ(*ends - *starts, 7LL * 24 * 60 * 60 * 1000);
  days_pass(6);
  auto refused = ash.client.post(
      "/api/team/rooms",
      {{"name", "车"}, {"kind", "starchart"}, {"era", "古纪"}, {"isPublic", true}, {"lockJoin", false}});
  EXPECT_EQ(status_of(refused), 403) << "a day is left";
  days_pass(1);
  create_room(ash);
  // An ended penalty drops out of the active filter but stays in the full list: running out ends
  // its effect and does not delete the record.
  EXPECT_EQ(body_of(admin.client.get("/api/admin/penalties?active=1"))["total"], 0);
  EXPECT_EQ(body_of(admin.client.get("/api/admin/penalties"))["total"], 1);
}

// Follows a permanent ban through its life: the open session is refused, a new sign-in is refused,
// the ban is lifted, and the same sign-in then works.
TEST_F(Penalties, AnAccountBanEndsSessionsAndRefusesSignInUntilLifted) {
  Player admin = administrator();
  Player ash = player("Ashen");
  ASSERT_EQ(status_of(penalise(admin, ash, "account_ban", "")), 200);
  EXPECT_EQ(status_of(ash.client.get("/api/auth/me")), 401) << "signed out at once";
  // A separate client carries no session of its own, so the 403 below is the answer to the sign-in
  // and not to the session the ban ended.
  WebClient again(app);
  auto login = again.post("/api/auth/login", {{"email", "Ashen@example.com"}, {"password", "password1"}});
  EXPECT_EQ(status_of(login), 403);
  EXPECT_EQ(code_of(login), "PENALTY_ACTIVE");
  EXPECT_EQ(body_of(login)["error"], "账号已被封禁（永久）");
  // Empty days made the ban permanent, which the answer expresses as a null end, while the error
  // text says it in words.
  EXPECT_EQ(body_of(login)["penalty"]["ends_at"], nullptr);

  json penalty = penalties_of(admin, ash)[0];
  ASSERT_EQ(status_of(admin.client.post("/api/admin/penalties/lift", {{"actionId", penalty["id"]}})), 200);
  // Lifting is not idempotent: the second call gets 409, so staff learn that the penalty was
  // already over.
  auto lifted = admin.client.post("/api/admin/penalties/lift", {{"actionId", penalty["id"]}});
  EXPECT_EQ(status_of(lifted), 409);
  EXPECT_EQ(code_of(lifted), "ADMIN_PENALTY_OVER");
  EXPECT_EQ(status_of(again.post("/api/auth/login", {{"email", "Ashen@example.com"}, {"password", "password1"}})), 200);
  // The lifted ban is still listed and carries the time it was lifted.
  EXPECT_EQ(penalties_of(admin, ash)[0]["lifted_at"].is_string(), true);
}

// The first table tries values for days, the second tries the other fields. Both finish by
// counting the target's penalties, so a request that is refused but still writes a row would be
// caught.
TEST_F(Penalties, DaysAreAWholeNumberOrEmptyForGood) {
  Player admin = administrator();
  Player ash = player("Ashen");
  struct Case {
    json days;
    int status;
    bool for_good;
  };
  // Days may arrive as text or as a number. Text is trimmed, so " 3 " counts as 3. The range is 1
  // to 3650: "0" and "3651" fall just outside it. Fractions are refused instead of rounded, true
  // is not read as 1, and "99999999999", too big for 32 bits, is refused instead of wrapping
  // round. An empty string and null both mean a permanent penalty.
  const std::vector<Case> cases = {
      {"7.5", 400, false}, {"abc", 400, false}, {"0", 400, false},           {"3651", 400, false}, {"-1", 400, false},
      {7.5, 400, false},   {true, 400, false},  {"99999999999", 400, false}, {" 3 ", 200, false},  {"3650", 200, false},
      {2, 200, false},     {"", 200, true},     {nullptr, 200, true},
  };
  // Counts the accepted rows of the table, five as it stands: " 3 ", "3650", 2, "" and null.
  std::size_t made = 0;
  for (const auto& c : cases) {
    auto res = penalise(admin, ash, "warn", c.days);
    EXPECT_EQ(status_of(res), c.status) << c.days.dump();
    if (c.status != 200) continue;
    // penalties_of keeps the console's newest-first order, so index 0 is the penalty this case has
    // just made.
    json newest = penalties_of(admin, ash)[0];
    EXPECT_EQ(newest["ends_at"].is_null(), c.for_good) << c.days.dump();
    ++made;
  }
  EXPECT_EQ(penalties_of(admin, ash).size(), made) << "a refused penalty is not made";
  struct Refused {
    json body;
    std::string why;
  };
  // Each body has one thing wrong and is otherwise valid, so the refusal can be put down to that
  // field; why is used just to label a failure.
  const std::vector<Refused> refused = {
      {{{"targetId", ash.id}, {"action", "ban_forever"}, {"days", ""}, {"reason", "x"}}, "unknown kind"},
      {{{"targetId", ash.id}, {"action", "warn"}, {"days", ""}, {"reason", "  "}}, "empty reason"},
      {{{"targetId", ash.id}, {"action", "warn"}, {"days", ""}, {"reason", std::string(501, 'x')}}, "long reason"},
      {{{"targetId", "99999"}, {"action", "warn"}, {"days", ""}, {"reason", "x"}}, "no such user"},
      {{{"targetId", admin.id}, {"action", "warn"}, {"days", ""}, {"reason", "x"}}, "oneself"},
  };
  // Any status but 200 will do, since the causes differ and their exact codes are not the point
  // here.
  for (const auto& r : refused) EXPECT_NE(status_of(admin.client.post("/api/admin/penalties", r.body)), 200) << r.why;
  EXPECT_EQ(penalties_of(admin, ash).size(), made);
}

// Two appeals by one player. The first shortens a ten-day ban to seven days, the second is against
// a permanent ban, which can be revoked but not reduced.
TEST_F(Penalties, AppealsAreUpheldReducedOrRevoked) {
  Player admin = administrator();
  Player ash = player("Ashen");
  ASSERT_EQ(status_of(penalise(admin, ash, "room_create_ban", "10")), 200);
  json penalty = penalties_of(admin, ash)[0];
  std::string appeal_id = appeal(ash, penalty["id"]);

  // The refused decision must leave the appeal pending, because the same appeal is decided
  // successfully right after.
  auto no_days = admin.client.post("/api/admin/appeals/decide", {{"appealId", appeal_id}, {"decision", "reduced"}});
  EXPECT_EQ(status_of(no_days), 400) << "a reduction needs its days";
  ASSERT_EQ(status_of(admin.client.post("/api/admin/appeals/decide",
                                        {{"appealId", appeal_id}, {"decision", "reduced"}, {"days", "3"}})),
            200);
  json reduced = penalties_of(admin, ash)[0];
  auto before = parse_iso_utc_millis(penalty["ends_at"].get<std::string>());
  auto after = parse_iso_utc_millis(reduced["ends_at"].get<std::string>());
  ASSERT_TRUE(before && after);
  // In a reduction, days is the amount taken off and not the new length: ten days less three
  // leaves seven, so the end moves by 259,200,000 ms.
  EXPECT_EQ(*before - *after, 3LL * 24 * 60 * 60 * 1000) << "the end moves three days earlier";
  json decided = body_of(admin.client.get("/api/admin/appeals?status=reduced"))["items"];
  ASSERT_EQ(decided.size(), 1u);
  EXPECT_TRUE(decided[0]["decided_at"].is_string());
  // A decided appeal is closed even to a different decision, so the reduction cannot be
  // overwritten by a later "upheld".
  auto twice = admin.client.post("/api/admin/appeals/decide", {{"appealId", appeal_id}, {"decision", "upheld"}});
  EXPECT_EQ(code_of(twice), "ADMIN_APPEAL_DECIDED");
  // Seven days would still be inside the original ten. The room can be created only because the
  // shortened end is the one enforced.
  days_pass(7);
  create_room(ash);
  // The room is closed so that the player is in none when create_room is called again at the end
  // of the test. Its code is read from the player's lobby.
  ASSERT_EQ(
      status_of(act(ash, body_of(ash.client.get("/api/team/lobby"))["myRoom"]["code"].get<std::string>(), "disband")),
      200);

  ASSERT_EQ(status_of(penalise(admin, ash, "room_create_ban", "")), 200);
  json permanent = penalties_of(admin, ash)[0];
  std::string second = appeal(ash, permanent["id"]);
  // A permanent penalty has no end to move earlier, so reducing it is refused. The appeal stays
  // pending and can be revoked next.
  auto unreducible =
      admin.client.post("/api/admin/appeals/decide", {{"appealId", second}, {"decision", "reduced"}, {"days", "1"}});
  EXPECT_EQ(code_of(unreducible), "ADMIN_PERMANENT_NOT_REDUCIBLE");
  ASSERT_EQ(status_of(admin.client.post("/api/admin/appeals/decide", {{"appealId", second}, {"decision", "revoked"}})),
            200);
  EXPECT_TRUE(penalties_of(admin, ash)[0]["lifted_at"].is_string()) << "a revoked penalty is lifted";
  create_room(ash);
  EXPECT_EQ(body_of(ash.client.get("/api/team/moderation/mine"))["penalties"], json::array());
  std::vector<admin::Decision> records = decisions_on("appeal:" + second);
  // Two decisions were sent for this appeal, but the refused reduction leaves no record, so just
  // the revocation is found.
  ASSERT_EQ(records.size(), 1u);
  EXPECT_EQ(records[0].action, "appeal.revoked");
}

// One player reports another twice. The first report is dismissed and costs the reporter credit,
// the second is actioned and bans the target. The end of the test compares both with the audit
// records.
TEST_F(Penalties, ReportsAreDismissedOrActionedAndEveryDecisionIsRecorded) {
  Player admin = administrator();
  Player ash = player("Ashen");
  Player bolt = player("Bolt");
  ASSERT_EQ(status_of(report(bolt, ash)), 200);
  json queue = body_of(admin.client.get("/api/admin/reports?status=pending"));
  ASSERT_EQ(queue["total"], 1);
  json first = queue["items"][0];
  EXPECT_EQ(first["target_name"], "Ashen");
  EXPECT_EQ(first["reporter_name"], "Bolt");
  EXPECT_EQ(first["targetStats"], json({{"filed30d", 1}, {"supporters30d", 1}, {"pending", 1}}));
  EXPECT_EQ(first["multiReport"], false);

  // Lower bound for the record times checked at the end; it must be read before the first decision
  // is made.
  const std::int64_t before = app.clock().now_ms();
  ASSERT_EQ(status_of(admin.client.post(
                "/api/admin/reports/review",
                {{"reportId", first["id"]}, {"decision", "dismissed"}, {"penalty", {{"penalizeReporter", true}}}})),
            200);
  // Five points come off a starting credit of 100, because the dismissal asked for the reporter to
  // be penalised.
  EXPECT_EQ(body_of(bolt.client.get("/api/team/moderation/mine"))["credit"]["score"], 95) << "a malicious report";
  auto again = admin.client.post("/api/admin/reports/review", {{"reportId", first["id"]}, {"decision", "dismissed"}});
  EXPECT_EQ(code_of(again), "ADMIN_REPORT_DECIDED");
  json dismissed = body_of(admin.client.get("/api/admin/reports?status=dismissed"))["items"][0];
  EXPECT_TRUE(dismissed["decided_at"].is_string());

  ASSERT_EQ(status_of(report(bolt, ash, "又在房间里捣乱")), 200);
  // The first report is decided by now, so the pending filter leaves the new one at index 0.
  json second = body_of(admin.client.get("/api/admin/reports?status=pending"))["items"][0];
  auto bad_days = admin.client.post("/api/admin/reports/review",
                                    {{"reportId", second["id"]},
                                     {"decision", "actioned"},
                                     {"penalty", {{"action", "match_ban"}, {"days", "七"}, {"reason", "捣乱"}}}});
  // The refusal must change nothing: the same report is still open to the valid decision that
  // follows.
  EXPECT_EQ(status_of(bad_days), 400) << "free text is not taken for a permanent penalty";
  ASSERT_EQ(status_of(admin.client.post("/api/admin/reports/review",
                                        {{"reportId", second["id"]},
                                         {"decision", "actioned"},
                                         {"penalty", {{"action", "match_ban"}, {"days", "7"}, {"reason", "捣乱"}}}})),
            200);
  EXPECT_EQ(body_of(admin.client.get("/api/admin/reports?status=actioned"))["total"], 1);
  // The ban came from the review call itself, with no separate request to the penalties route.
  EXPECT_EQ(penalties_of(admin, ash)[0]["action"], "match_ban");
  json told = body_of(ash.client.get("/api/team/notifications"))["items"];
  ASSERT_EQ(told.size(), 1u) << "the penalised player is told, the dismissed report told nobody";
  EXPECT_EQ(told[0]["kind"], "penalty");
  EXPECT_EQ(told[0]["body"], "禁赛（7 天）：捣乱");
  EXPECT_EQ(told[0]["link"], "/account");

  // Both reports were also sent a decision that was refused, a repeat for the first and bad days
  // for the second. Finding one record for each shows that refusals are not recorded.
  for (const auto& subject :
       {"report:" + first["id"].get<std::string>(), "report:" + second["id"].get<std::string>()}) {
    std::vector<admin::Decision> records = decisions_on(subject);
    ASSERT_EQ(records.size(), 1u) << subject;
    // Ids travel as strings in JSON but the record holds a number, hence the conversion.
    EXPECT_EQ(records[0].actor_id, std::stoll(admin.id)) << subject;
    EXPECT_GE(records[0].created_at, before) << subject;
    EXPECT_LE(records[0].created_at, app.clock().now_ms()) << subject;
  }
  EXPECT_EQ(decisions_on("report:" + first["id"].get<std::string>())[0].action, "report.dismissed");
  std::vector<admin::Decision> lifted_or_applied = decisions_on("user:" + ash.id);
  EXPECT_TRUE(lifted_or_applied.empty()) << "an actioned report is recorded once, under the report";
}

// The message has to be sent before the report, because the report quotes the message's id. The
// administrator should then see it twice: as evidence on the report and in the room part of the
// thread.
TEST_F(Penalties, TheThreadShowsTheRoomChat) {
  Player admin = administrator();
  Player host = player("Host");
  Player mate = player("Mate");
  std::string code = create_room(host, {{"kind", "custom"}});
  ASSERT_EQ(status_of(join(mate, code)), 200);
  json said = body_of(mate.client.post("/api/team/rooms/" + code + "/messages", {{"body", "广告：便宜白金"}}));
  // Reports refer to a room by its id, whereas the room routes use its code, so the id is looked
  // up first.
  json room = body_of(host.client.get("/api/team/rooms/" + code))["room"];
  auto filed = host.client.post("/api/team/reports", {{"targetId", mate.id},
                                                      {"category", "spam_ads"},
                                                      {"detail", "刷屏广告"},
                                                      {"roomId", room["id"]},
                                                      {"chatMessageId", said["message"]["id"]}});
  ASSERT_EQ(status_of(filed), 200) << (filed ? filed->body : "");
  json item = body_of(admin.client.get("/api/admin/reports"))["items"][0];
  EXPECT_EQ(item["evidence"]["chatMessage"]["body"], "广告：便宜白金");
  EXPECT_EQ(item["evidence"]["chatMessage"]["author"], "Mate");
  json thread = body_of(admin.client.get("/api/admin/reports/" + item["id"].get<std::string>() + "/thread"));
  EXPECT_EQ(thread["targetId"], mate.id);
  ASSERT_EQ(thread["room"].size(), 1u);
  EXPECT_EQ(thread["room"][0]["from"], mate.id);
  // With no direct messages the list is present but empty, so a reader need not handle a missing
  // key.
  EXPECT_EQ(thread["dm"], json::array());
  EXPECT_EQ(status_of(admin.client.get("/api/admin/reports/424242/thread")), 404);
}

// A missing number of days reads as permanent for an account ban, but a warning shows no term at
// all, because it bars nothing that could end.
TEST(PenaltyNotice, NamesTheKindAndItsTerm) {
  struct {
    admin::PenaltyTerms terms;
    const char* text;
  } cases[] = {
      {{"warn", std::nullopt, "刷屏"}, "警告：刷屏"},
      {{"room_create_ban", 3, "挂机"}, "禁建房（3 天）：挂机"},
      {{"account_ban", std::nullopt, "作弊"}, "封号（永久）：作弊"},
  };
  for (const auto& c : cases) EXPECT_EQ(admin::penalty_notice_text(c.terms), c.text);
}

}  // namespace
}  // namespace cv::service::testing
