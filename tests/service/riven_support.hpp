#pragma once
// The riven market over real HTTP: a sound listing draft, signed-in traders, and the calls the
// market's pages make.
#include <gtest/gtest.h>

#include <nlohmann/json.hpp>
#include <string>

#include "rooms_support.hpp"

namespace cv::service::testing {

constexpr const char* listings_path = "/api/riven/listings";

// A full-rank Acceltra riven with two positives and a negative, as the listing dialog sends it.
inline nlohmann::json sound_draft() {
  return {{"weaponSlug", "acceltra_prime"},
          {"weaponFamily", "Acceltra"},
          {"traits",
           {{{"tag", "WeaponCritChanceMod"}, {"zh", "暴击几率"}, {"value", 120.456}, {"neg", false}},
            {{"tag", "SplicedViral"}, {"zh", "病毒伤害"}, {"value", 80}, {"neg", false}},
            {{"tag", "WeaponZoomFovMod"}, {"zh", "变焦"}, {"value", 30.1}, {"neg", true}}}},
          {"polarity", "madurai"},
          {"rank", 8},
          {"maxRank", 8},
          {"rolls", 3},
          {"price", 150}};
}

class RivenMarketTest : public ::testing::Test {
 protected:
  Player trader(const std::string& name) {
    WebClient client = signed_up(app, name, name + "@example.com", "password1");
    std::string id = body_of(client.get("/api/auth/me"))["user"]["id"];
    return {std::move(client), std::move(id)};
  }

  // Lists a riven and answers its id.
  std::string list(Player& seller, const nlohmann::json& draft = sound_draft()) {
    auto res = seller.client.post(listings_path, draft);
    EXPECT_EQ(status_of(res), 200) << (res ? res->body : "no answer");
    return body_of(res)["id"];
  }

  static httplib::Result act(Player& who, const std::string& id, const std::string& action) {
    return who.client.post(std::string(listings_path) + "/" + id + "/" + action, nlohmann::json::object());
  }

  static nlohmann::json listing(Player& who, const std::string& id) {
    return body_of(who.client.get(std::string(listings_path) + "/" + id))["listing"];
  }

  static nlohmann::json mine(Player& who) { return body_of(who.client.get("/api/riven/my-listings")); }

  nlohmann::json profile(const std::string& id) { return body_of(WebClient(app).get("/api/user/" + id)); }

  RunningApp app{api_only()};
};

}  // namespace cv::service::testing
