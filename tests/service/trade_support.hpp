#pragma once
// The item market over real HTTP with the real catalogue: signed-in traders, their orders and
// the clock moved past the public minute.
#include <gtest/gtest.h>

#include <chrono>
#include <memory>
#include <nlohmann/json.hpp>
#include <string>

#include "rooms_support.hpp"

namespace cv::service::testing {

// An item of the catalogue with ranks 0..10, and one without ranks.
constexpr const char* ranked_item = "adaptation";
constexpr const char* plain_item = "acceltra_prime_set";

class TradeTest : public ::testing::Test {
 protected:
  static Options options() {
    Options opts = api_only();
    opts.seed_path = CV_RELIC_SEED;
    return opts;
  }

  Player trader(const std::string& name) {
    WebClient client = signed_up(app, name, name + "@example.com", "password1");
    std::string id = body_of(client.get("/api/auth/me"))["user"]["id"];
    return {std::move(client), std::move(id)};
  }

  static nlohmann::json sell(const std::string& slug, int qty, double plat) {
    return {{"slug", slug},
            {"direction", "sell"},
            {"qty", qty},
            {"terms", {{"plat", plat}, {"items", nlohmann::json::array()}}}};
  }

  // Posts an order and answers its id.
  std::string post(Player& who, const nlohmann::json& order) {
    auto res = who.client.post("/api/trade/orders", order);
    EXPECT_EQ(status_of(res), 200) << (res ? res->body : "no answer");
    return body_of(res)["id"];
  }

  // Posts an order and lets its public minute pass.
  std::string post_public(Player& who, const nlohmann::json& order) {
    std::string id = post(who, order);
    app.clock().advance(std::chrono::seconds(61));
    return id;
  }

  httplib::Result claim(Player& who, const std::string& order, int qty) {
    return who.client.post("/api/trade/orders/" + order + "/deal", {{"qty", qty}});
  }

  nlohmann::json book(Player& who, const std::string& slug) {
    return body_of(who.client.get("/api/trade/book?slug=" + slug));
  }

  static nlohmann::json find(const nlohmann::json& orders, const std::string& id) {
    for (const auto& order : orders) {
      if (order["id"] == id) return order;
    }
    return nullptr;
  }

  RunningApp app{options()};
};

}  // namespace cv::service::testing
