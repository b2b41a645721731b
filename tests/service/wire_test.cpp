// The answers the page tests load from tests/wire are the service's own: one scenario over
// real HTTP asks for each, and every answer must have its file's shape (the same members, the
// same JSON types, a list's first element in the shape of one of the answer's), its status and
// its error code. A renamed member or code fails here instead of passing every page test.
#include <gtest/gtest.h>

#include <chrono>
#include <fstream>
#include <string>
#include <vector>

#include "riven_card.hpp"
#include "riven_support.hpp"
#include "rooms_support.hpp"

namespace cv::service {
namespace {

using nlohmann::json;
using testing::body_of;
using testing::Player;
using testing::WebClient;

// Whole numbers and fractions share the kind "number", so 2 in a file matches 2.5 in an answer.
// Null is a kind of its own: a member that is null in the file and a string in the answer counts
// as a departure.
std::string kind_of(const json& value) {
  if (value.is_number()) return "number";
  return value.type_name();
}

// Where `real` departs from `expected`, one line per difference, under the path `at`.
void shape_differences(const json& expected, const json& real, const std::string& at, std::vector<std::string>& out) {
  // A difference in kind ends the comparison at this path, because the members or elements below
  // it could not be paired. For {"id": "1"} against {"id": 1} it adds one line, ".id: string in
  // the file, number in the answer".
  if (kind_of(expected) != kind_of(real)) {
    out.push_back(at + ": " + kind_of(expected) + " in the file, " + kind_of(real) + " in the answer");
    return;
  }
  if (expected.is_object()) {
    // First direction: what the file has, the answer must have too. The contains check has to come
    // before real[name], because indexing a const object by an absent key is undefined.
    for (const auto& [name, value] : expected.items()) {
      if (!real.contains(name))
        out.push_back(at + "." + name + ": missing from the answer");
      else
        shape_differences(value, real[name], at + "." + name, out);
    }
    // Second direction, for members the file does not know. It compares names alone, since members
    // found on both sides were already descended into above.
    for (const auto& [name, value] : real.items()) {
      if (!expected.contains(name)) out.push_back(at + "." + name + ": missing from the file");
    }
    // An error code is part of the contract, not only its type.
    if (at.empty() && expected.contains("code") && expected.contains("error") && expected["code"] != real["code"]) {
      // An empty path means the outermost object, and the file must hold "error" beside "code". So
      // ROOM_FULL against ROOM_GONE is reported, while a room's own code under ".room", say ABC123
      // against XYZ789, may differ freely.
      out.push_back(".code: " + expected["code"].dump() + " in the file, " + real["code"].dump() + " in the answer");
    }
  } else if (expected.is_array() && !expected.empty() && !real.empty()) {
    // Lists may mix kinds (a catalogue holds parts and mods): the file's first element must
    // have the shape of some element of the answer.
    for (const auto& element : real) {
      // Each element is tried with a list of its own, so the departures of elements that do not
      // fit stay out of the result. The path gains "[0]" and is no longer empty, which also keeps
      // the error code comparison out of list elements.
      std::vector<std::string> apart;
      shape_differences(expected[0], element, at + "[0]", apart);
      if (apart.empty()) return;
    }
    // Nothing fitted, so the first element is compared again, this time into the real result, to
    // name concrete members. [{"a": 1}] against [{"b": 1}] gives two lines: a missing from the
    // answer and b missing from the file. If either list is empty this branch is not entered and
    // the lists count as matching.
    shape_differences(expected[0], real[0], at + "[0]", out);
  }
}

// CV_WIRE_DIR has to be a string literal supplied by the build. With exceptions turned off in the
// parser, an absent or malformed file comes back as a discarded value, which expect_shape turns
// into a failure that carries the file's name.
json wire_file(const std::string& name) {
  std::ifstream in(std::string(CV_WIRE_DIR) + "/" + name + ".json");
  return json::parse(in, nullptr, false);
}

// Takes an answer that is already parsed, so that HTTP answers and stream frames go through the
// same comparison.
void expect_shape(const std::string& name, const json& real) {
  json expected = wire_file(name);
  // A fatal assertion leaves just this helper, not the test that called it, so the remaining
  // answers of the scenario are still checked.
  ASSERT_FALSE(expected.is_discarded()) << name << ": the file is not JSON";
  std::vector<std::string> differences;
  shape_differences(expected, real, "", differences);
  // Differences are reported as separate non-fatal failures, so one run shows the whole extent of
  // a changed answer. The path begins with a dot or a bracket and reads on from the file name, as
  // in "auth_me.json.user.id: ...".
  for (const auto& difference : differences) ADD_FAILURE() << name << ".json" << difference;
}

// Checks in the order transport, status, shape. Without a transport result there is nothing to
// dereference, hence the fatal check first; a wrong status prints the body and still lets the
// shape be compared, which usually tells more about what went wrong.
void expect_wire(const std::string& name, const httplib::Result& res, int status = 200) {
  ASSERT_TRUE(res) << name << ": no answer";
  EXPECT_EQ(res->status, status) << name << ": " << res->body;
  expect_shape(name, body_of(res));
}

// A frame of an event stream: its data has the file's shape.
void expect_frame(const std::string& name, const std::optional<cv_test::SseFrame>& frame) {
  ASSERT_TRUE(frame) << name << ": no frame";
  // Data that is not JSON parses to a discarded value instead of throwing. Its kind equals none
  // that a valid file can have, so it shows up as an ordinary difference.
  expect_shape(name, json::parse(frame->data, nullptr, false));
}

// Tests the checker itself with literals, without a service or files. If shape_differences went
// blind to some departure, the tests below would keep passing, and this one is what would notice.
TEST(WireShapes, ShapeCheckSeesEveryKindOfDeparture) {
  struct Case {
    // The order matters: the first value plays the file, the second the answer. Swapped, an extra
    // member would be described as a missing one.
    json expected, real;
    std::size_t differences;
  };
  // In these literals a braced list made up of pairs that begin with a string becomes an object,
  // and one more level of braces around objects makes a list. In the case with two elements in the
  // answer, the second one fits the file, so the misfit before it costs nothing.
  const std::vector<Case> cases = {
      {{{"id", "1"}, {"n", 2}}, {{"id", "7"}, {"n", 2.5}}, 0},
      {{{"id", "1"}}, {{"id", 1}}, 1},
      {{{"id", "1"}}, {{"id", "1"}, {"extra", true}}, 1},
      {{{"id", "1"}, {"gone", true}}, {{"id", "1"}}, 1},
      {{{"items", {{{"a", 1}}}}}, {{"items", {{{"b", 1}}}}}, 2},
      {{{"items", {{{"a", 1}}}}}, {{"items", json::array()}}, 0},
      {{{"items", {{{"a", 1}}}}}, {{"items", {{{"b", 1}}, {{"a", 2}}}}}, 0},
      {{{"code", "ROOM_FULL"}, {"error", "x"}}, {{"code", "ROOM_GONE"}, {"error", "y"}}, 1},
      {{{"room", {{"code", "ABC123"}}}}, {{"room", {{"code", "XYZ789"}}}}, 0},
  };
  for (const auto& c : cases) {
    std::vector<std::string> out;
    // The path starts empty, as it does in expect_shape; with another start the comparison of
    // error codes would be switched off and the ROOM_FULL case would yield 0 instead of 1.
    shape_differences(c.expected, c.real, "", out);
    EXPECT_EQ(out.size(), c.differences) << c.expected.dump() << " against " << c.real.dump();
  }
}

// One service and its data serve the whole test, and the requests build on each other: accounts
// first, then reads, then a room and its members. Moving a request can change its status or leave
// a list empty, and an empty list matches a file's list whatever its elements look like.
TEST(WireAnswers, EveryCapturedAnswerIsWhatTheServiceSends) {
  testing::RunningApp app(testing::with_relic_seed());
  WebClient alice_client(app);
  expect_wire("auth_register",
              alice_client.post("/api/auth/register",
                                {{"email", "alice@example.org"}, {"password", "pass-1234"}, {"username", "alice"}}));
  // The code is taken from the mail to this address, so the registration above has to come first,
  // and the login after this step relies on the address being verified.
  expect_wire("auth_verify",
              alice_client.post("/api/auth/verify", {{"email", "alice@example.org"},
                                                     {"code", testing::mailed_code(app, "alice@example.org")}}));
  expect_wire("auth_login",
              alice_client.post("/api/auth/login", {{"email", "alice@example.org"}, {"password", "pass-1234"}}));
  // The logged-in client is moved, so alice_client must not be used from here on. Both players get
  // an empty id; the one place that needs an id, the kick, asks the service for it.
  Player alice{std::move(alice_client), ""};
  Player bob{testing::signed_up(app, "bob", "bob@example.org", "pass-1234"), ""};

  // Carol registers but skips the verification. Her password is right, so the 403 is about the
  // unverified address and not about wrong credentials.
  WebClient carol(app);
  carol.post("/api/auth/register", {{"email", "carol@example.org"}, {"password", "pass-1234"}, {"username", "carol"}});
  expect_wire("auth_login_unverified",
              carol.post("/api/auth/login", {{"email", "carol@example.org"}, {"password", "pass-1234"}}), 403);

  expect_wire("auth_me", alice.client.get("/api/auth/me"));
  expect_wire("auth_status", alice.client.put("/api/auth/status", {{"status", "busy"}}));
  expect_wire("relics", alice.client.get("/api/relics"));
  expect_wire("market_catalog", alice.client.get("/api/market/catalog"));
  expect_wire("aliases", alice.client.get("/api/aliases"));
  expect_wire("market_quotes", alice.client.get("/api/market/quotes?slugs=wukong_prime_blueprint"));
  // "%2C" is an encoded comma: two slugs go out, one of them unknown. The unknown one must not
  // turn the answer into an error, as status 200 is still expected.
  expect_wire("trade_stats", alice.client.get("/api/trade/stats?slugs=wukong_prime_blueprint%2Cno_such_item"));
  // One real slug plus item_0 to item_59 makes 61 in a single request, which is to be refused as a
  // whole with 400.
  std::string sixty_one = "wukong_prime_blueprint";
  for (int i = 0; i < 60; ++i) sixty_one += "%2Citem_" + std::to_string(i);
  expect_wire("trade_too_many_slugs", alice.client.get("/api/trade/stats?slugs=" + sixty_one), 400);
  // Saved before the profile state is read, so that the state is read for an account that has a
  // setting stored.
  expect_wire("profile_settings_put",
              alice.client.put("/api/profile/settings/relicValues", {{"value", {{"古纪 W1", 12}}}}));
  expect_wire("profile_state", alice.client.get("/api/profile/state"));
  expect_wire("team_warframes", alice.client.get("/api/team/warframes"));

  auto created = alice.client.post("/api/team/rooms", {{"name", "光辉车"},
                                                       {"kind", "starchart"},
                                                       {"era", "古纪"},
                                                       {"isPublic", true},
                                                       {"lockJoin", false},
                                                       {"maxMembers", 4}});
  expect_wire("team_room_created", created);
  // The service chooses the room's code, so it is read from the answer, and the paths of this
  // room's later requests are built from it.
  std::string code = body_of(created)["room"]["code"];
  std::string room = "/api/team/rooms/" + code;
  expect_wire("team_lobby", alice.client.get("/api/team/lobby"));
  expect_wire("team_join_check", bob.client.get(room + "/join-check"));
  // Has to run before bob joins on the next line: the same read by a member is a normal answer, as
  // alice's shows further down. The join check above it, in contrast, is open to somebody outside.
  expect_wire("team_not_member", bob.client.get(room), 403);
  expect_wire("team_room_joined", bob.client.post("/api/team/rooms/join", {{"code", code}}));
  expect_wire("team_heartbeat", alice.client.post(room + "/heartbeat?visible=1&ingame=0", json::object()));
  expect_wire("team_room_state", alice.client.get(room));
  expect_wire("team_slot", alice.client.post(room + "/slot", {{"relic", "古纪 W1"}}));
  // Bob's Player carries no id, and the kick below names its target by id and not by username.
  std::string bob_id = body_of(bob.client.get("/api/auth/me"))["user"]["id"];
  // Bob leaves first so that alice's kick names somebody who is no longer in the room. That is
  // what makes it a 409; while he was a member the kick would have had a target.
  expect_wire("team_leave", bob.client.post(room + "/leave", json::object()));
  expect_wire("team_refusal", alice.client.post(room + "/kick", {{"userId", bob_id}}), 409);

  auto custom = bob.client.post("/api/team/rooms", {{"name", "闲聊"},
                                                    {"kind", "custom"},
                                                    {"era", "钢铁"},
                                                    {"isPublic", true},
                                                    {"lockJoin", false},
                                                    {"maxMembers", 4}});
  // The explicit get is needed because a json value cannot be appended to a std::string directly.
  // For the first room's code the plain initialisation of a string does the conversion.
  std::string chat = "/api/team/rooms/" + body_of(custom)["room"]["code"].get<std::string>();
  expect_wire("team_message_sent", bob.client.post(chat + "/messages", {{"body", "来了"}}));
  expect_wire("team_messages", bob.client.get(chat + "/messages?limit=50"));
  // A code no room is expected to hold gives 404, unlike the 403 for a room that exists but that
  // the caller has not joined. This file and not_found share the status, so their error codes are
  // what tells the two apart.
  expect_wire("team_room_gone", alice.client.get("/api/team/rooms/ZZZZ99"), 404);
  expect_wire("notifications", bob.client.get("/api/team/notifications"));
  expect_wire("not_found", alice.client.get("/api/no-such-path"), 404);
}

TEST(WireAnswers, EveryInventoryAnswerIsWhatTheServiceSends) {
  testing::RunningApp app(testing::with_relic_seed());
  WebClient ash = testing::signed_up(app, "ash", "ash@example.org", "pass-1234");
  const std::string items = "/api/inventory/items";
  // Adjusting, setting and deleting an item are all held to the same file, so the three answers
  // have to keep one common shape. "delta" is a change to the stock, while "quantity" in the next
  // request is the new amount.
  expect_wire("inventory_item", ash.post(items + "/adjust", {{"name", "Forma 蓝图"}, {"delta", 1}}));
  expect_wire("inventory_item", ash.put(items, {{"name", "Forma 蓝图"}, {"quantity", 3}}));
  // Two items go in one request, one already in stock and one new, so the batch covers both a
  // change and a first entry.
  expect_wire(
      "inventory_trade",
      ash.post(
          items + "/batch",
          {{"items", {{{"name", "Forma 蓝图"}, {"delta", 1}}, {{"name", "Saryn Prime 头部神经光元"}, {"delta", 4}}}}}));
  // Read while both items are in stock. After the deletions an empty list could come back, and
  // that would match the file without any element having been compared.
  expect_wire("inventory_list", ash.get("/api/inventory"));
  expect_wire("inventory_item", ash.del(items, {{"name", "Saryn Prime 头部神经光元"}}));
  // The same route and body form as the accepted request above, but with a name that the service
  // is expected not to know, so the 400 comes from the name alone.
  expect_wire("inventory_refusal", ash.put(items, {{"name", "自制物品"}, {"quantity", 1}}), 400);
}

TEST(WireAnswers, EveryMarketAnswerIsWhatTheServiceSends) {
  testing::RunningApp app(testing::with_relic_seed());
  WebClient sam = testing::signed_up(app, "sam", "sam@example.org", "pass-1234");
  WebClient bea = testing::signed_up(app, "bea", "bea@example.org", "pass-1234");
  // Kept for the last request, where bea looks at sam's public profile by id.
  std::string sam_id = body_of(sam.get("/api/auth/me"))["user"]["id"];
  json order = {{"slug", "adaptation"}, {"direction", "sell"}, {"qty", 3}, {"terms", {{"plat", 15}}}};
  auto posted = sam.post("/api/trade/orders", order);
  expect_wire("trade_order", posted);
  std::string id = body_of(posted)["id"];
  // Moves the service's own clock and waits for nothing: when the market is read, the order is 61
  // seconds old by that clock.
  app.clock().advance(std::chrono::seconds(61));
  expect_wire("trade_market", bea.get("/api/trade/market"));
  // The order offers 3, so asking for 4 must be refused. It runs before the real deal, and the
  // refusal has to leave the order intact, as the next line takes 2 of the 3 and expects success.
  expect_wire("trade_qty_exceeds", bea.post("/api/trade/orders/" + id + "/deal", {{"qty", 4}}), 409);
  // Fatal on purpose, as in the other steps that are asserted without a file: the book, the deals
  // and the profile read below depend on this deal. Taking 2 of 3 leaves 1 on offer for the book.
  ASSERT_EQ(bea.post("/api/trade/orders/" + id + "/deal", {{"qty", 2}})->status, 200);
  expect_wire("trade_book", bea.get("/api/trade/book?slug=adaptation"));
  // The seller confirms the deal before both sides read their records, so those answers are taken
  // with a completed trade in them.
  ASSERT_EQ(sam.post("/api/trade/orders/" + id + "/done", json::object())->status, 200);
  expect_wire("trade_mine", sam.get("/api/trade/mine"));
  expect_wire("trade_deals", bea.get("/api/trade/deals?slug=adaptation"));
  expect_wire("trade_tax", bea.get("/api/trade/tax?slugs=adaptation%2Cacceltra_prime_set"));
  expect_wire("trade_profile", bea.get("/api/user/" + sam_id));
}

TEST(WireAnswers, EveryRoundRecordAnswerIsWhatTheServiceSends) {
  testing::RunningApp app(testing::with_relic_seed());
  WebClient alice = testing::signed_up(app, "alice", "alice@example.org", "pass-1234");
  WebClient bob = testing::signed_up(app, "bob", "bob@example.org", "pass-1234");
  auto created =
      alice.post("/api/team/rooms",
                 {{"name", "光辉车"}, {"kind", "starchart"}, {"era", "古纪"}, {"isPublic", true}, {"lockJoin", false}});
  std::string code = body_of(created)["room"]["code"];
  // A room has two handles: the code addresses it while it is open, the id addresses its record
  // under /api/team/history afterwards. Both come from the creation's answer.
  std::string room_id = body_of(created)["room"]["id"];
  std::string room = "/api/team/rooms/" + code;
  bob.post("/api/team/rooms/join", {{"code", code}});
  // The order makes up one round: both members put in a relic, alice as the creator continues, and
  // then both name their drop. A slot is filled piece by piece, with relic, refinement and drop
  // each sent in a request of its own. The selections and histories below need this round to
  // exist.
  alice.post(room + "/slot", {{"relic", "古纪 A1"}});
  bob.post(room + "/slot", {{"relic", "古纪 A1"}});
  bob.post(room + "/slot", {{"refinement", "光辉"}});
  alice.post(room + "/continue", json::object());
  bob.post(room + "/slot", {{"dropName", "史提托双枪 Prime 蓝图"}});
  alice.post(room + "/slot", {{"dropName", "Forma 蓝图"}});

  // The same body is sent twice. Before alice books her stock it is accepted, and afterwards it is
  // refused, so the difference between 200 and 409 can come from nothing in the request.
  json pick = {{"roundNumber", 1}, {"itemName", "Forma 蓝图"}, {"slot", 0}};
  expect_wire("team_selections", alice.post(room + "/selections", pick));
  expect_wire("team_selections", alice.get(room + "/selections"));
  expect_wire("team_history", alice.get(room + "/history"));
  expect_wire("team_stock", alice.post(room + "/stock-mine", json::object()));
  // Booking the stock on the line above closes alice's selection for this round; a pick changed
  // later would no longer agree with what was booked.
  expect_wire("team_round_locked", alice.post(room + "/selections", pick), 409);

  // From here on bob reads the same round through its record, by room id instead of room code.
  std::string history = "/api/team/history/" + room_id;
  expect_wire("record_rounds", bob.get("/api/user/rounds"));
  // Alice's booking does not close the round for bob: his selections are still accepted. The
  // automatic choice and the one made by hand must answer in the same shape.
  expect_wire("record_selections", bob.post(history + "/auto-select", json::object()));
  expect_wire("record_selections",
              bob.post(history + "/selections",
                       {{"roundNumber", 1}, {"itemName", "史提托双枪 Prime 蓝图"}, {"selected", true}}));
  // Held to the same file as alice's booking in the room, so both ways of booking have to answer
  // alike. The detail is read last and therefore after bob's picks and booking.
  expect_wire("team_stock", bob.post(history + "/stock-mine", json::object()));
  expect_wire("record_detail", bob.get(history));
}

// The riven market's board, detail dialog and the shelves of my trades read these.
TEST(WireAnswers, EveryRivenMarketAnswerIsWhatTheServiceSends) {
  testing::RunningApp app(testing::api_only());
  WebClient sam = testing::signed_up(app, "sam", "sam@example.org", "pass-1234");
  WebClient bea = testing::signed_up(app, "bea", "bea@example.org", "pass-1234");
  const std::string listings = testing::listings_path;
  auto listed = sam.post(listings, testing::sound_draft());
  expect_wire("riven_listing", listed);
  std::string sold = body_of(listed)["id"];
  // Listed before bea claims the listing. Once it is claimed, the active filter could leave the
  // list empty, and an empty list matches any element in the file.
  expect_wire("riven_listings", bea.get(listings + "?status=active"));
  expect_wire("riven_listing_one", bea.get(listings + "/" + sold));
  expect_wire("riven_listing_not_found", bea.get(listings + "/no-such-listing"), 404);
  expect_wire("riven_claim", bea.post(listings + "/" + sold + "/claim", json::object()));
  // The identical request a second time: the listing is no longer free, not even for the buyer who
  // holds it, and the answer is a 409 instead of a repeated success.
  expect_wire("riven_listing_taken", bea.post(listings + "/" + sold + "/claim", json::object()), 409);
  ASSERT_EQ(sam.post(listings + "/" + sold + "/done", json::object())->status, 200);
  // A second listing from the same draft is claimed and then given back, while the first one was
  // carried through. Sam's own listings are read after both stories, so they cover a finished and
  // a released sale.
  std::string flaked = body_of(sam.post(listings, testing::sound_draft()))["id"];
  ASSERT_EQ(bea.post(listings + "/" + flaked + "/claim", json::object())->status, 200);
  ASSERT_EQ(bea.post(listings + "/" + flaked + "/release", json::object())->status, 200);
  expect_wire("riven_my_listings", sam.get("/api/riven/my-listings"));
}

// The riven page, the room's screenshot dialog and the adversary module all read these.
TEST(WireAnswers, EveryTextRecognitionAnswerIsWhatTheServiceSends) {
  testing::RunningApp app(testing::api_only());
  auto cli = app.client();
  // The plain httplib client sends just the headers it is given, so this one is passed by hand. No
  // account is created in this test: both answers are expected without a login.
  const httplib::Headers headers{{"X-Requested-With", "fetch"}};
  // The picture is drawn during the test, and its bytes are copied out of the temporary result
  // before that is destroyed. They travel as the raw request body, not as a form.
  const std::string card = testing::riven_card_png(testing::sample_riven_card()).png;
  expect_wire("riven_ocr", cli.Post("/api/riven/ocr", headers, card, ""));
  expect_wire("riven_ocr_not_image", cli.Post("/api/riven/ocr", headers, "not an image", ""), 400);
}

TEST(WireAnswers, EverySocialAnswerAndFrameIsWhatTheServiceSends) {
  testing::RunningApp app(testing::api_only());
  // Signs up a person and looks up the id through the client before the client is moved into the
  // Player; after the move it could not be used for that.
  auto user = [&](const std::string& name) {
    WebClient client = testing::signed_up(app, name, name + "@example.org", "pass-1234");
    std::string id = body_of(client.get("/api/auth/me"))["user"]["id"];
    return Player{std::move(client), id};
  };
  // Opens a person's event stream with their session. The status is checked with EXPECT because a
  // fatal assertion returns without a value and would not compile in a lambda that returns the
  // stream.
  auto events = [&](Player& who) {
    auto page = std::make_unique<cv_test::SseClient>(app.port(), "/api/me/events", who.session());
    EXPECT_EQ(page->status(), 200);
    return page;
  };
  Player ann = user("ann"), bob = user("bob"), cat = user("cat"), dan = user("dan"), eve = user("eve"),
         fay = user("fay");
  // Opened before bob asks for friendship, since the request's frame is awaited on this stream.
  // The same holds below for cat, whose stream opens before ann accepts her.
  auto ann_page = events(ann);

  auto asked = bob.client.post("/api/friends/request", {{"username", "ann"}});
  expect_wire("social_request", asked);
  expect_frame("social_frame_friend_request", ann_page->next_of("friend_request"));
  std::string friendship = body_of(asked)["friendshipId"];
  std::string chat = "/api/friends/" + friendship;
  // The friendship has to be accepted before ann can watch bob, and the watch has to be on before
  // bob opens his stream: his arrival is what the two frames after it announce.
  expect_wire("social_ok", ann.client.post(chat + "/accept", json::object()));
  expect_wire("social_watch", ann.client.put(chat + "/watch", {{"on", true}}));
  auto bob_page = events(bob);
  expect_frame("social_frame_friend_online", ann_page->next_of("friend_online"));
  expect_frame("social_frame_friend_presence", ann_page->next_of("friend_presence"));

  auto cat_page = events(cat);
  std::string cat_friendship = body_of(cat.client.post("/api/friends/request", {{"username", "ann"}}))["friendshipId"];
  ann.client.post("/api/friends/" + cat_friendship + "/accept", json::object());
  expect_frame("social_frame_friend_accept", cat_page->next_of("friend_accept"));
  // Both requests stay unanswered on purpose. When ann's friends are read later, she has accepted
  // friends, one request coming in from dan and one going out to eve.
  dan.client.post("/api/friends/request", {{"username", "ann"}});
  ann.client.post("/api/friends/request", {{"username", "eve"}});

  expect_wire("social_message_sent", bob.client.post(chat + "/messages", {{"body", "今晚开核桃？"}}));
  expect_frame("social_frame_friend_msg", ann_page->next_of("friend_msg"));
  ann.client.post(chat + "/read", json::object());
  bob.client.post(chat + "/typing", json::object());
  expect_frame("social_frame_friend_typing", ann_page->next_of("friend_typing"));
  // A second message is sent just to be recalled, which leaves the first one in place for the
  // conversation that is read further down.
  std::string slip = body_of(bob.client.post(chat + "/messages", {{"body", "发错了"}}))["message"]["id"];
  bob.client.post(chat + "/messages/recall", {{"messageId", slip}});
  expect_frame("social_frame_friend_msg_recall", ann_page->next_of("friend_msg_recall"));

  auto group = ann.client.post("/api/friends/groups", {{"name", "车队"}});
  expect_wire("social_group_created", group);
  // Bob is put into the group, and then sets his note and signature, before ann reads her friends,
  // so her list is taken with these details filled in.
  ann.client.post("/api/friends/groups/member", {{"friendId", bob.id}, {"groupId", body_of(group)["group"]["id"]}});
  expect_wire("social_lfg", bob.client.post("/api/me/lfg", {{"on", true}, {"note", "后纪A5"}}));
  expect_wire("social_signature", bob.client.post("/api/me/signature", {{"text", "周末开车"}}));
  // Ann is in no room at this point, so she has nothing to invite bob to and gets a 409. Bob's
  // identical call succeeds below, after his squad has given him a room; ann's has to stay ahead
  // of her joining that room.
  expect_wire("social_refusal", ann.client.post(chat + "/invite", json::object()), 409);
  auto squad = bob.client.post("/api/friends/squad", {{"friendshipIds", {friendship}}, {"era", "古纪"}});
  expect_wire("social_squad", squad);
  expect_frame("social_frame_friend_invite", ann_page->next_of("friend_invite"));
  expect_wire("social_invite", bob.client.post(chat + "/invite", json::object()));
  std::string code = body_of(squad)["code"];
  ann.client.post("/api/team/rooms/join", {{"code", code}});
  // Fay has no friendship with ann and meets her in this room alone, which gives the list of
  // recent company somebody who is not a friend.
  fay.client.post("/api/team/rooms/join", {{"code", code}});
  expect_wire("social_friends", ann.client.get("/api/friends"));
  expect_wire("social_messages", ann.client.get(chat + "/messages"));
  expect_wire("social_recent", ann.client.get("/api/friends/recent"));

  // This room is public but has a password. Ann does not know it and knocks instead, and the
  // creator's stream gets the notification.
  auto cat_room = cat.client.post("/api/team/rooms", {{"name", "密码车"},
                                                      {"kind", "starchart"},
                                                      {"era", "古纪"},
                                                      {"isPublic", true},
                                                      {"lockJoin", false},
                                                      {"password", "ABC123"}});
  std::string door = "/api/team/rooms/" + body_of(cat_room)["room"]["code"].get<std::string>();
  expect_wire("social_ok", ann.client.post(door + "/knock", json::object()));
  expect_frame("social_frame_notification", cat_page->next_of("notification"));
  // Read between the knock and its resolution, while the knock still waits for cat's decision.
  expect_wire("notifications_knock", cat.client.get("/api/team/notifications"));
  expect_wire("social_knock_resolve",
              cat.client.post(door + "/knock-resolve", {{"userId", ann.id}, {"approve", true}}));

  expect_wire("social_notification_prefs",
              ann.client.put("/api/me/notification-prefs", {{"prefs", {{"world", false}}}}));
  expect_wire("social_subscriptions_active", ann.client.get("/api/me/subscriptions/active"));
  // This report refers to a friendship, the one in the moderation test to a room. Both are held to
  // the same file, so the answer must not depend on where the complaint arose.
  expect_wire("social_report", ann.client.post("/api/team/reports", {{"targetId", bob.id},
                                                                     {"category", "spam_ads"},
                                                                     {"detail", "私信发广告"},
                                                                     {"friendshipId", friendship}}));
}

TEST(WireAnswers, EveryModerationAnswerIsWhatTheServiceSends) {
  testing::RunningApp app(testing::api_only());
  auto user = [&](const std::string& name) {
    WebClient client = testing::signed_up(app, name, name + "@example.org", "pass-1234");
    std::string id = body_of(client.get("/api/auth/me"))["user"]["id"];
    return Player{std::move(client), id};
  };
  Player ann = user("ann"), bob = user("bob"), cat = user("cat");
  json created = body_of(ann.client.post(
      "/api/team/rooms",
      {{"name", "光辉车"}, {"kind", "starchart"}, {"era", "古纪"}, {"isPublic", true}, {"lockJoin", false}}));
  std::string room = "/api/team/rooms/" + created["room"]["code"].get<std::string>();
  // Pointers, because a braced list of Players would hold copies, while these requests have to go
  // out through the very clients that signed up.
  for (Player* who : {&bob, &cat}) who->client.post("/api/team/rooms/join", {{"code", created["room"]["code"]}});
  std::string room_id = body_of(ann.client.get(room))["room"]["id"];

  // Nobody has played a round yet, so the rating is refused. The same body is accepted below, once
  // the three have put in relics, ann has continued and all have named a drop.
  expect_wire("team_rating_refusal",
              ann.client.post("/api/team/ratings", {{"roomId", room_id}, {"ratedId", bob.id}, {"score", 1}}), 409);
  for (Player* who : {&ann, &bob, &cat}) who->client.post(room + "/slot", {{"relic", "古纪 A1"}});
  ann.client.post(room + "/continue", json::object());
  for (Player* who : {&ann, &bob, &cat}) who->client.post(room + "/slot", {{"dropName", "Forma 蓝图"}});
  expect_wire("social_ok",
              ann.client.post("/api/team/ratings", {{"roomId", room_id}, {"ratedId", bob.id}, {"score", 1}}));
  json report = {{"targetId", bob.id}, {"roomId", room_id}, {"category", "afk"}, {"detail", "一直挂机"}};
  expect_wire("social_report", ann.client.post("/api/team/reports", report));
  // The same report again while the first is still undecided, which gives a 409 instead of a
  // second entry.
  expect_wire("social_report_pending", ann.client.post("/api/team/reports", report), 409);
  expect_wire("team_moderation_mine", ann.client.get("/api/team/moderation/mine"));
  expect_wire("auth_overview", ann.client.get("/api/auth/overview"));
  expect_wire("auth_sessions", ann.client.get("/api/auth/sessions"));
  expect_wire("auth_password_code", ann.client.post("/api/auth/password/code", json::object()));
  // Ends ann's other sessions but must keep the one that asks: her requests after this line go
  // through the same client and are expected to succeed.
  expect_wire("auth_revoke_others", ann.client.post("/api/auth/sessions/revoke-others", json::object()));

  expect_wire("team_block", ann.client.post("/api/team/blocks", {{"targetId", bob.id}}));
  // Read between blocking and unblocking, as an empty list would match the file without comparing
  // an entry.
  expect_wire("team_blocks", ann.client.get("/api/team/blocks"));
  expect_wire("social_ok", ann.client.del("/api/team/blocks", {{"targetId", bob.id}}));
}

TEST(WireAnswers, EveryWorldAnswerAndFrameIsWhatTheServiceSends) {
  // Declared before the app so that it is destroyed after it; the directory has to outlive the
  // service that was configured with it. The other tests with an administrator keep the same
  // order.
  cv_test::TempDir dir;
  testing::RunningApp app(testing::api_with_admin(dir));
  WebClient guest(app);
  // Thirteen modules, each with a file named after it, so a module added here needs its "world_"
  // file too. The guest has no login: these answers are public.
  for (const char* module : {"status", "cycles", "fissures", "arbitration", "invasions", "bounties", "sortie", "weekly",
                             "circuit", "calendar", "steel", "nightwave", "baro"}) {
    expect_wire(std::string("world_") + module, guest.get(std::string("/api/world/") + module));
  }
  expect_wire("world_bounty_filters", guest.get("/api/world/bounty-filters"));
  expect_wire("world_refusal", guest.get("/api/world/weather"), 404);

  WebClient admin(app);
  admin.post("/api/auth/login",
             {{"email", std::string(account::seeded_admin_email)}, {"password", testing::admin_password}});
  expect_wire("world_stale", admin.put("/api/admin/world/stale", {{"module", "baro"}, {"stale", true}}));
  Player ann{testing::signed_up(app, "ann", "ann@example.org", "pass-1234"), ""};
  // The phase key comes from the live answer, so the target names a phase that exists whatever the
  // time is. An invented phase such as "cetus:dusk" is refused with 400 below.
  json cetus = body_of(ann.client.get("/api/world/cycles"))["data"]["cycles"][0];
  expect_wire("social_ok",
              ann.client.put("/api/me/subscriptions", {{"kind", "cycle"},
                                                       {"target", "cetus:" + cetus["stateKey"].get<std::string>()},
                                                       {"enabled", true},
                                                       {"leadMin", 15}}));
  // notifyAt counts minutes of the day: 1410 is 23 * 60 + 30, thus 23:30.
  expect_wire("social_ok",
              ann.client.put("/api/me/subscriptions", {{"kind", "sortie"}, {"enabled", true}, {"notifyAt", 1410}}));
  expect_wire("world_subscriptions", ann.client.get("/api/me/subscriptions"));
  expect_wire("world_subscriptions_active", ann.client.get("/api/me/subscriptions/active"));
  expect_wire("world_sub_refusal",
              ann.client.put("/api/me/subscriptions", {{"kind", "cycle"}, {"target", "cetus:dusk"}, {"enabled", true}}),
              400);
  // Comes after the lists were read, so they still contained both subscriptions. The sortie has no
  // target, and the empty string names exactly that subscription.
  expect_wire("social_ok", ann.client.del("/api/me/subscriptions", {{"kind", "sortie"}, {"target", ""}}));

  // The number of the running stock period: milliseconds since its start point divided by
  // 345,600,000, which is four days. Ten days after the start point the integer division gives 2.
  // The service's own clock is used, because a number from another clock could belong to a
  // different period.
  std::int64_t win = (app.clock().now_ms() - 1449100800000) / 345'600'000;
  json entries = json::array({{{"weapon_en", "Tenet Livia"}, {"elem", "radiation"}, {"pct", 42}}});
  expect_wire("world_adv_saved",
              ann.client.post("/api/adv/stock", {{"vendor", "tenet"}, {"win", win}, {"entries", entries}}));
  // The same entries for the period before, which is over, so the report is refused with 409
  // although nothing else in it differs.
  expect_wire("world_adv_refusal",
              ann.client.post("/api/adv/stock", {{"vendor", "tenet"}, {"win", win - 1}, {"entries", entries}}), 409);
  expect_wire("world_adv_stock", ann.client.get("/api/adv/stock?vendor=tenet"));
}

TEST(WireAnswers, EveryStaffAnswerIsWhatTheServiceSends) {
  cv_test::TempDir dir;
  testing::RunningApp app(testing::api_with_admin(dir));
  WebClient admin(app);
  admin.post("/api/auth/login",
             {{"email", std::string(account::seeded_admin_email)}, {"password", testing::admin_password}});
  WebClient ash = testing::signed_up(app, "ash", "ash@example.org", "pass-1234");
  WebClient bolt = testing::signed_up(app, "bolt", "bolt@example.org", "pass-1234");
  std::string ash_id = body_of(ash.get("/api/auth/me"))["user"]["id"];
  // Bolt's report fills the list of pending reports from which an id is taken below. The penalty
  // that follows names no report ids, so it makes no reference to this one.
  bolt.post("/api/team/reports", {{"targetId", ash_id}, {"category", "afk"}, {"detail", "一直挂机不动"}});
  admin.post("/api/admin/penalties", {{"targetId", ash_id},
                                      {"action", "room_create_ban"},
                                      {"days", "3"},
                                      {"reason", "扰乱组队"},
                                      {"reportIds", json::array()}});
  // Ash finds the penalty in her own moderation view, and its id is what her appeal has to refer
  // to. Without the appeal the list of pending appeals could be empty and would prove nothing.
  json penalty = body_of(ash.get("/api/team/moderation/mine"))["penalties"][0];
  ash.post("/api/team/appeals", {{"actionId", penalty["id"]}, {"reason", "我当时掉线了，没有挂机"}});

  expect_wire("admin_overview", admin.get("/api/admin/overview?days=7"));
  expect_wire("admin_users", admin.get("/api/admin/users/list?page=1&pageSize=9"));
  expect_wire("admin_user_profile", admin.get("/api/admin/users/" + ash_id + "/profile"));
  auto reports = admin.get("/api/admin/reports?status=pending&category=&page=1&pageSize=16");
  expect_wire("admin_reports", reports);
  std::string report_id = body_of(reports)["items"][0]["id"];
  expect_wire("admin_report_thread", admin.get("/api/admin/reports/" + report_id + "/thread"));
  expect_wire("admin_penalties", admin.get("/api/admin/penalties?active=1&page=1&pageSize=16"));
  expect_wire("admin_appeals", admin.get("/api/admin/appeals?status=pending"));
  // Decides on an appeal that is not expected to exist, so the 404 leaves ash's real appeal
  // untouched.
  expect_wire("admin_refusal", admin.post("/api/admin/appeals/decide", {{"appealId", "99999"}, {"decision", "upheld"}}),
              404);
}

// The console's content and settings, as its sections read them.
TEST(WireAnswers, EveryAdminContentAnswerIsWhatTheServiceSends) {
  cv_test::TempDir dir;
  testing::RunningApp app(testing::api_with_admin(dir));
  WebClient admin(app);
  admin.post("/api/auth/login",
             {{"email", std::string(account::seeded_admin_email)}, {"password", testing::admin_password}});
  WebClient ann = testing::signed_up(app, "ann", "ann@example.org", "pass-1234");
  std::string ann_id = body_of(ann.get("/api/auth/me"))["user"]["id"];

  ann.post("/api/feedback", {{"kind", "bug"},
                             {"content", "组队房间里截图识别总是漏掉第四个人"},
                             {"image", "data:image/jpeg;base64,/9j/4AAQ"}});
  // The id is looked up in the administrator's list, since the answer to ann's own request is not
  // used. The entry is resolved before the list is compared.
  std::string feedback = body_of(admin.get("/api/admin/feedback"))["items"][0]["id"];
  admin.post("/api/admin/feedback/status", {{"id", feedback}, {"status", "resolved"}});
  expect_wire("admin_feedback", admin.get("/api/admin/feedback"));

  admin.post("/api/admin/announcements", {{"title", "周末双倍掉落"},
                                          {"body", "**周六 20:00** 开始"},
                                          {"type", "event"},
                                          {"pinned", true},
                                          {"published", true},
                                          {"startsAt", "2026-12-19T20:00+08:00"},
                                          {"endsAt", "2026-12-21T20:00+08:00"}});
  expect_wire("admin_announcements", admin.get("/api/admin/announcements"));

  json title = body_of(admin.post("/api/admin/titles", {{"displayName", "老司机"}, {"color", "#ff8800"}}));
  // The title has to be given to ann before the next two lines: the list is read with a holder in
  // it, and the deletion is refused with 409 because somebody still wears the title.
  admin.post("/api/admin/users/titles", {{"targetUserId", ann_id}, {"titleId", title["id"]}});
  expect_wire("admin_titles", admin.get("/api/admin/titles"));
  expect_wire("admin_title_held", admin.del("/api/admin/titles", {{"id", title["id"]}}), 409);

  // Has to stay ahead of the settings. The identical request is expected to succeed here and to
  // give 503 after warframeSyncUrl has been saved.
  expect_wire("admin_sync", admin.post("/api/admin/warframes/sync", json::object()));
  admin.put("/api/admin/settings", {{"smtpHost", "smtp.example.org"},
                                    {"smtpPort", 465},
                                    {"smtpUser", "bot@example.org"},
                                    {"smtpPass", "secret"},
                                    {"smtpFrom", "开核桃 <bot@example.org>"},
                                    {"warframeSyncUrl", "https://wiki.warframe.com/w/Warframes"}});
  expect_wire("admin_settings", admin.get("/api/admin/settings"));
  expect_wire("admin_sync_unreachable", admin.post("/api/admin/warframes/sync", json::object()), 503);

  json aliases = {{{"alias", "土豆"}, {"target", "orokin reactor"}}, {{"alias", "电池"}, {"target", "orokin cell"}}};
  expect_wire("admin_aliases_saved", admin.put("/api/admin/aliases", {{"aliases", aliases}}));
  expect_wire("admin_aliases", admin.get("/api/admin/aliases"));
  // The file is the same one the first test uses with no aliases saved by an administrator. Here
  // an ordinary user reads it after two were saved, and the shape must hold in both situations.
  expect_wire("aliases", ann.get("/api/aliases"));
}

}  // namespace
}  // namespace cv::service
