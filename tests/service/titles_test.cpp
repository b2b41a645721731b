// Titles over real HTTP: the catalogue and own lists, wearing one at a time only what the user
// owns, and the worn title beside the name in rooms and friends lists. Nothing is seeded: each
// case adds the titles it needs, as the administration console will.
#include <gtest/gtest.h>

#include <string>

#include "service/titles/title_rules.hpp"
#include "service/titles/title_store.hpp"
#include "social_support.hpp"

namespace cv::service::testing {
namespace {

using nlohmann::json;

// Checks titles at two levels: the colour and name rules by direct calls, and ownership, wearing
// and display through a running service. The Titles fixture writes titles and grants straight to
// the app's database, then wears and reads them over HTTP as Ann or Bob. A title must be added and
// granted before it can be worn.
TEST(TitleColor, IsAHashAndThreeToEightHexDigits) {
  const std::pair<std::string_view, bool> rows[] = {
      {"#abc", true},     {"#ABCDEF", true},     {"#12345678", true}, {"#0f0a", true},
      {"#ab", false},     {"#123456789", false}, {"abc", false},      {"#ggg", false},
      {"", false},        {"#", false},          {"red", false},      {"#fff;background:url(x)", false},
      {"#12 345", false}, {"#fff\n", false},
  };
  for (const auto& [color, valid] : rows) {
    EXPECT_EQ(titles::is_title_color(color), valid) << color;
    // The name is a good one, so an error can only come from the colour, and the two functions
    // must agree on each row.
    EXPECT_EQ(titles::check_new_title("老司机", color).has_value(), !valid) << color;
  }
}

TEST(TitleName, IsRequiredShortAndPlain) {
  EXPECT_FALSE(titles::check_new_title("老司机", "#fff"));
  EXPECT_EQ(titles::check_new_title("", "#fff")->code, "TITLE_BAD_NAME");
  EXPECT_EQ(titles::check_new_title(std::string(49, 'x'), "#fff")->code, "TITLE_BAD_NAME");
  EXPECT_EQ(titles::check_new_title("a\u202eb", "#fff")->code, "TITLE_BAD_NAME");
}

class Titles : public SocialTest {
 protected:
  // The error text is read only when the check fails. EXPECT does not stop the calling test, so a
  // failed insert hands it 0 as the id.
  std::int64_t add(const std::string& name, const std::string& color) {
    auto id = app.database().with([&](Connection& conn) { return titles::add_title(conn, name, color, 1); });
    EXPECT_TRUE(id) << id.error();
    return id ? *id : 0;
  }
  void grant(const Player& who, std::int64_t title_id) {
    auto done = app.database().with(
        [&](Connection& conn) { return titles::grant_title(conn, std::stoll(who.id), title_id, 2); });
    EXPECT_TRUE(done) << done.error();
  }
  // Both values are json rather than a number and a bool, so that a row can send a wrong type,
  // such as "yes" for equipped.
  static httplib::Result wear(Player& who, json title_id, json equipped = true) {
    return who.client.put("/api/user/titles", {{"titleId", title_id}, {"equipped", equipped}});
  }
  // Collects a list instead of the first match, so two titles worn at once would show up.
  static json worn_ids(Player& who) {
    json body = body_of(who.client.get("/api/user/titles"));
    json ids = json::array();
    for (const auto& title : body["titles"]) {
      if (title["equipped"] == true) ids.push_back(title["id"]);
    }
    return ids;
  }

  // GoogleTest builds a new fixture for each test, so both players are made anew each time, after
  // the base class that holds the app.
  Player ann = player("Ann");
  Player bob = player("Bob");
};

TEST_F(Titles, ListsTheCatalogueAndTheOwnTitles) {
  EXPECT_EQ(body_of(ann.client.get("/api/titles")), json({{"titles", json::array()}}));
  auto veteran = add("老司机", "#ff8800");
  add("欧皇", "#abc");
  grant(ann, veteran);
  // The second grant must succeed too, yet the list below still holds the title once.
  grant(ann, veteran);
  EXPECT_EQ(body_of(ann.client.get("/api/titles"))["titles"].size(), 2u);
  // The innermost pairs form one object; the extra braces around it make titles an array with that
  // single entry.
  EXPECT_EQ(
      body_of(ann.client.get("/api/user/titles")),
      json({{"titles", {{{"id", veteran}, {"displayName", "老司机"}, {"color", "#ff8800"}, {"equipped", false}}}}}));
  EXPECT_EQ(body_of(bob.client.get("/api/user/titles")), json({{"titles", json::array()}}));
  WebClient stranger(app);
  EXPECT_EQ(status_of(stranger.get("/api/user/titles")), 401);
}

TEST_F(Titles, WearsOneAtATimeAndTakesItOff) {
  auto a = add("A", "#111"), b = add("B", "#222");
  grant(ann, a);
  grant(ann, b);
  EXPECT_EQ(status_of(wear(ann, a)), 200);
  EXPECT_EQ(worn_ids(ann), json({a}));
  // Nothing takes a off first: wearing b has to replace it.
  EXPECT_EQ(status_of(wear(ann, b)), 200);
  EXPECT_EQ(worn_ids(ann), json({b}));
  EXPECT_EQ(status_of(wear(ann, a, false)), 200);  // taking off one not worn leaves the worn one
  EXPECT_EQ(worn_ids(ann), json({b}));
  EXPECT_EQ(status_of(wear(ann, b, false)), 200);
  EXPECT_EQ(worn_ids(ann), json::array());
}

TEST_F(Titles, RefusesTitlesTheUserDoesNotOwnAndBadBodies) {
  auto mine = add("Mine", "#111"), theirs = add("Theirs", "#222");
  grant(ann, mine);
  grant(bob, theirs);
  // Wearing a title beforehand lets the end of the test show that the refused requests left it on.
  ASSERT_EQ(status_of(wear(ann, mine)), 200);
  struct Row {
    json title_id;
    json equipped;
    int status;
    std::string code;
  };
  // An id that was never added gets the same answer as someone else's title, and taking off a
  // title one does not own is refused just like wearing it.
  const Row rows[] = {
      {theirs, true, 403, "TITLE_NOT_OWNED"}, {theirs, false, 403, "TITLE_NOT_OWNED"},
      {9999, true, 403, "TITLE_NOT_OWNED"},   {"x", true, 400, "BAD_REQUEST"},
      {mine, "yes", 400, "BAD_REQUEST"},
  };
  for (const auto& row : rows) {
    auto res = wear(ann, row.title_id, row.equipped);
    EXPECT_EQ(status_of(res), row.status) << row.title_id << " " << row.equipped;
    EXPECT_EQ(body_of(res)["code"], row.code) << row.title_id;
  }
  EXPECT_EQ(worn_ids(ann), json({mine}));
  EXPECT_EQ(worn_ids(bob), json::array());
}

TEST_F(Titles, TheWornTitleShowsBesideTheNameInRoomsAndFriendsLists) {
  auto veteran = add("老司机", "#ff8800");
  grant(ann, veteran);
  befriend(ann, bob);
  std::string code = create_room(ann);
  auto title_in_room = [&] {
    json state = body_of(ann.client.get("/api/team/rooms/" + code));
    for (const auto& m : state["members"]) {
      if (m["userId"] == ann.id) return m["title"];
    }
    // Keeps a member missing from the room apart from a member whose title is null.
    return json("absent");
  };
  EXPECT_EQ(title_in_room(), json(nullptr));
  EXPECT_EQ(entry_of(bob, ann.id)["title"], json(nullptr));
  ASSERT_EQ(status_of(wear(ann, veteran)), 200);
  const json worn = {{"displayName", "老司机"}, {"color", "#ff8800"}};
  EXPECT_EQ(title_in_room(), worn);
  // The same two fields are expected in the room and in the friends list, without the title's id,
  // so one value serves both checks.
  EXPECT_EQ(entry_of(bob, ann.id)["title"], worn);
  ASSERT_EQ(status_of(wear(ann, veteran, false)), 200);
  EXPECT_EQ(entry_of(bob, ann.id)["title"], json(nullptr));
}

}  // namespace
}  // namespace cv::service::testing
