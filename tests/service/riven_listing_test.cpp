// Listing a riven over real HTTP: a signed-in player's sound draft becomes an open listing of
// theirs with the traits as listed, each broken rule is refused with its code before anything
// is stored, and a guest cannot list.
#include <gtest/gtest.h>

#include <string>

#include "riven_support.hpp"

namespace cv::service {
namespace {

using nlohmann::json;
using testing::body_of;
using testing::listings_path;
using testing::RunningApp;
using testing::signed_up;
using testing::sound_draft;
using testing::WebClient;

// gtest builds the fixture anew for each test, so each one has its own service and its own
// signed-up seller, and the counts of stored listings start from zero.
class RivenListing : public ::testing::Test {
 protected:
  // Counts rows in the database itself, so a listing is seen even if no answer mentioned it. The
  // query can fail, and its value can be absent; both give -1, which cannot be mistaken for an
  // empty table.
  std::int64_t stored() {
    auto count = app.database().with(
        [](Connection& conn) { return conn.value<std::int64_t>("SELECT count(*) FROM riven_listings"); });
    return count && *count ? **count : -1;
  }

  // Must stay declared before `ash`: members are built in order, and the sign-up needs a running
  // app.
  RunningApp app{testing::api_only()};
  WebClient ash = signed_up(app, "Ash", "ash@example.com", "password1");
};

TEST_F(RivenListing, StoresASoundDraftAsAnOpenListingOfTheSeller) {
  auto res = ash.post(listings_path, sound_draft());
  ASSERT_TRUE(res && res->status == 200) << (res ? res->body : "no answer");
  json listing = body_of(res);
  EXPECT_EQ(listing["id"].get<std::string>().size(), 36u);
  EXPECT_EQ(listing["weaponSlug"], "acceltra_prime");
  EXPECT_EQ(listing["weaponFamily"], "Acceltra");
  // The whole list is compared, so the order of the traits and their exact fields count. "spliced"
  // appears on the spliced trait alone; sending it as false on the others would fail.
  EXPECT_EQ(listing["traits"], json::parse(R"([
    {"tag": "WeaponCritChanceMod", "zh": "暴击几率", "value": 120.46, "neg": false},
    {"tag": "SplicedViral", "zh": "病毒伤害", "value": 80.0, "neg": false, "spliced": true},
    {"tag": "WeaponZoomFovMod", "zh": "变焦", "value": 30.1, "neg": true}])"));
  EXPECT_EQ(listing["polarity"], "madurai");
  EXPECT_EQ(listing["rank"], 8);
  EXPECT_EQ(listing["maxRank"], 8);
  EXPECT_EQ(listing["rolls"], 3);
  EXPECT_EQ(listing["price"], 150);
  EXPECT_EQ(listing["status"], "open");
  EXPECT_EQ(listing["seller_name"], "Ash");
  EXPECT_TRUE(listing["seller_id"].is_string());
  EXPECT_TRUE(listing["claimer_id"].is_null());
  EXPECT_TRUE(listing["created_at"].is_string());
  EXPECT_EQ(stored(), 1);
}

TEST_F(RivenListing, RefusesEachBrokenRuleWithItsCodeAndStoresNothing) {
  struct {
    const char* what;
    // Where in the draft the value goes: "/traits/0/tag" reaches the tag of the first trait.
    json::json_pointer field;
    json value;
    std::string code;
  } cases[] = {
      {"unknown weapon", json::json_pointer("/weaponSlug"), "no_such_gun", "RIVEN_LISTING_UNKNOWN_WEAPON"},
      {"one trait", json::json_pointer("/traits"),
       json::parse(R"([{"tag": "WeaponCritChanceMod", "value": 1, "neg": false}])"), "RIVEN_LISTING_TRAIT_COUNT"},
      {"unknown tag", json::json_pointer("/traits/0/tag"), "WeaponMagicMod", "RIVEN_LISTING_UNKNOWN_STAT"},
      {"value null", json::json_pointer("/traits/0/value"), nullptr, "RIVEN_LISTING_VALUE_MISSING"},
      {"one positive", json::json_pointer("/traits/1/neg"), true, "RIVEN_LISTING_SHAPE"},
      {"no polarity among the three", json::json_pointer("/polarity"), "zenurik", "RIVEN_LISTING_POLARITY"},
      {"rank 7", json::json_pointer("/rank"), 7, "RIVEN_LISTING_RANK"},
      {"negative rolls", json::json_pointer("/rolls"), -2, "RIVEN_LISTING_ROLLS"},
      {"fractional price", json::json_pointer("/price"), 99.5, "RIVEN_LISTING_PRICE"},
      {"price 0", json::json_pointer("/price"), 0, "RIVEN_LISTING_PRICE"},
      {"price as text", json::json_pointer("/price"), "150", "BAD_REQUEST"},
      {"traits not a list", json::json_pointer("/traits"), "WeaponCritChanceMod", "BAD_REQUEST"},
  };
  for (const auto& c : cases) {
    // A new draft for each case, so that one case's broken field is not carried into the next and
    // answered with the wrong code.
    json draft = sound_draft();
    draft[c.field] = c.value;
    auto res = ash.post(listings_path, draft);
    ASSERT_TRUE(res) << c.what;
    EXPECT_EQ(res->status, 400) << c.what << ": " << res->body;
    // A value of the wrong type, such as the price as text, is answered with the general
    // BAD_REQUEST, while a readable value that breaks a rule gets that rule's own code.
    EXPECT_EQ(body_of(res)["code"], c.code) << c.what << ": " << res->body;
  }
  // One count after the loop is enough, since a row stored by an earlier case would still be
  // there.
  EXPECT_EQ(stored(), 0);
}

TEST_F(RivenListing, AGuestCannotList) {
  WebClient guest(app);
  // The draft is sound and the client has not signed up, so the missing sign-in is the reason left
  // for a refusal.
  auto res = guest.post(listings_path, sound_draft());
  ASSERT_TRUE(res);
  EXPECT_EQ(res->status, 401);
  EXPECT_EQ(stored(), 0);
}

}  // namespace
}  // namespace cv::service
