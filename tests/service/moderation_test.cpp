// What players hold against each other over real HTTP with a real database: blocks and how they
// split a shared room, ratings after a settled round, reports, and the own record the room page
// reads on every entry.
#include <gtest/gtest.h>

#include <nlohmann/json.hpp>

#include "rooms_support.hpp"

namespace cv::service::testing {
namespace {

using nlohmann::json;

// Several signed-up players talk to a running service, and the tests compare what each of them is
// told. The fixture adds the shared steps to RoomsTest: settle brings a room to the state that
// ratings depend on, rate and seated wrap single requests, and block bypasses HTTP to plant a row
// with a chosen time. Where a test runs a table of requests, the rows share one database, so an
// accepted row changes what later rows and the checks after the loop find.
class Moderation : public RoomsTest {
 protected:
  // The room's first round, run and settled with both drops in.
  void settle(Player& host, Player& mate, const std::string& code) {
    // The order of the steps matters: both players set a relic, the host continues the room, and
    // only then does each player record a drop. The checks are EXPECTs, so a failed step is
    // reported and the rest still runs.
    for (Player* who : {&host, &mate}) EXPECT_EQ(status_of(act(*who, code, "slot", {{"relic", "古纪 A1"}})), 200);
    EXPECT_EQ(status_of(act(host, code, "continue")), 200);
    for (Player* who : {&host, &mate}) {
      EXPECT_EQ(status_of(act(*who, code, "slot", {{"dropName", "Forma 蓝图"}})), 200);
    }
    EXPECT_EQ(room_of(host, code)["roundState"], "completed");
  }

  json room_of(Player& who, const std::string& code) {
    return body_of(who.client.get("/api/team/rooms/" + code))["room"];
  }

  // The room id is json and the score is unchecked, so a test can send an unknown room or a score
  // out of range and see the service refuse it.
  httplib::Result rate(Player& who, const json& room_id, const Player& rated, int score = 1) {
    return who.client.post("/api/team/ratings", {{"roomId", room_id}, {"ratedId", rated.id}, {"score", score}});
  }

  // Ids keep the order in which the service lists the members, and comparing json arrays is
  // sensitive to that order.
  json seated(Player& who, const std::string& code) {
    json state = body_of(who.client.get("/api/team/rooms/" + code));
    json ids = json::array();
    for (const auto& m : state["members"]) ids.push_back(m["userId"]);
    return ids;
  }

  // Writing the row directly sets created_at to at_ms and skips everything the HTTP route does,
  // such as its checks and the splitting of a room. Player holds ids as text while the table takes
  // numbers, hence stoll. A failing ASSERT_TRUE leaves only this helper; the calling test carries
  // on.
  void block(const Player& who, const Player& target, std::int64_t at_ms) {
    auto stored = app.database().with([&](Connection& conn) {
      return conn.exec("INSERT INTO user_blocks (user_id, target_id, created_at) VALUES (?, ?, ?)", std::stoll(who.id),
                       std::stoll(target.id), at_ms);
    });
    ASSERT_TRUE(stored) << stored.error();
  }
};

TEST_F(Moderation, TheCallersOwnRecordAndBlockList) {
  Player me = player("Blocker");
  Player first = player("Loud");
  Player second = player("Rude");
  Player other = player("Bystander");
  block(me, first, 1'700'000'000'000);
  // This is 60'000 ms after the first block, so 22:13:20 becomes 22:14:20 in the answer and the
  // newest-first order is unambiguous.
  block(me, second, 1'700'000'060'000);
  // A block in the other direction, which must not turn up in the list of the player it is aimed
  // at.
  block(other, me, 1'700'000'000'000);

  json record = body_of(me.client.get("/api/team/moderation/mine"));
  // The whole object is compared, so an added or missing field fails as well. Neither the two
  // blocks made nor the one received leaves a trace in this record.
  EXPECT_EQ(record, json::parse(R"({"appeals": [], "credit": {"ledger": [], "score": 100}, "penalties": [],
                                    "ratings": {"minus": 0, "plus": 0}, "ratingsToday": {"items": []},
                                    "reports": [], "security": {"ipChangedAt": null}})"));

  json mine = body_of(me.client.get("/api/team/blocks"));
  EXPECT_GT(mine["limit"].get<int>(), 0);
  EXPECT_EQ(mine["items"], json::array({
                               {{"id", second.id}, {"username", "Rude"}, {"created_at", "2023-11-14T22:14:20.000Z"}},
                               {{"id", first.id}, {"username", "Loud"}, {"created_at", "2023-11-14T22:13:20.000Z"}},
                           }))
      << "newest first, ids as text";
  json theirs = body_of(other.client.get("/api/team/blocks"));
  ASSERT_EQ(theirs["items"].size(), 1u);
  EXPECT_EQ(theirs["items"][0]["id"], me.id) << "each caller sees only their own list";
  // This player is blocked by someone but has blocked nobody, so the list is empty and does not
  // reveal the block.
  EXPECT_EQ(body_of(first.client.get("/api/team/blocks"))["items"], json::array());
}

TEST_F(Moderation, BlocksAreCheckedListedAndLifted) {
  Player me = player("Blocker");
  Player loud = player("Loud");
  struct Case {
    // The target is json rather than a string so that a row can send the bare number 7, which is
    // refused because ids travel as text.
    json target;
    int status;
    std::string code;
  };
  // The accepted row comes last and leaves its block in place; the repeated request after the loop
  // relies on it to get the "already" answer.
  const std::vector<Case> cases = {
      {me.id, 400, "BLOCK_SELF"},
      {"99999", 404, "BLOCK_TARGET_NOT_FOUND"},
      {7, 400, "BAD_REQUEST"},
      {loud.id, 200, ""},
  };
  for (const auto& c : cases) {
    auto res = me.client.post("/api/team/blocks", {{"targetId", c.target}});
    EXPECT_EQ(status_of(res), c.status) << c.target;
    EXPECT_EQ(code_of(res), c.code) << c.target;
  }
  EXPECT_EQ(body_of(me.client.post("/api/team/blocks", {{"targetId", loud.id}})),
            json({{"ok", true}, {"already", true}}));
  json items = body_of(me.client.get("/api/team/blocks"))["items"];
  ASSERT_EQ(items.size(), 1u) << "blocked once";
  EXPECT_EQ(items[0]["id"], loud.id);

  EXPECT_EQ(status_of(me.client.del("/api/team/blocks", {{"targetId", loud.id}})), 200);
  EXPECT_EQ(body_of(me.client.get("/api/team/blocks"))["items"], json::array());
  EXPECT_EQ(status_of(me.client.del("/api/team/blocks", {{"targetId", loud.id}})), 200) << "lifting twice is no error";
}

TEST_F(Moderation, ABlockSplitsTheRoomTheTwoShare) {
  Player host = player("Host");
  Player mate = player("Mate");
  Player third = player("Third");
  Player elsewhere = player("Away");
  std::string code = create_room(host);
  ASSERT_EQ(status_of(join(mate, code)), 200);
  ASSERT_EQ(status_of(join(third, code)), 200);
  // A second room with a different host gives the lobby checks at the end something that stays
  // visible to the others.
  std::string away = create_room(elsewhere);
  auto to_mate = stream(mate, code);
  auto to_third = stream(third, code);
  // Waiting for the first state event proves that both streams are connected before any block is
  // made, so the closed events that follow have a listener.
  ASSERT_TRUE(to_mate->next_of("state"));
  ASSERT_TRUE(to_third->next_of("state"));

  EXPECT_EQ(body_of(host.client.post("/api/team/blocks", {{"targetId", mate.id}})),
            json({{"ok", true}, {"split", "kicked"}}))
      << "the host sends the other away";
  auto closed = to_mate->next_of("closed");
  ASSERT_TRUE(closed);
  EXPECT_EQ(json::parse(closed->data), json({{"reason", "kicked"}}));
  // The third player is not part of this block and keeps the seat.
  EXPECT_EQ(seated(host, code), json::array({host.id, third.id}));

  EXPECT_EQ(body_of(third.client.post("/api/team/blocks", {{"targetId", host.id}})),
            json({{"ok", true}, {"split", "left"}}))
      << "a member who blocks the host leaves";
  closed = to_third->next_of("closed");
  ASSERT_TRUE(closed);
  EXPECT_EQ(json::parse(closed->data), json({{"reason", "left"}}));
  EXPECT_EQ(seated(host, code), json::array({host.id})) << "the room stays the host's";

  auto listed = [](Player& who) {
    json lobby = body_of(who.client.get("/api/team/lobby"));
    std::vector<std::string> codes;
    for (const auto& room : lobby["rooms"]) codes.push_back(room["code"]);
    return codes;
  };
  // Three blocks now stand: host against mate, third against host, and host against elsewhere.
  // Each of them hides the host's room from the other party, whichever side made the block, while
  // the room of elsewhere is hidden from the host alone.
  EXPECT_EQ(body_of(host.client.post("/api/team/blocks", {{"targetId", elsewhere.id}})), json({{"ok", true}}))
      << "no shared room, nothing to split";
  EXPECT_EQ(listed(host), std::vector<std::string>{code}) << "the blocked player's room is no longer listed";
  EXPECT_EQ(listed(elsewhere), std::vector<std::string>{away}) << "nor the blocker's to the blocked";
  EXPECT_EQ(listed(third), std::vector<std::string>{away}) << "nor a host this player blocked";
  EXPECT_EQ(listed(mate), std::vector<std::string>{away}) << "nor a host who blocked this player";
}

TEST_F(Moderation, ARatingNeedsASettledRoundTogetherAndCountsOncePerDayPerPair) {
  // Start just after a UTC midnight, so that the day cannot turn between two requests.
  std::int64_t now = app.clock().now_ms();
  // The remainder is the time already gone today. At 10:00 UTC it is 36'000'000, so the clock
  // moves on by 50'401'000 ms and lands at 00:00:01 of the next day.
  app.clock().advance(std::chrono::milliseconds(86'400'000 - now % 86'400'000 + 1'000));
  Player host = player("Host");
  Player mate = player("Mate");
  Player late = player("Late");
  std::string code = create_room(host);
  ASSERT_EQ(status_of(join(mate, code)), 200);
  json room_id = room_of(host, code)["id"];
  auto early = rate(host, room_id, mate);
  EXPECT_EQ(status_of(early), 409);
  EXPECT_EQ(code_of(early), "RATING_NOT_SHARED") << "no round settled yet";

  settle(host, mate, code);
  // Joining after the round has settled gives a player who sits in the room but shares no finished
  // round with the host. The player called late never joins, which covers the refusal for
  // outsiders.
  Player newcomer = player("Newcomer");
  ASSERT_EQ(status_of(join(newcomer, code)), 200);
  struct Case {
    Player* who;
    json room;
    Player* rated;
    int score;
    int status;
    std::string code;
  };
  // The order matters near the end: the host's first valid rating of mate is stored, so the next
  // one is refused even with a different score. Mate rating the host is a separate pair and still
  // counts.
  const std::vector<Case> cases = {
      {&host, room_id, &mate, 2, 400, "BAD_REQUEST"},           {&host, room_id, &host, 1, 400, "RATING_SELF"},
      {&host, "99999", &mate, 1, 404, "ROOM_NOT_FOUND"},        {&late, room_id, &mate, 1, 403, "ROOM_NOT_MEMBER"},
      {&host, room_id, &newcomer, 1, 409, "RATING_NOT_SHARED"}, {&host, room_id, &mate, 1, 200, ""},
      {&host, room_id, &mate, -1, 409, "RATING_ONCE_A_DAY"},    {&mate, room_id, &host, -1, 200, ""},
  };
  for (const auto& c : cases) {
    auto res = rate(*c.who, c.room, *c.rated, c.score);
    EXPECT_EQ(status_of(res), c.status) << c.room << " " << c.score;
    EXPECT_EQ(code_of(res), c.code) << c.room << " " << c.score;
  }
  // The score is still 1, so the refused second rating did not overwrite the first.
  EXPECT_EQ(body_of(host.client.get("/api/team/moderation/mine"))["ratingsToday"],
            json({{"items", json::array({{{"rated_id", mate.id}, {"score", 1}}})}}));

  // From just after midnight, 23 hours lead to shortly after 23:00 on the same day. The further
  // hour below crosses midnight, so it is the change of day that frees the pair.
  app.clock().advance(std::chrono::hours(23));
  EXPECT_EQ(code_of(rate(host, room_id, mate)), "RATING_ONCE_A_DAY") << "the same day";
  app.clock().advance(std::chrono::hours(1));
  EXPECT_EQ(status_of(rate(host, room_id, mate, -1)), 200) << "the next day";
  // Only the new day's rating is listed; yesterday's score of 1 is gone from this view.
  EXPECT_EQ(body_of(host.client.get("/api/team/moderation/mine"))["ratingsToday"]["items"],
            json::array({{{"rated_id", mate.id}, {"score", -1}}}));
}

TEST_F(Moderation, OneReportOfATargetWaitsPerReporter) {
  Player host = player("Host");
  Player loud = player("Loud");
  Player third = player("Third");
  std::string code = create_room(host, {{"kind", "custom"}, {"era", "钢铁"}});
  ASSERT_EQ(status_of(join(loud, code)), 200);
  ASSERT_EQ(status_of(join(third, code)), 200);
  json room_id = room_of(host, code)["id"];
  // One message from each side: the first was written by the reported player, the second by the
  // reporter, so citing the second in a report must fail.
  std::string theirs = body_of(act(loud, code, "messages", {{"body", "加群领白金"}}))["message"]["id"];
  std::string mine = body_of(act(host, code, "messages", {{"body", "别发广告"}}))["message"]["id"];
  // This is the valid report that every row starts from; a row lists just the fields it replaces.
  json report = {{"targetId", loud.id},
                 {"roomId", room_id},
                 {"category", "spam_ads"},
                 {"detail", "  刷屏广告  "},
                 {"chatMessageId", theirs}};
  struct Case {
    Player* who;
    json changes;
    int status;
    std::string code;
  };
  // The four refused rows come first and must leave nothing waiting, or the valid one after them
  // would be answered with REPORT_PENDING. The last row changes the category and drops the
  // message, yet is still refused, because the limit goes by reporter and target.
  const std::vector<Case> cases = {
      {&host, {{"category", "trade_scam"}}, 400, "REPORT_CATEGORY"},
      {&host, {{"detail", std::string(501, 'x')}}, 400, "REPORT_DETAIL_LENGTH"},
      {&host, {{"detail", " 广告 "}}, 400, "REPORT_DETAIL_LENGTH"},
      {&host, {{"chatMessageId", mine}}, 404, "REPORT_MESSAGE_NOT_FOUND"},
      {&host, json::object(), 200, ""},
      {&host, {{"category", "other"}, {"chatMessageId", nullptr}}, 409, "REPORT_PENDING"},
  };
  for (const auto& c : cases) {
    json body = report;
    // update replaces top-level keys and keeps an explicit null. merge_patch would instead remove
    // chatMessageId from the body.
    body.update(c.changes);
    auto res = c.who->client.post("/api/team/reports", body);
    EXPECT_EQ(status_of(res), c.status) << body.dump();
    EXPECT_EQ(code_of(res), c.code) << body.dump();
  }
  // The third player sends the same report without a message, and it joins the waiting one instead
  // of being refused as pending.
  report["chatMessageId"] = nullptr;
  EXPECT_EQ(body_of(third.client.post("/api/team/reports", report)), json({{"ok", true}, {"endorsed", true}}))
      << "another player seconds the waiting report";
  json filed = body_of(host.client.get("/api/team/moderation/mine"))["reports"];
  // A single entry shows that neither the refused attempts nor the other player's support was
  // filed as a report of the host's own.
  ASSERT_EQ(filed.size(), 1u);
  EXPECT_EQ(filed[0]["target_id"], loud.id);
  EXPECT_EQ(filed[0]["target_name"], "Loud");
  EXPECT_EQ(filed[0]["status"], "pending");
}

TEST_F(Moderation, GuestsAreAskedToSignIn) {
  WebClient guest(app);
  for (const char* path : {"/api/team/moderation/mine", "/api/team/blocks"}) {
    auto res = guest.get(path);
    // A failed connection gives an empty result, so this has to stop the test before the status is
    // read.
    ASSERT_TRUE(res);
    EXPECT_EQ(res->status, 401) << path;
  }
}

}  // namespace
}  // namespace cv::service::testing
