// The bell's notification list over real HTTP: listing, marking read and deleting, each only
// ever touching the caller's own notifications.
#include <gtest/gtest.h>

#include "running_app.hpp"
#include "web_client.hpp"

namespace cv::service {
namespace {

using nlohmann::json;
using testing::body_of;
using testing::RunningApp;
using testing::signed_up;
using testing::WebClient;

// Notifications are planted straight in the database, then listed, marked and deleted through the
// running service. notify needs the owner's numeric id, which user_id gets by asking the service
// who the client is signed in as, and list fetches what the caller can see afterwards. Changes add
// up within a test, so each check depends on the requests before it, while the app is a member of
// the fixture and every test starts with its own.
class Notifications : public ::testing::Test {
 protected:
  // Stored as a room or friend feature would store it; answers the new id.
  std::int64_t notify(std::int64_t user_id, const std::string& title, const std::string& data = "{}") {
    // The insert and the question for its id run on the same connection, as the last insert id
    // belongs to a connection. The return type is spelled out because the failure and the id are
    // different types that must both become a result. Title and data are bound as parameters, so
    // quotes in them cannot alter the statement.
    auto id = app.database().with([&](Connection& conn) -> cv::result<std::int64_t> {
      auto added = conn.exec(
          "INSERT INTO notifications (user_id, kind, title, body, link, data, created_at) VALUES (?, 'room_invite', ?, "
          "?, ?, ?, ?)",
          user_id, title, title + " body", "/team/ABC123", data, 1'700'000'000'000);
      if (!added) return cv::fail(added.error());
      return conn.last_insert_id();
    });
    // EXPECT is used because ASSERT cannot return from a function that yields a value. After a
    // failure the test goes on with id 0.
    EXPECT_TRUE(id) << id.error();
    return id ? *id : 0;
  }

  static std::int64_t user_id(WebClient& client) {
    // The id must arrive as text: get<std::string> throws if the service sends a number.
    return std::stoll(body_of(client.get("/api/auth/me"))["user"]["id"].get<std::string>());
  }

  json list(WebClient& client) {
    auto res = client.get("/api/team/notifications");
    // The body is read only if there is a result, so a lost connection reports "no answer" instead
    // of dereferencing nothing.
    EXPECT_TRUE(res && res->status == 200) << (res ? res->body : "no answer");
    return body_of(res);
  }

  RunningApp app{testing::api_only()};
};

TEST_F(Notifications, ListMarkReadAndDeleteTheCallersOwn) {
  WebClient mine = signed_up(app, "Owner", "owner@example.com", "password1");
  WebClient theirs = signed_up(app, "Other", "other@example.com", "password1");
  std::int64_t first = notify(user_id(mine), "first", R"({"action":"join","code":"ABC123","userId":"7","name":"Ash"})");
  // All rows get the same created_at, so the expected order of third, second, first cannot come
  // from the time alone.
  std::int64_t second = notify(user_id(mine), "second");
  std::int64_t third = notify(user_id(mine), "third");
  std::int64_t foreign = notify(user_id(theirs), "not yours");

  json listed = list(mine);
  EXPECT_EQ(listed["unread"], 3);
  ASSERT_EQ(listed["items"].size(), 3u);
  EXPECT_EQ(listed["items"][0]["id"], std::to_string(third)) << "newest first, ids as text";
  json oldest = listed["items"][2];
  EXPECT_EQ(oldest["id"], std::to_string(first));
  EXPECT_EQ(oldest["kind"], "room_invite");
  EXPECT_EQ(oldest["title"], "first");
  EXPECT_EQ(oldest["body"], "first body");
  EXPECT_EQ(oldest["link"], "/team/ABC123");
  EXPECT_EQ(oldest["is_read"], false);
  EXPECT_EQ(oldest["created_at"], "2023-11-14T22:13:20.000Z") << "stored as Unix ms, written as ISO 8601 UTC";
  EXPECT_EQ(oldest["data"], json({{"action", "join"}, {"code", "ABC123"}, {"userId", "7"}, {"name", "Ash"}}));
  // Stored as the default "{}", and answered as an object rather than as text.
  EXPECT_EQ(listed["items"][0]["data"], json::object());

  // The steps act on one shared list of three unread items. Marking the second leaves 2 unread,
  // and repeating that changes nothing. Another user's id gives 404, as if it did not exist.
  // Deleting the first, still unread, lowers both counts to 1 and 2, and the two "all" steps then
  // clear the unread count and finally the items.
  struct {
    const char* path;
    json body;
    int status;
    std::int64_t unread_after;
    std::size_t items_after;
  } steps[] = {
      {"/api/team/notifications/read", {{"id", std::to_string(second)}}, 200, 2, 3},
      {"/api/team/notifications/read", {{"id", std::to_string(second)}}, 200, 2, 3},  // already read: still fine
      {"/api/team/notifications/read", {{"id", std::to_string(foreign)}}, 404, 2, 3},
      {"/api/team/notifications/delete", {{"id", std::to_string(foreign)}}, 404, 2, 3},
      {"/api/team/notifications/delete", {{"id", std::to_string(first)}}, 200, 1, 2},
      {"/api/team/notifications/read", {{"all", true}}, 200, 0, 2},
      {"/api/team/notifications/delete", {{"all", true}}, 200, 0, 0},
  };
  for (const auto& s : steps) {
    auto res = mine.post(s.path, s.body);
    ASSERT_TRUE(res);
    EXPECT_EQ(res->status, s.status) << s.path << " " << s.body.dump() << ": " << res->body;
    // The list is fetched again after refused steps too, to show that a 404 changed nothing.
    json after = list(mine);
    EXPECT_EQ(after["unread"], s.unread_after) << s.path << " " << s.body.dump();
    EXPECT_EQ(after["items"].size(), s.items_after) << s.path << " " << s.body.dump();
  }
  json untouched = list(theirs);
  EXPECT_EQ(untouched["unread"], 1) << "another user's notifications are never touched";
  EXPECT_EQ(untouched["items"].size(), 1u);
}

TEST_F(Notifications, RefusesGuestsAndUnclearTargets) {
  WebClient guest(app);
  EXPECT_EQ(guest.get("/api/team/notifications")->status, 401);
  EXPECT_EQ(guest.post("/api/team/notifications/read", {{"all", true}})->status, 401);

  WebClient client = signed_up(app, "Picky", "picky@example.com", "password1");
  // Ids are text, as every answer writes them.
  for (const json& body : {json::object(), json{{"id", 1}}, json{{"id", ""}}, json{{"id", "1x"}}, json{{"all", false}},
                           json{{"all", 1}}, json{{"id", "1"}, {"all", true}}}) {
    // Both routes must refuse the same bodies: no target at all, an id that is a number, empty or
    // followed by a letter, an "all" that is anything but true, and an id together with "all",
    // which would leave the target unclear.
    for (const char* path : {"/api/team/notifications/read", "/api/team/notifications/delete"}) {
      auto res = client.post(path, body);
      ASSERT_TRUE(res);
      EXPECT_EQ(res->status, 400) << path << " " << body.dump();
      EXPECT_EQ(body_of(res)["code"], "BAD_REQUEST");
    }
  }
}

TEST_F(Notifications, SqlMetacharactersComeBackLiterally) {
  WebClient client = signed_up(app, "Quoted", "quoted@example.com", "password1");
  // The raw string carries a quote that would end an SQL literal, a comment marker, the LIKE
  // wildcards and a backslash; all of them must come back unchanged.
  const std::string title = R"(Robert'); DROP TABLE notifications;-- "%_\)";
  // Here the quotes sit inside JSON, so the data has to survive both the storing and the parsing.
  notify(user_id(client), title, R"({"name":"O'Neil\"; --"})");
  // This has to be a copy, since the json returned by list is gone at the end of the statement and
  // a reference into it would dangle.
  json item = list(client)["items"][0];
  EXPECT_EQ(item["title"], title);
  EXPECT_EQ(item["body"], title + " body");
  EXPECT_EQ(item["data"]["name"], "O'Neil\"; --");
}

}  // namespace
}  // namespace cv::service
