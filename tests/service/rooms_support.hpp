/*
 * Gives a room test its own running service and short calls for playing several users against it.
 * gtest builds the fixture anew for each test, so the app and its temporary directory live as long
 * as one test. Signing up or logging in yields a Player, whose client carries the session that
 * joining, acting and streaming then use. The request helpers hand back the raw result, so a test
 * can expect a refusal as easily as a success; just the hub topic is worked out from the database.
 */
#pragma once
// Team rooms over real HTTP: the running service with an administrator, signed-in players,
// and their rooms and event streams.
#include <gtest/gtest.h>

#include <memory>
#include <nlohmann/json.hpp>
#include <string>

#include "running_app.hpp"
#include "service/account/feature.hpp"
#include "service/team/room_events.hpp"
#include "tests/support/sse_reader.hpp"
#include "tests/support/temp_dir.hpp"
#include "web_client.hpp"

namespace cv::service::testing {

constexpr const char* admin_password = "Adm1n-pass";

inline Options api_with_admin(const cv_test::TempDir& dir) {
  Options opts = api_only();
  opts.admin_password_file = dir.write("admin-password", admin_password);
  return opts;
}

struct Player {
  WebClient client;
  std::string id;  // as the service writes ids: text

  const std::string& session() const { return *client.session(); }
};

class RoomsTest : public ::testing::Test {
 protected:
  // The name also forms the e-mail address, so players in one test need different names.
  Player player(const std::string& name) {
    WebClient client = signed_up(app, name, name + "@example.com", "password1");
    std::string id = body_of(client.get("/api/auth/me"))["user"]["id"];
    return {std::move(client), std::move(id)};
  }

  Player administrator() {
    WebClient client(app);
    auto res = client.post("/api/auth/login",
                           {{"email", std::string(account::seeded_admin_email)}, {"password", admin_password}});
    EXPECT_TRUE(res && res->status == 200) << (res ? res->body : "no answer");
    return {std::move(client), body_of(res)["user"]["id"]};
  }

  // Creates a room with these fields over the defaults; answers its code.
  std::string create_room(Player& host, const nlohmann::json& fields = nlohmann::json::object()) {
    nlohmann::json body = {
        {"name", "光辉核桃车"}, {"kind", "starchart"}, {"era", "古纪"}, {"isPublic", true}, {"lockJoin", false}};
    // update replaces whole top-level keys: {{"era", "中纪"}} changes the era and keeps the other
    // four defaults.
    body.update(fields);
    auto res = host.client.post("/api/team/rooms", body);
    EXPECT_TRUE(res && res->status == 200) << (res ? res->body : "no answer");
    return body_of(res)["room"]["code"].get<std::string>();
  }

  httplib::Result join(Player& who, const std::string& code, const std::string& password = "") {
    nlohmann::json body = {{"code", code}};
    if (!password.empty()) body["password"] = password;
    return who.client.post("/api/team/rooms/join", body);
  }

  httplib::Result act(Player& who, const std::string& code, const std::string& action,
                      const nlohmann::json& body = nlohmann::json::object()) {
    return who.client.post("/api/team/rooms/" + code + "/" + action, body);
  }

  std::unique_ptr<cv_test::SseClient> stream(Player& who, const std::string& code) {
    return std::make_unique<cv_test::SseClient>(app.port(), "/api/team/rooms/" + code + "/events", who.session());
  }

  std::string topic_of(const std::string& code) {
    auto id = app.database().with([&](Connection& conn) {
      return conn.value<std::int64_t>("SELECT id FROM rooms WHERE code = ? AND closed_at IS NULL", code);
    });
    EXPECT_TRUE(id && *id);
    return team::room_topic(id && *id ? **id : 0);
  }

  // Order matters: dir is built before app, whose options write the password file into it, and is
  // destroyed after app has gone.
  cv_test::TempDir dir;
  RunningApp app{api_with_admin(dir)};
};

// No answer at all becomes 0, so a comparison fails normally where res->status would read an empty
// result.
inline int status_of(const httplib::Result& res) {
  return res ? res->status : 0;
}

}  // namespace cv::service::testing
