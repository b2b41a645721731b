// Each user's relic-page settings over real HTTP: kept per user, only the keys the pages use,
// bounded in size, and nothing for a guest.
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

// Signed-up users store settings with PUT and read them back from the state route of a running
// service. put reduces an answer to its status, which suits tables of refusals, while state
// returns the whole answer, so a setting that should not be there fails the comparison. Accepted
// writes stay for the rest of a test, and the final check of each test looks at what they left
// behind.
class ProfileSettings : public ::testing::Test {
 protected:
  static json state(WebClient& client) {
    auto res = client.get("/api/profile/state");
    EXPECT_TRUE(res && res->status == 200) << (res ? res->body : "no answer");
    return body_of(res);
  }

  static int put(WebClient& client, const std::string& key, const json& body) {
    auto res = client.put("/api/profile/settings/" + key, body);
    // -1 stands for no answer at all and cannot be mistaken for an HTTP status.
    return res ? res->status : -1;
  }

  RunningApp app{testing::api_only()};
};

TEST_F(ProfileSettings, EachUserSeesOnlyTheirOwn) {
  WebClient ash = signed_up(app, "Ash", "ash@example.com", "password1");
  WebClient nova = signed_up(app, "Nova", "nova@example.com", "password1");
  EXPECT_EQ(state(ash), json({{"settings", json::object()}}));

  // A nested value with a fraction, a null and non-ASCII text, to show that the service hands back
  // the structure as it was sent.
  json panels = json::array({{{"relic", "古纪 A1"}, {"x", 12.5}, {"y", nullptr}, {"sort", "price"}}});
  auto saved = ash.put("/api/profile/settings/lookupPanels", {{"value", panels}});
  ASSERT_TRUE(saved && saved->status == 200) << (saved ? saved->body : "no answer");
  EXPECT_EQ(body_of(saved), json({{"settings", {{"lookupPanels", panels}}}}));
  EXPECT_EQ(put(ash, "era", {{"value", "中纪"}}), 200);
  // A second write to the same key replaces the first, so only this value appears in the state
  // below.
  EXPECT_EQ(put(ash, "era", {{"value", "后纪"}}), 200);
  EXPECT_EQ(put(nova, "refinement", {{"value", "光辉"}}), 200);

  EXPECT_EQ(state(ash), json({{"settings", {{"era", "后纪"}, {"lookupPanels", panels}}}}));
  EXPECT_EQ(state(nova), json({{"settings", {{"refinement", "光辉"}}}}));
}

TEST_F(ProfileSettings, RefusesGuestsUnknownKeysMissingAndOversizedValues) {
  WebClient guest(app);
  auto res = guest.get("/api/profile/state");
  ASSERT_TRUE(res);
  EXPECT_EQ(res->status, 401);
  EXPECT_EQ(put(guest, "era", {{"value", "中纪"}}), 401);

  WebClient ash = signed_up(app, "Ash", "ash@example.com", "password1");
  // A body without "value" is refused, but an explicit null is a value and is stored. The
  // oversized text is 70 * 1024 = 71'680 characters. The small history comes after the refused
  // ones, so the final state shows which write took effect.
  struct {
    std::string key;
    json body;
    int status;
  } cases[] = {
      {"theme", {{"value", "dark"}}, 404},
      {"history", json::object(), 400},
      {"history", {{"value", std::string(70 * 1024, 'x')}}, 413},
      {"history", {{"value", json::array({"古纪 A1", "后纪 A1"})}}, 200},
      {"relicValues", {{"value", nullptr}}, 200},
  };
  // The body is cut to 40 bytes in the message, or a failure of the oversized row would print all
  // of it.
  for (const auto& c : cases)
    EXPECT_EQ(put(ash, c.key, c.body), c.status) << c.key << " " << c.body.dump().substr(0, 40);
  EXPECT_EQ(state(ash), json({{"settings", {{"history", {"古纪 A1", "后纪 A1"}}, {"relicValues", nullptr}}}}));
}

TEST_F(ProfileSettings, DeeplyNestedValuesAreRefusedAndTheServiceLives) {
  WebClient ash = signed_up(app, "Ash", "ash@example.com", "password1");
  // For depth 3 this builds {"value":[[[]]]}. The surrounding object is a level of its own, so
  // depth 63 makes 64 levels, the deepest that is accepted here, and depth 64 makes 65.
  const auto nested = [](int depth) {
    return R"({"value":)" + std::string(depth, '[') + std::string(depth, ']') + "}";
  };
  // The extreme depth goes first, so the answers to the later rows prove that the service survived
  // it.
  struct {
    int depth;
    int status;
  } cases[] = {{50000, 400}, {64, 400}, {63, 200}};
  for (const auto& c : cases) {
    // put_raw sends the text exactly as built, without a json value being made of it on the test's
    // side.
    auto res = ash.put_raw("/api/profile/settings/history", nested(c.depth));
    ASSERT_TRUE(res) << c.depth;
    EXPECT_EQ(res->status, c.status) << c.depth;
  }
  EXPECT_EQ(state(ash)["settings"]["history"].dump(), std::string(63, '[') + std::string(63, ']'));
}

}  // namespace
}  // namespace cv::service
