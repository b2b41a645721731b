// Wrong passwords over real HTTP: each attempt takes its place in the limits before the slow
// hash, the limits hold per client, and what cannot be an address never reaches them.
#include <gtest/gtest.h>

#include <atomic>
#include <thread>
#include <vector>

#include "running_app.hpp"
#include "service/account/auth_routes.hpp"
#include "web_client.hpp"

namespace cv::service {
namespace {

using nlohmann::json;
using testing::body_of;
using testing::RunningApp;
using testing::signed_up;
using testing::WebClient;

// Each test gets its own fixture and so its own running app, which keeps failures counted in one
// test out of the next.
class SignInLimits : public ::testing::Test {
 protected:
  // Makes one attempt with a fresh client, and from picks the address it connects from. A request
  // without an answer gives -1, which equals no status the tests expect, so it fails the
  // comparison instead of dereferencing an empty result.
  int sign_in(const std::string& email, const std::string& password, const std::string& from = {}) {
    WebClient browser(app, from);
    auto res = browser.post("/api/auth/login", {{"email", email}, {"password", password}});
    return res ? res->status : -1;
  }

  RunningApp app{testing::api_only()};
};

TEST_F(SignInLimits, ParallelWrongPasswordsAreCheckedNoMoreThanTheLimit) {
  signed_up(app, "Owner", "owner@example.com", "right-pass");
  std::atomic<int> checked = 0;
  std::atomic<int> limited = 0;
  std::vector<std::thread> guessers;
  // The attempts overlap on purpose: a limit that counted a failure only after the hash would let
  // more of them through than allowed.
  for (int i = 0; i < 40; ++i) {
    guessers.emplace_back([&] {
      int status = sign_in("owner@example.com", "wrong-pass");
      if (status == 400) ++checked;
      if (status == 429) ++limited;
    });
  }
  for (auto& guesser : guessers) guesser.join();
  // The two counts must add up to 40, so a guess that ended in another status, or in -1, makes one
  // of these checks fail.
  EXPECT_EQ(checked, account::login_failures_allowed);
  EXPECT_EQ(limited, 40 - account::login_failures_allowed);
}

TEST_F(SignInLimits, AStrangersGuessesDoNotLockTheOwnerOut) {
  signed_up(app, "Owner", "owner@example.com", "right-pass");
  for (int i = 0; i < account::login_failures_allowed; ++i) {
    EXPECT_EQ(sign_in("owner@example.com", "wrong-pass", "127.0.0.2"), 400) << i;
  }
  WebClient stranger(app, "127.0.0.2");
  // The password is right here, so 429 can only come from the used-up limit.
  auto locked = stranger.post("/api/auth/login", {{"email", "owner@example.com"}, {"password", "right-pass"}});
  ASSERT_TRUE(locked);
  EXPECT_EQ(locked->status, 429);
  EXPECT_GT(body_of(locked)["retryAfter"].get<int>(), 0);
  EXPECT_EQ(sign_in("owner@example.com", "right-pass"), 200) << "the owner, from their own machine";
}

TEST_F(SignInLimits, RightPasswordsGiveTheirPlaceBack) {
  signed_up(app, "Owner", "owner@example.com", "right-pass");
  for (int i = 0; i < account::login_failures_allowed + 2; ++i) {
    // Odd rounds succeed. If a success kept its place, the loop would run out of places before its
    // last two rounds and answer 429.
    EXPECT_EQ(sign_in("owner@example.com", i % 2 ? "right-pass" : "wrong-pass"), i % 2 ? 200 : 400) << i;
  }
}

TEST_F(SignInLimits, OneClientIsLimitedAcrossAddresses) {
  // A new address each time keeps the limit of a single account from filling, so only the client's
  // own total can refuse what follows.
  for (int i = 0; i < account::client_login_failures_allowed; ++i) {
    EXPECT_EQ(sign_in("nobody" + std::to_string(i) + "@example.com", "wrong-pass"), 400) << i;
  }
  EXPECT_EQ(sign_in("another@example.com", "wrong-pass"), 429);
  EXPECT_EQ(sign_in("another@example.com", "wrong-pass", "127.0.0.3"), 400) << "another client";
}

TEST_F(SignInLimits, WhatCannotBeAnAddressIsRefusedBeforeTheLimits) {
  signed_up(app, "Owner", "owner@example.com", "right-pass");
  const std::string refused[] = {std::string(64 * 1024, 'a') + "@example.com", "no-at-sign", "two@@example.com"};
  // Three refused addresses a round make three times the client's limit, so counting even one of
  // the three would lock out the sign-in below.
  for (int round = 0; round < account::client_login_failures_allowed; ++round) {
    for (const auto& email : refused) {
      WebClient browser(app);
      auto res = browser.post("/api/auth/login", {{"email", email}, {"password", "wrong-pass"}});
      ASSERT_TRUE(res);
      ASSERT_EQ(res->status, 400) << email.substr(0, 20);
      ASSERT_EQ(body_of(res)["code"], "BAD_REQUEST") << email.substr(0, 20);
    }
  }
  EXPECT_EQ(sign_in("owner@example.com", "right-pass"), 200) << "none of them counted";
}

}  // namespace
}  // namespace cv::service
