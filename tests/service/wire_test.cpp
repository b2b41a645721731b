// The answers the page tests load from tests/wire are the service's own: one scenario over
// real HTTP asks for each, and every answer must have its file's shape (the same members, the
// same JSON types, a list's first element in the shape of one of the answer's), its status and
// its error code. A renamed member or code fails here instead of passing every page test.
#include <gtest/gtest.h>

#include <fstream>
#include <string>
#include <vector>

#include "rooms_support.hpp"

namespace cv::service {
namespace {

using nlohmann::json;
using testing::body_of;
using testing::Player;
using testing::WebClient;

std::string kind_of(const json& value) {
  if (value.is_number()) return "number";
  return value.type_name();
}

// Where `real` departs from `expected`, one line per difference, under the path `at`.
void shape_differences(const json& expected, const json& real, const std::string& at, std::vector<std::string>& out) {
  if (kind_of(expected) != kind_of(real)) {
    out.push_back(at + ": " + kind_of(expected) + " in the file, " + kind_of(real) + " in the answer");
    return;
  }
  if (expected.is_object()) {
    for (const auto& [name, value] : expected.items()) {
      if (!real.contains(name))
        out.push_back(at + "." + name + ": missing from the answer");
      else
        shape_differences(value, real[name], at + "." + name, out);
    }
    for (const auto& [name, value] : real.items()) {
      if (!expected.contains(name)) out.push_back(at + "." + name + ": missing from the file");
    }
    // An error code is part of the contract, not only its type.
    if (at.empty() && expected.contains("code") && expected.contains("error") && expected["code"] != real["code"]) {
      out.push_back(".code: " + expected["code"].dump() + " in the file, " + real["code"].dump() + " in the answer");
    }
  } else if (expected.is_array() && !expected.empty() && !real.empty()) {
    // Lists may mix kinds (a catalogue holds parts and mods): the file's first element must
    // have the shape of some element of the answer.
    for (const auto& element : real) {
      std::vector<std::string> apart;
      shape_differences(expected[0], element, at + "[0]", apart);
      if (apart.empty()) return;
    }
    shape_differences(expected[0], real[0], at + "[0]", out);
  }
}

json wire_file(const std::string& name) {
  std::ifstream in(std::string(CV_WIRE_DIR) + "/" + name + ".json");
  return json::parse(in, nullptr, false);
}

void expect_wire(const std::string& name, const httplib::Result& res, int status = 200) {
  ASSERT_TRUE(res) << name << ": no answer";
  EXPECT_EQ(res->status, status) << name << ": " << res->body;
  json expected = wire_file(name);
  ASSERT_FALSE(expected.is_discarded()) << name << ": the file is not JSON";
  std::vector<std::string> differences;
  shape_differences(expected, body_of(res), "", differences);
  for (const auto& difference : differences) ADD_FAILURE() << name << ".json" << difference;
}

TEST(WireShapes, ShapeCheckSeesEveryKindOfDeparture) {
  struct Case {
    json expected, real;
    std::size_t differences;
  };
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
    shape_differences(c.expected, c.real, "", out);
    EXPECT_EQ(out.size(), c.differences) << c.expected.dump() << " against " << c.real.dump();
  }
}

TEST(WireAnswers, EveryCapturedAnswerIsWhatTheServiceSends) {
  Options opts = testing::api_only();
  opts.seed_path = CV_RELIC_SEED;
  testing::RunningApp app(opts);
  WebClient alice_client(app);
  expect_wire("auth_register",
              alice_client.post("/api/auth/register",
                                {{"email", "alice@example.org"}, {"password", "pass-1234"}, {"username", "alice"}}));
  expect_wire("auth_verify",
              alice_client.post("/api/auth/verify", {{"email", "alice@example.org"},
                                                     {"code", testing::mailed_code(app, "alice@example.org")}}));
  expect_wire("auth_login",
              alice_client.post("/api/auth/login", {{"email", "alice@example.org"}, {"password", "pass-1234"}}));
  Player alice{std::move(alice_client), ""};
  Player bob{testing::signed_up(app, "bob", "bob@example.org", "pass-1234"), ""};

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
  std::string code = body_of(created)["room"]["code"];
  std::string room = "/api/team/rooms/" + code;
  expect_wire("team_lobby", alice.client.get("/api/team/lobby"));
  expect_wire("team_join_check", bob.client.get(room + "/join-check"));
  expect_wire("team_not_member", bob.client.get(room), 403);
  expect_wire("team_room_joined", bob.client.post("/api/team/rooms/join", {{"code", code}}));
  expect_wire("team_heartbeat", alice.client.post(room + "/heartbeat?visible=1&ingame=0", json::object()));
  expect_wire("team_room_state", alice.client.get(room));
  expect_wire("team_slot", alice.client.post(room + "/slot", {{"relic", "古纪 W1"}}));
  std::string bob_id = body_of(bob.client.get("/api/auth/me"))["user"]["id"];
  expect_wire("team_leave", bob.client.post(room + "/leave", json::object()));
  expect_wire("team_refusal", alice.client.post(room + "/kick", {{"userId", bob_id}}), 409);

  auto custom = bob.client.post("/api/team/rooms", {{"name", "闲聊"},
                                                    {"kind", "custom"},
                                                    {"era", "钢铁"},
                                                    {"isPublic", true},
                                                    {"lockJoin", false},
                                                    {"maxMembers", 4}});
  std::string chat = "/api/team/rooms/" + body_of(custom)["room"]["code"].get<std::string>();
  expect_wire("team_message_sent", bob.client.post(chat + "/messages", {{"body", "来了"}}));
  expect_wire("team_messages", bob.client.get(chat + "/messages?limit=50"));
  expect_wire("team_room_gone", alice.client.get("/api/team/rooms/ZZZZ99"), 404);
  expect_wire("notifications", bob.client.get("/api/team/notifications"));
  expect_wire("not_found", alice.client.get("/api/no-such-path"), 404);
}

}  // namespace
}  // namespace cv::service
