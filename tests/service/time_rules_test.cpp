// The rules that involve time, checked by moving the service's clock instead of waiting: codes
// expire after 15 minutes, sessions after 30 days, members count as away after 75 s without a
// heartbeat, and a password lock lifts after 5 minutes.
#include <gtest/gtest.h>

#include <chrono>

#include "rooms_support.hpp"

namespace cv::service {
namespace {

using namespace std::chrono_literals;
using nlohmann::json;
using testing::body_of;
using testing::mailed_code;
using testing::Player;
using testing::status_of;
using testing::WebClient;

// Each rule is checked a second before its limit, counted from just before the event that
// starts it, and right at the limit, counted from just after it: the real time a request takes
// only moves the clock further on, so neither check can land on the wrong side.
class TimeRules : public testing::RoomsTest {
 protected:
  std::int64_t now() { return app.clock().now_ms(); }
  void move_to(std::int64_t ms) { app.clock().advance(std::chrono::milliseconds(ms - now())); }
  static std::int64_t ms(std::chrono::milliseconds span) { return span.count(); }
};

TEST_F(TimeRules, AMailedCodeWorksForFifteenMinutes) {
  struct {
    const char* who;
    bool late;
    int status;
    const char* code;
  } cases[] = {
      {"Early", false, 200, nullptr},
      {"Late", true, 400, "AUTH_CODE_EXPIRED"},
  };
  for (const auto& c : cases) {
    WebClient client(app);
    std::string email = std::string(c.who) + "@example.com";
    std::int64_t before = now();
    auto registered =
        client.post("/api/auth/register", {{"email", email}, {"password", "password1"}, {"username", c.who}});
    ASSERT_EQ(status_of(registered), 200) << registered->body;
    std::int64_t after = now();
    move_to(c.late ? after + ms(15min) : before + ms(15min - 1s));
    auto verified = client.post("/api/auth/verify", {{"email", email}, {"code", mailed_code(app, email)}});
    EXPECT_EQ(status_of(verified), c.status) << c.who << ": " << verified->body;
    if (c.code) {
      EXPECT_EQ(body_of(verified)["code"], c.code) << c.who;
    }
  }
}

TEST_F(TimeRules, ASessionLastsThirtyDays) {
  std::int64_t before = now();
  Player sleeper = player("Sleeper");
  std::int64_t after = now();
  move_to(before + ms(30 * 24h - 1s));
  EXPECT_EQ(status_of(sleeper.client.get("/api/auth/me")), 200);
  move_to(after + ms(30 * 24h));
  EXPECT_EQ(status_of(sleeper.client.get("/api/auth/me")), 401);
}

TEST_F(TimeRules, AMemberWithoutAHeartbeatForSeventyFiveSecondsIsAway) {
  Player host = player("Beater");
  Player mate = player("Quiet");
  std::string code = create_room(host);
  ASSERT_EQ(status_of(join(mate, code)), 200);
  auto away = [&] { return body_of(host.client.get("/api/team/rooms/" + code))["members"][1]["away"]; };
  std::int64_t before = now();
  ASSERT_EQ(status_of(act(mate, code, "heartbeat?visible=1&ingame=0")), 200);
  std::int64_t after = now();
  move_to(before + ms(75s - 1s));
  EXPECT_EQ(away(), false);
  move_to(after + ms(75s + 1ms));
  EXPECT_EQ(away(), true);
  ASSERT_EQ(status_of(act(mate, code, "heartbeat?visible=1&ingame=0")), 200);
  EXPECT_EQ(away(), false) << "a beat brings the member back";
}

TEST_F(TimeRules, APasswordLockLiftsAfterFiveMinutes) {
  Player host = player("Gate");
  Player guesser = player("Guess");
  std::string code = create_room(host, {{"password", "OPEN12"}});
  std::int64_t before = now();
  for (int attempt = 0; attempt < 5; ++attempt) (void)join(guesser, code, "WRONG" + std::to_string(attempt));
  std::int64_t after = now();
  // The limits count whole seconds.
  move_to(before + ms(5min - 2s));
  auto locked = join(guesser, code, "OPEN12");
  EXPECT_EQ(status_of(locked), 429) << locked->body;
  move_to(after + ms(5min + 1s));
  auto lifted = join(guesser, code, "OPEN12");
  EXPECT_EQ(status_of(lifted), 200) << lifted->body;
}

}  // namespace
}  // namespace cv::service
