// Announcements over real HTTP: live and ended ones at the service's clock, the order, the
// seen marks behind the unread count, and a version that changes with the live list.
#include <gtest/gtest.h>

#include <chrono>
#include <string>

#include "rooms_support.hpp"
#include "service/announce/announce_store.hpp"

namespace cv::service::testing {
namespace {

using nlohmann::json;
using std::chrono::minutes;

// Checks which announcements players are shown and how many count as unread. Tests publish through
// the store with times relative to the app's clock, then read the list over HTTP, often again
// after moving that clock. Being live or ended therefore depends on the time of the request,
// without any write in between. Unread counts belong to a signed-in player and are cleared by the
// seen route, while a visitor gets the same list with a count of zero.
class Announcements : public RoomsTest {
 protected:
  // Both times are offsets from the service's clock, so a negative start lies in the past. No end
  // means the announcement stays live. Returns the new id as text, or an empty string after
  // recording a failure.
  std::string publish(const std::string& title, std::int64_t starts_in_ms, std::optional<std::int64_t> ends_in_ms,
                      bool pinned = false) {
    std::int64_t now = app.clock().now_ms();
    announce::Announcement item{0,
                                "notice",
                                title,
                                "**正文**",
                                pinned,
                                now + starts_in_ms,
                                ends_in_ms ? std::optional(now + *ends_in_ms) : std::nullopt,
                                now};
    auto id = app.database().with([&](Connection& conn) { return announce::publish(conn, item); });
    EXPECT_TRUE(id) << id.error();
    return id ? std::to_string(*id) : "";
  }
  static json titles(const json& list) {
    json out = json::array();
    for (const auto& item : list) out.push_back(item["title"]);
    return out;
  }
  static json listed(WebClient& client) {
    auto res = client.get("/api/announcements");
    EXPECT_EQ(status_of(res), 200);
    return body_of(res);
  }

  // Signed up while the fixture is being constructed, before SetUp would run, so the base class
  // must have the service ready by the end of its own constructor.
  Player ann = player("Ann");
};

// The version's value is not fixed, so a second request supplies the expected one; this also shows
// that it stays the same between two reads.
TEST_F(Announcements, NoneAreSeeded) {
  EXPECT_EQ(listed(ann.client), json({{"items", json::array()},
                                      {"history", json::array()},
                                      {"unreadCount", 0},
                                      {"version", listed(ann.client)["version"]}}));
}

// The clock moves a minute between the first three so that they differ in age. Pinning outranks
// age, after which newer comes before older.
TEST_F(Announcements, ListsLiveOnesPinnedFirstAndEndedOnesAsHistory) {
  const std::int64_t hour = 3'600'000;
  publish("旧的", -2 * hour, std::nullopt);
  app.clock().advance(minutes(1));
  publish("置顶", -hour, 2 * hour, true);
  app.clock().advance(minutes(1));
  publish("新的", 0, std::nullopt);
  publish("已结束", -3 * hour, -hour);
  publish("未开始", hour, std::nullopt);
  json list = listed(ann.client);
  EXPECT_EQ(titles(list["items"]), json({"置顶", "新的", "旧的"}));
  EXPECT_EQ(titles(list["history"]), json({"已结束"}));
  const json& pinned = list["items"][0];
  EXPECT_EQ(pinned["pinned"], true);
  EXPECT_EQ(pinned["body"], "**正文**");
  EXPECT_TRUE(parse_iso_utc_millis(pinned["created_at"].get<std::string>()));
  EXPECT_TRUE(parse_iso_utc_millis(pinned["ends_at"].get<std::string>()));
  EXPECT_EQ(list["items"][1]["ends_at"], json(nullptr));

  // Three hours on, the pinned one is past its two-hour end and moves to the history, while the
  // one due in an hour has become live.
  app.clock().advance(std::chrono::hours(3));
  json later = listed(ann.client);
  EXPECT_EQ(titles(later["items"]), json({"未开始", "新的", "旧的"}));
  EXPECT_EQ(titles(later["history"]), json({"置顶", "已结束"}));
}

TEST_F(Announcements, SeenMarksClearTheUnreadCountUntilANewOne) {
  publish("一", 0, std::nullopt);
  publish("二", 0, std::nullopt);
  EXPECT_EQ(listed(ann.client)["unreadCount"], 2);
  EXPECT_EQ(status_of(ann.client.post("/api/announcements/seen", json::object())), 200);
  EXPECT_EQ(listed(ann.client)["unreadCount"], 0);
  publish("三", 0, std::nullopt);
  EXPECT_EQ(listed(ann.client)["unreadCount"], 1);
  Player bob = player("Bob");
  // Bob signed up after all three were published and still has three unread: the marks are kept
  // per user, and Ann's do not affect him.
  EXPECT_EQ(listed(bob.client)["unreadCount"], 3);

  WebClient visitor(app);
  EXPECT_EQ(titles(listed(visitor)["items"]).size(), 3u);
  EXPECT_EQ(listed(visitor)["unreadCount"], 0);
  // Seen marks need an account to belong to, so a visitor is refused.
  EXPECT_EQ(status_of(visitor.post("/api/announcements/seen", json::object())), 401);
}

TEST_F(Announcements, TheVersionChangesWithTheLiveList) {
  json empty = listed(ann.client)["version"];
  ASSERT_TRUE(empty.is_number_integer());
  publish("一", 0, 60'000);
  json one = listed(ann.client)["version"];
  EXPECT_NE(one, empty);
  EXPECT_EQ(listed(ann.client)["version"], one);
  // 2^53 - 1 is the largest integer up to which a JavaScript number is exact; a larger version
  // could change when a browser parses it.
  EXPECT_LE(one.get<std::int64_t>(), (std::int64_t{1} << 53) - 1);
  app.clock().advance(minutes(2));
  // The announcement lasted 60 seconds and two minutes have passed. The version returns to its
  // first value, so it is derived from what is live and is not a counter of changes.
  EXPECT_EQ(listed(ann.client)["version"], empty);
}

}  // namespace
}  // namespace cv::service::testing
