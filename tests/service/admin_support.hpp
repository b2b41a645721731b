#pragma once
// The staff service over real HTTP: players, the seeded administrator, staff of any role, and
// what staff decide about players.
#include <gtest/gtest.h>

#include <chrono>
#include <nlohmann/json.hpp>
#include <string>

#include "rooms_support.hpp"

namespace cv::service::testing {

class AdminTest : public RoomsTest {
 protected:
  // A signed-up player given `role` directly, as an owner would.
  Player staff(const std::string& name, const std::string& role) {
    Player who = player(name);
    auto set = app.database().with([&](Connection& conn) {
      return conn.exec("UPDATE users SET role = ? WHERE id = ?", role, std::stoll(who.id));
    });
    EXPECT_TRUE(set) << set.error();
    return who;
  }

  httplib::Result penalise(Player& by, const Player& target, const std::string& action, const nlohmann::json& days,
                           const std::string& reason = "扰乱组队") {
    return by.client.post("/api/admin/penalties", {{"targetId", target.id},
                                                   {"action", action},
                                                   {"days", days},
                                                   {"reason", reason},
                                                   {"reportIds", nlohmann::json::array()}});
  }

  // The target's penalties as the console lists them, the newest first.
  nlohmann::json penalties_of(Player& by, const Player& target) {
    nlohmann::json all = body_of(by.client.get("/api/admin/penalties?pageSize=100"))["items"];
    nlohmann::json out = nlohmann::json::array();
    for (const auto& p : all) {
      if (p["target_id"] == target.id) out.push_back(p);
    }
    return out;
  }

  httplib::Result report(Player& reporter, const Player& target, const std::string& detail = "一直挂机不动") {
    return reporter.client.post("/api/team/reports",
                                {{"targetId", target.id}, {"category", "other"}, {"detail", detail}});
  }

  void days_pass(int days) { app.clock().advance(std::chrono::hours(24 * days)); }
};

}  // namespace cv::service::testing
