// The record of settled rounds over real HTTP with the build's relic seed: every settled round
// is kept with each member's drop, each user sees and changes only their own picks, a stocked
// pick locks its round, and stocking writes into the inventory once.
#include <gtest/gtest.h>

#include <string>

#include "running_app.hpp"
#include "web_client.hpp"

namespace cv::service {
namespace {

using nlohmann::json;
using testing::body_of;
using testing::RunningApp;
using testing::signed_up;
using testing::WebClient;

// Rewards of 古纪 A1 in the seed.
const std::string forma = "Forma 蓝图";                // 普通
const std::string stiletto = "史提托双枪 Prime 蓝图";  // 稀有

// A request that got no response leaves `res` empty, and reading through it would be invalid, so
// that case is recorded and a null json returned. The checks are EXPECT rather than ASSERT because
// an ASSERT cannot be used in a function that returns a value. A wrong status still returns the
// body, which lets callers read the `code` of an expected refusal.
json answer(const httplib::Result& res, int status = 200) {
  EXPECT_TRUE(res) << "no answer";
  if (!res) return json();
  EXPECT_EQ(res->status, status) << res->body;
  return body_of(res);
}

// gtest builds a new fixture for each test, so every test gets its own server, in-memory database
// and two accounts. Round numbers and inventories therefore start afresh, and tests can expect
// round 1 and absolute quantities.
class RoundRecords : public ::testing::Test {
 protected:
  // The host's room with the mate seated; answers its code.
  std::string open_room() {
    json created = answer(host.post(
        "/api/team/rooms",
        {{"name", "光辉车"}, {"kind", "starchart"}, {"era", "古纪"}, {"isPublic", true}, {"lockJoin", false}}));
    std::string code = created["room"]["code"];
    answer(mate.post("/api/team/rooms/join", {{"code", code}}));
    // The room has two handles: the returned code addresses the live room routes, while this id
    // addresses the record under `/api/team/history/`. Tests that use `room_id` must call
    // `open_room` first.
    room_id = created["room"]["id"];
    return code;
  }

  // Posts one room action as `who`, with an empty object as the body when the action needs no
  // data. The status is checked on every call, so a call whose result is ignored still proves that
  // the action was accepted.
  json act(WebClient& who, const std::string& code, const std::string& action, const json& body = json::object(),
           int status = 200) {
    return answer(who.post("/api/team/rooms/" + code + "/" + action, body), status);
  }

  // One round: both open 古纪 A1 (the mate radiant) and report these drops.
  void settle(const std::string& code, const std::string& host_drop, const std::string& mate_drop) {
    // The `slot` action changes just the members it is sent, so relic, refinement and drop arrive
    // in separate calls. Both relics are set before the host continues, and the drops are reported
    // after that.
    act(host, code, "slot", {{"relic", "古纪 A1"}});
    act(mate, code, "slot", {{"relic", "古纪 A1"}});
    act(mate, code, "slot", {{"refinement", "光辉"}});
    act(host, code, "continue");
    act(mate, code, "slot", {{"dropName", mate_drop}});
    // The host reports last, so this response is the one that shows the round with both drops in.
    json state = act(host, code, "slot", {{"dropName", host_drop}});
    // ASSERT returns from this helper alone; a calling test carries on after the failure is
    // recorded.
    ASSERT_EQ(state["room"]["roundState"], "completed");
  }

  json history(WebClient& who, const std::string& code) {
    return answer(who.get("/api/team/rooms/" + code + "/history"));
  }

  std::int64_t held(WebClient& who, const std::string& name) {
    // The list is copied into a local because indexing the returned temporary gives a reference
    // into it, which would dangle in the loop.
    json items = answer(who.get("/api/inventory"))["items"];
    for (const auto& item : items) {
      if (item["name"] == name) return item["qty"];
    }
    // An item that is not listed counts as zero, so callers can compare quantities without first
    // checking that the item exists.
    return 0;
  }

  // Members are built in declaration order and destroyed in reverse: the server must be up before
  // the two sign-ups below, and it outlives both clients.
  RunningApp app{testing::with_relic_seed()};
  WebClient host = signed_up(app, "Host", "host@example.com", "password1");
  WebClient mate = signed_up(app, "Mate", "mate@example.com", "password1");
  std::string room_id;
};

TEST_F(RoundRecords, EverySettledRoundIsKeptWithEachMembersDrop) {
  std::string code = open_room();
  EXPECT_EQ(history(host, code)["rounds"], json::array()) << "nothing before the first round settles";
  settle(code, forma, stiletto);
  act(host, code, "slot", {{"relic", "古纪 A1"}});  // the next round starts from a new relic
  act(host, code, "continue");
  // The mate sends no relic for round two and can still report a drop, unlike the host, who set a
  // new one above.
  act(mate, code, "slot", {{"dropName", forma}});
  act(host, code, "slot", {{"dropName", "自制物品"}});

  json h = history(mate, code);
  ASSERT_EQ(h["rounds"].size(), 2u);
  EXPECT_EQ(h["rounds"][0]["roundNumber"], 2) << "the latest round first";
  json first = h["rounds"][1];
  EXPECT_EQ(first["roundNumber"], 1);
  ASSERT_EQ(first["drops"].size(), 2u);
  // The test does not know the host's user id, so it is taken from the answer itself. Comparing
  // the whole object still fails on an unexpected extra member or on a different value elsewhere.
  EXPECT_EQ(first["drops"][0], (json{{"slot", 0},
                                     {"userId", first["drops"][0]["userId"]},
                                     {"name", "Host"},
                                     {"relic", "古纪 A1"},
                                     {"refinement", "完整"},
                                     {"drop", forma},
                                     {"tier", "普通"}}));
  EXPECT_EQ(first["drops"][1]["refinement"], "光辉");
  EXPECT_EQ(first["drops"][1]["tier"], "稀有");
  EXPECT_EQ(h["rounds"][0]["drops"][0]["tier"], "") << "a drop the relic does not hold has no tier";
  // Totals span both rounds: the two 普通 drops (host in round 1, mate in round 2) give copper 2,
  // the 稀有 one gives gold 1, and the drop without a tier is counted nowhere.
  EXPECT_EQ(h["totals"], (json{{"gold", 1}, {"silver", 0}, {"copper", 2}}));

  // Not a member: the room's history is refused as the room's state is.
  WebClient stranger = signed_up(app, "Stranger", "stranger@example.com", "password1");
  // The two routes refuse differently: by code a stranger gets 403, while by id the answer is 404,
  // the same as for an id that does not exist.
  EXPECT_EQ(answer(stranger.get("/api/team/rooms/" + code + "/history"), 403)["code"], "ROOM_NOT_MEMBER");
  EXPECT_EQ(answer(stranger.get("/api/team/history/" + room_id), 404)["code"], "ROOM_HISTORY_NOT_FOUND");
}

TEST_F(RoundRecords, APickIsSeenOnlyByTheMemberWhoMadeIt) {
  std::string code = open_room();
  settle(code, forma, forma);
  // Both members dropped the same item, so the slot tells the two drops apart. Slot 1 is the
  // mate's, which shows that a member may pick a drop other than their own.
  json picked = act(host, code, "selections", {{"roundNumber", 1}, {"itemName", forma}, {"slot", 1}});
  EXPECT_EQ(picked["selections"],
            (json::array({{{"roundNumber", 1}, {"itemName", forma}, {"slot", 1}, {"stocked", false}}})));
  EXPECT_EQ(answer(mate.get("/api/team/rooms/" + code + "/selections"))["selections"], json::array());
  EXPECT_EQ(history(mate, code)["selections"], json::array());
  EXPECT_EQ(answer(host.get("/api/team/rooms/" + code + "/selections"))["selections"], picked["selections"]);

  // The first two bodies are well formed but name something that did not drop: an item absent from
  // round 1, and a round that has not been settled. The last two are malformed, with a slot out of
  // range and a round number sent as a string, and give 400 instead of 409.
  struct {
    json body;
    int status;
    const char* code;
  } refused[] = {
      {{{"roundNumber", 1}, {"itemName", stiletto}, {"slot", 0}}, 409, "ROOM_DROP_NOT_FOUND"},
      {{{"roundNumber", 2}, {"itemName", forma}, {"slot", 0}}, 409, "ROOM_DROP_NOT_FOUND"},
      {{{"roundNumber", 1}, {"itemName", forma}, {"slot", 9}}, 400, "BAD_REQUEST"},
      {{{"roundNumber", "1"}, {"itemName", forma}, {"slot", 0}}, 400, "BAD_REQUEST"},
  };
  for (const auto& r : refused) {
    EXPECT_EQ(act(mate, code, "selections", r.body, r.status)["code"], r.code) << r.body.dump();
  }
}

TEST_F(RoundRecords, StockingWritesTheInventoryOnceAndLocksTheRound) {
  std::string code = open_room();
  settle(code, forma, forma);
  act(host, code, "selections", {{"roundNumber", 1}, {"itemName", forma}, {"slot", 0}});
  act(host, code, "selections", {{"roundNumber", 1}, {"itemName", forma}, {"slot", 1}});
  // The same item in slots 0 and 1 makes two separate picks, so the count is 2 and the inventory
  // rises by 2. The count covers what this call stocked, which is why the repeat below reports 0.
  EXPECT_EQ(act(host, code, "stock-mine")["count"], 2);
  EXPECT_EQ(held(host, forma), 2);
  EXPECT_EQ(act(host, code, "stock-mine")["count"], 0) << "a second stocking adds nothing";
  EXPECT_EQ(held(host, forma), 2);
  EXPECT_EQ(held(mate, forma), 0) << "the mate stocked nothing";

  json locked = act(host, code, "selections", {{"roundNumber", 1}, {"itemName", forma}, {"slot", 1}}, 409);
  EXPECT_EQ(locked["code"], "ROOM_ROUND_LOCKED");
  EXPECT_EQ(history(host, code)["selections"][0]["stocked"], true);
  // The mate's own picks in the same round stay open: the lock is the stocking member's.
  act(mate, code, "selections", {{"roundNumber", 1}, {"itemName", forma}, {"slot", 1}});
}

TEST_F(RoundRecords, AStockingTheInventoryRefusesWritesNothing) {
  std::string code = open_room();
  settle(code, "自制物品", forma);
  act(host, code, "selections", {{"roundNumber", 1}, {"itemName", forma}, {"slot", 1}});
  act(host, code, "selections", {{"roundNumber", 1}, {"itemName", "自制物品"}, {"slot", 0}});
  // Stocking is all or nothing: one pick is known to the inventory and the other is not, and the
  // quantity of 0 below shows that the known one was not written either.
  EXPECT_EQ(act(host, code, "stock-mine", json::object(), 400)["code"], "INVENTORY_UNKNOWN_ITEM");
  EXPECT_EQ(held(host, forma), 0);
  json selections = history(host, code)["selections"];
  for (const auto& s : selections) EXPECT_EQ(s["stocked"], false) << s.dump();

  // Without the unknown pick the round stocks.
  act(host, code, "selections", {{"roundNumber", 1}, {"itemName", "自制物品"}, {"slot", 0}});
  // Sending an identical pick again, without a `selected` member, took it back, so just the 蓝图 in
  // slot 1 remained to be stocked.
  EXPECT_EQ(act(host, code, "stock-mine")["count"], 1);
  EXPECT_EQ(held(host, forma), 1);
}

TEST_F(RoundRecords, TheRunRecordCountsTheOwnPartAndStocksOwnDropsInOneClick) {
  std::string code = open_room();
  settle(code, forma, stiletto);
  // The mate's own record counts one drop, the gold 稀有 one, and leaves out the host's 普通 drop.
  // `radiant` is 1 because the mate's relic was refined to 光辉.
  json run = answer(mate.get("/api/user/rounds"));
  EXPECT_EQ(
      run["stats"],
      (json{{"rooms", 1}, {"rounds", 1}, {"drops", 1}, {"gold", 1}, {"silver", 0}, {"bronze", 0}, {"radiant", 1}}));
  EXPECT_EQ(run["topRelics"], (json::array({{{"relic", "古纪 A1"}, {"n", 1}, {"gold", 1}}})));
  ASSERT_EQ(run["rooms"].size(), 1u);
  EXPECT_EQ(run["rooms"][0]["id"], room_id);
  EXPECT_EQ(run["rooms"][0]["name"], "光辉车");
  EXPECT_EQ(run["rooms"][0]["pending"], 1);

  std::string path = "/api/team/history/" + room_id;
  json detail = answer(mate.get(path));
  EXPECT_EQ(detail["roomId"], room_id);
  EXPECT_EQ(detail["rounds"].size(), 1u);
  // Auto-select picks the caller's own drop, here slot 1, and leaves the host's slot 0 alone.
  // Stocking that pick is what brings `pending` from 1 down to 0.
  json picked = answer(mate.post(path + "/auto-select", json::object()));
  EXPECT_EQ(picked["selections"],
            (json::array({{{"roundNumber", 1}, {"itemName", stiletto}, {"slot", 1}, {"stocked", false}}})));
  EXPECT_EQ(answer(mate.post(path + "/stock-mine", json::object()))["count"], 1);
  EXPECT_EQ(answer(mate.post(path + "/stock-mine", json::object()))["count"], 0);
  EXPECT_EQ(held(mate, stiletto), 1);
  EXPECT_EQ(answer(mate.get("/api/user/rounds"))["rooms"][0]["pending"], 0);
  // The lock covers the round and not just the stocked item: this is the host's drop, which the
  // mate never picked, and it is still refused.
  EXPECT_EQ(answer(mate.post(path + "/selections", {{"roundNumber", 1}, {"itemName", forma}, {"selected", true}}),
                   409)["code"],
            "ROOM_ROUND_LOCKED");

  // The host picks by hand on the record page: the first drop of that name.
  json host_pick =
      answer(host.post(path + "/selections", {{"roundNumber", 1}, {"itemName", forma}, {"selected", true}}));
  EXPECT_EQ(host_pick["selections"][0]["slot"], 0);
  // Zero, letters, a number too large for 64 bits and digits with a trailing letter all end in the
  // same 404, so a malformed id never surfaces as a server error or is read as its leading digits.
  for (const char* bad : {"0", "abc", "99999999999999999999", "1x"}) {
    EXPECT_EQ(answer(mate.get(std::string("/api/team/history/") + bad), 404)["code"], "ROOM_HISTORY_NOT_FOUND") << bad;
  }
}

}  // namespace
}  // namespace cv::service
