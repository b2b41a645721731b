// The personal centre's service over real HTTP: the password change with a mailed code, the
// list of sessions by public id with revoking, the one password rule of every path, the
// figures, appeals against a penalty and feedback.
#include <gtest/gtest.h>

#include <string>

#include "running_app.hpp"
#include "service/core/secrets.hpp"
#include "service/feedback/feedback_rules.hpp"
#include "web_client.hpp"

namespace cv::service {
namespace {

using nlohmann::json;
using testing::body_of;
using testing::code_of;
using testing::mailed_code;
using testing::RunningApp;
using testing::signed_up;
using testing::WebClient;

// Nearly every test registers this account first, so it gets user id 1. The raw SQL further down
// writes that id directly, so registering someone else earlier would attach the rows to the wrong
// user.
constexpr const char* email = "pilot@example.com";
constexpr const char* password = "first-pass";

// A request that got no response gives 0, so it fails as a plain mismatch with the expected status
// instead of dereferencing an empty result.
int status_of(const httplib::Result& res) {
  return res ? res->status : 0;
}

class AccountSecurity : public ::testing::Test {
 protected:
  // GoogleTest builds a new fixture for each test, so users, sessions and clock movements never
  // carry over from one test to the next.
  RunningApp app{testing::api_only()};

  // Every call opens one more session for the same user, which is how the tests get a laptop,
  // phone or tablet. The check is an EXPECT because ASSERT macros cannot be used in a function
  // that returns a value.
  WebClient signed_in(const std::string& with = password) {
    WebClient other(app);
    auto answer = other.post("/api/auth/login", {{"email", email}, {"password", with}});
    EXPECT_EQ(status_of(answer), 200) << (answer ? answer->body : "no answer");
    return other;
  }

  // Asks for a fresh code, then spends it. The client must be signed in, and a second call in the
  // same test needs the clock moved past the 60-second cooldown first, because even a refused
  // change has used up a code request. The blanks around the code check that it is trimmed.
  httplib::Result change(WebClient& client, const std::string& old_password, const std::string& new_password) {
    EXPECT_EQ(status_of(client.post("/api/auth/password/code", json::object())), 200);
    return client.put(
        "/api/auth/password",
        {{"code", " " + mailed_code(app, email) + " "}, {"newPassword", new_password}, {"oldPassword", old_password}});
  }

  // A failed ASSERT returns only from this helper. The calling test carries on, so later failures
  // there may stem from rows that were never inserted.
  void exec(const std::string& sql) {
    auto done = app.database().with([&](Connection& conn) { return conn.exec(sql); });
    ASSERT_TRUE(done) << done.error();
  }
};

TEST_F(AccountSecurity, PasswordChangeEndsEveryOtherSession) {
  WebClient here = signed_up(app, "Pilot", email, password);
  WebClient laptop = signed_in();
  ASSERT_EQ(status_of(laptop.get("/api/auth/me")), 200);

  // The code is valid here and only the old password is wrong, so the refusal can come from
  // nothing else.
  auto wrong = change(here, "not-the-password", "second-pass");
  EXPECT_EQ(status_of(wrong), 400);
  EXPECT_EQ(code_of(wrong), "AUTH_WRONG_PASSWORD");
  EXPECT_EQ(status_of(laptop.get("/api/auth/me")), 200) << "a refused change ends nothing";

  // The refused attempt already asked for a code, so the cooldown has to pass before change can
  // ask for another.
  app.clock().advance(std::chrono::seconds(61));
  auto changed = change(here, password, "second-pass");
  ASSERT_EQ(status_of(changed), 200) << changed->body;
  EXPECT_EQ(status_of(laptop.get("/api/auth/me")), 401);
  EXPECT_EQ(status_of(here.get("/api/auth/me")), 200) << "the session that changed it stays";

  WebClient old_password(app);
  EXPECT_EQ(status_of(old_password.post("/api/auth/login", {{"email", email}, {"password", password}})), 400);
  // The check is inside signed_in, which expects 200 for the new password.
  signed_in("second-pass");
}

TEST_F(AccountSecurity, PasswordCodeCooldownAnswersTheWait) {
  WebClient here = signed_up(app, "Pilot", email, password);
  auto first = here.post("/api/auth/password/code", json::object());
  ASSERT_EQ(status_of(first), 200);
  EXPECT_EQ(body_of(first)["cooldownSec"], 60);

  // 23 of the 60 seconds have gone, so the answer must name the remaining 37.
  app.clock().advance(std::chrono::seconds(23));
  auto again = here.post("/api/auth/password/code", json::object());
  EXPECT_EQ(status_of(again), 429);
  EXPECT_EQ(body_of(again)["retryAfter"], 37);

  // 23 + 37 is exactly 60: the wait is over at the sixtieth second, not one later.
  app.clock().advance(std::chrono::seconds(37));
  EXPECT_EQ(status_of(here.post("/api/auth/password/code", json::object())), 200);
}

TEST_F(AccountSecurity, ChangeCodeIsNotAResetCode) {
  WebClient here = signed_up(app, "Pilot", email, password);
  ASSERT_EQ(status_of(here.post("/api/auth/password/code", json::object())), 200);
  // Read once and used for both requests below, so the code's purpose is what differs between
  // them, not its value.
  const std::string code = mailed_code(app, email);
  WebClient stranger(app);
  auto reset = stranger.post("/api/auth/reset", {{"email", email}, {"code", code}, {"password", "third-pass"}});
  EXPECT_EQ(status_of(reset), 400);
  auto changed =
      here.put("/api/auth/password", {{"code", code}, {"newPassword", "third-pass"}, {"oldPassword", password}});
  EXPECT_EQ(status_of(changed), 200) << "the change code is still there after the refused reset";
}

TEST_F(AccountSecurity, SessionsAreNamedByAPublicIdAndRevokedAtOnce) {
  WebClient here = signed_up(app, "Pilot", email, password);
  WebClient phone = signed_in();
  WebClient tablet = signed_in();
  json sessions = body_of(here.get("/api/auth/sessions"))["sessions"];
  ASSERT_EQ(sessions.size(), 3u);
  std::string phone_id;
  int current = 0;
  // Checks each listed id against all three clients' tokens and digests, since a match with any
  // one of them would expose a credential. The count then shows that just one entry is marked as
  // the asking session.
  for (const auto& session : sessions) {
    const std::string id = session["id"];
    for (const auto* client : {&here, &phone, &tablet}) {
      EXPECT_NE(id, *client->session()) << "the cookie's token is never shown";
      EXPECT_NE(id, digest_hex(*client->session())) << "nor its stored digest";
    }
    current += session["current"].get<bool>() ? 1 : 0;
  }
  EXPECT_EQ(current, 1);
  // The phone's own list says which one it is.
  const json phone_list = body_of(phone.get("/api/auth/sessions"));
  for (const auto& session : phone_list["sessions"]) {
    if (session["current"] == true) phone_id = session["id"];
  }
  ASSERT_FALSE(phone_id.empty());

  // The stranger is properly signed in, so the 404 is about ownership. It is the same answer an
  // already revoked id gets below.
  WebClient stranger = signed_up(app, "Stranger", "stranger@example.com", password);
  auto foreign = stranger.del("/api/auth/sessions/" + phone_id);
  EXPECT_EQ(status_of(foreign), 404) << "another user's session is not theirs to end";
  EXPECT_EQ(status_of(phone.get("/api/auth/me")), 200);

  EXPECT_EQ(status_of(here.del("/api/auth/sessions/" + phone_id)), 200);
  EXPECT_EQ(status_of(phone.get("/api/auth/me")), 401) << "refused at its very next request";
  EXPECT_EQ(status_of(here.del("/api/auth/sessions/" + phone_id)), 404);

  // Of the three sessions the phone's is already gone and the asking one is spared, which leaves
  // the tablet's as the single one revoked.
  auto others = here.post("/api/auth/sessions/revoke-others", json::object());
  ASSERT_EQ(status_of(others), 200);
  EXPECT_EQ(body_of(others)["revoked"], 1);
  EXPECT_EQ(status_of(tablet.get("/api/auth/me")), 401);
  EXPECT_EQ(body_of(here.get("/api/auth/sessions"))["sessions"].size(), 1u);
}

// Registration, reset and change take the same passwords and refuse the same ones.
TEST_F(AccountSecurity, OnePasswordRuleOnEveryPath) {
  signed_up(app, "Pilot", email, password);
  // Lengths 5 and 129 fall just outside the limits, 6 and 128 just inside. The Chinese sample is
  // six characters, or 18 bytes in UTF-8, so it is long enough either way and is refused for its
  // characters.
  struct {
    std::string password;
    bool accepted;
  } cases[] = {
      {"12345", false}, {"pass word", false},          {"密码密码密码", false}, {std::string(129, 'x'), false},
      {"123456", true}, {std::string(128, '~'), true},
  };
  // Follows the password that works at the moment, because an accepted reset replaces it and the
  // next sign-in needs the new one.
  std::string current = password;
  int n = 0;
  for (const auto& c : cases) {
    SCOPED_TRACE(c.password.substr(0, 12));
    WebClient fresh(app);
    // A new name and address each round, so a refusal cannot come from one that is already taken.
    const std::string name = "Newbie" + std::to_string(++n);
    auto registered = fresh.post("/api/auth/register",
                                 {{"email", name + "@example.com"}, {"password", c.password}, {"username", name}});
    EXPECT_EQ(status_of(registered), c.accepted ? 200 : 400);

    // Each round requests a reset code for the same address, so the cooldown of the previous round
    // must be over.
    app.clock().advance(std::chrono::seconds(61));
    ASSERT_EQ(status_of(fresh.post("/api/auth/forgot", {{"email", email}})), 200);
    auto reset =
        fresh.post("/api/auth/reset", {{"email", email}, {"code", mailed_code(app, email)}, {"password", c.password}});
    EXPECT_EQ(status_of(reset), c.accepted ? 200 : 400);
    if (c.accepted) current = c.password;

    WebClient session = signed_in(current);
    // When the case is accepted, the reset has already set this password, so old and new are equal
    // here and the change must still succeed. The change code is requested without moving the
    // clock after the reset code, so the two have separate cooldowns.
    auto changed = change(session, current, c.password);
    EXPECT_EQ(status_of(changed), c.accepted ? 200 : 400);
    if (!c.accepted) {
      EXPECT_EQ(body_of(changed)["error"], "新密码需为 6 到 128 位字母、数字或符号");
    }
  }
}

TEST_F(AccountSecurity, OverviewFigures) {
  WebClient here = signed_up(app, "Pilot", email, password);
  // Two rows of 3 and 4 pieces: stock adds the quantities to 7, kinds counts the rows as 2.
  exec(
      "INSERT INTO inventory_items (user_id, name, qty, updated_at) VALUES (1, 'Forma 蓝图', 3, 0), (1, '赋能器', 4, "
      "0)");
  // The credit figure expected below is this row's balance after the entry, 88.
  exec("INSERT INTO credit_ledger (user_id, delta, reason, after, created_at) VALUES (1, -12, '挂单失约', 88, 0)");
  // 73 hours is three full days and one hour, and must read as 3 days.
  app.clock().advance(std::chrono::hours(24 * 3 + 1));
  json figures = body_of(here.get("/api/auth/overview"));
  EXPECT_EQ(figures["stock"], 7);
  EXPECT_EQ(figures["kinds"], 2);
  EXPECT_EQ(figures["rooms"], 0);
  EXPECT_EQ(figures["drops"], 0);
  EXPECT_EQ(figures["credit"], 88);
  EXPECT_EQ(figures["memberDays"], 3);
}

TEST_F(AccountSecurity, AppealsOncePerPenaltyWithinAWeek) {
  WebClient here = signed_up(app, "Pilot", email, password);
  WebClient other = signed_up(app, "Other", "other@example.com", password);
  // Penalty times are taken from the app's clock, since the one-week limit is judged against that
  // one. Penalty 2 is eight days old, penalty 3 belongs to the second user and penalty 4 ended a
  // second ago.
  const std::int64_t now = app.clock().now_ms();
  const std::string at = std::to_string(now);
  exec(
      "INSERT INTO penalties (id, user_id, action, reason, created_at, ends_at) VALUES"
      " (1, 1, 'match_ban', '多次挂机', " +
      at +
      ", NULL),"
      " (2, 1, 'warn', '辱骂', " +
      std::to_string(now - 8LL * 86400000) +
      ", NULL),"
      " (3, 2, 'warn', '辱骂', " +
      at +
      ", NULL),"
      " (4, 1, 'warn', '过期', " +
      std::to_string(now - 2000) + ", " + std::to_string(now - 1000) + ")");

  // The order matters: the last case is refused only because the one before it was accepted. The
  // first case also names penalty 1, so it shows that a refused appeal does not use up the single
  // chance. Its reason has four characters, or six if the blanks counted.
  struct {
    json body;
    int status;
    std::string code;
  } cases[] = {
      {{{"actionId", "1"}, {"reason", " 四个字啊 "}}, 400, "BAD_REQUEST"},
      {{{"actionId", "3"}, {"reason", "不是我的处罚"}}, 404, "MOD_PENALTY_NOT_FOUND"},
      {{{"actionId", "4"}, {"reason", "已经解除的处罚"}}, 404, "MOD_PENALTY_NOT_FOUND"},
      {{{"actionId", "2"}, {"reason", "超过七天才申诉"}}, 409, "MOD_APPEAL_CLOSED"},
      {{{"actionId", "1"}, {"reason", "当时网络断线了"}}, 200, ""},
      {{{"actionId", "1"}, {"reason", "再申诉一次试试"}}, 409, "MOD_APPEAL_EXISTS"},
  };
  for (const auto& c : cases) {
    auto answer = here.post("/api/team/appeals", c.body);
    EXPECT_EQ(status_of(answer), c.status) << c.body.dump();
    if (!c.code.empty()) {
      EXPECT_EQ(code_of(answer), c.code) << c.body.dump();
    }
  }

  json record = body_of(here.get("/api/team/moderation/mine"));
  // Penalties 1 and 2 remain: 3 is another user's and 4 has ended. Penalty 2 is still listed
  // although it is too old to appeal.
  ASSERT_EQ(record["penalties"].size(), 2u) << record.dump();
  EXPECT_EQ(record["penalties"][0]["id"], "1");
  EXPECT_FALSE(record["penalties"][0].contains("ends_at")) << "a penalty for good has no end";
  EXPECT_EQ(record["appeals"], json::parse(R"([{"action_id": "1", "status": "pending"}])"));
  // No ledger row exists for this user, so the score is the starting 100.
  EXPECT_EQ(record["credit"]["score"], 100);
  EXPECT_EQ(body_of(other.get("/api/team/moderation/mine"))["appeals"], json::array());
}

TEST_F(AccountSecurity, RecordNotesASignInFromAnotherAddress) {
  WebClient here = signed_up(app, "Pilot", email, password);
  EXPECT_TRUE(body_of(here.get("/api/team/moderation/mine"))["security"]["ipChangedAt"].is_null());
  WebClient elsewhere(app, "127.0.0.2");
  ASSERT_EQ(status_of(elsewhere.post("/api/auth/login", {{"email", email}, {"password", password}})), 200);
  // Read through the first session, so the note belongs to the user and not to the session that
  // came from the new address.
  EXPECT_TRUE(body_of(here.get("/api/team/moderation/mine"))["security"]["ipChangedAt"].is_string());
}

TEST_F(AccountSecurity, FeedbackKeepsOnlyAJpegAndABoundedBody) {
  WebClient here = signed_up(app, "Pilot", email, password);
  const std::string jpeg = "data:image/jpeg;base64,/9j/4AAQSkZJRgABAQ==";
  // An image is optional, but a given one must be JPEG both by its label and by its content: one
  // case keeps the JPEG label over something else and is refused.
  struct {
    json body;
    int status;
  } cases[] = {
      {{{"kind", "bug"}, {"content", "按钮点不动了"}}, 200},
      {{{"kind", "idea"}, {"content", "希望加个夜间模式"}, {"image", jpeg}}, 200},
      {{{"kind", "bug"}, {"content", " 四个字啊 "}}, 400},
      {{{"kind", "rant"}, {"content", "这个类型不存在"}}, 400},
      {{{"kind", "bug"}, {"content", "图片不是 JPEG"}, {"image", "data:image/png;base64,iVBORw0KGgo="}}, 400},
      {{{"kind", "bug"}, {"content", "伪装成 JPEG 的网页"}, {"image", "data:image/jpeg;base64,PGh0bWw+PC9odG1sPg=="}},
       400},
      {{{"kind", "bug"}, {"content", "不是 base64 的内容"}, {"image", "data:image/jpeg;base64,/9j/<script>"}}, 400},
  };
  for (const auto& c : cases) EXPECT_EQ(status_of(here.post("/api/feedback", c.body)), c.status) << c.body.dump();

  // The filler alone is as long as the whole body may be, so the prefix and the other fields push
  // it over.
  const std::string huge = "data:image/jpeg;base64,/9j/" + std::string(feedback::max_body_bytes, 'A');
  EXPECT_EQ(status_of(here.post("/api/feedback", {{"kind", "bug"}, {"content", "截图太大了"}, {"image", huge}})), 413);
  const std::string large = "data:image/jpeg;base64,/9j/" + std::string(1200 * 1024, 'A');
  EXPECT_EQ(status_of(here.post("/api/feedback", {{"kind", "bug"}, {"content", "截图大但没超"}, {"image", large}})),
            200)
      << "a body beyond the service's usual limit but within the feedback's";

  auto kept = app.database().with(
      [&](Connection& conn) { return conn.value<std::int64_t>("SELECT count(*) FROM feedback WHERE user_id = 1"); });
  ASSERT_TRUE(kept);
  // Two rows from the table of cases and one from the large image. The refused requests must leave
  // nothing stored.
  EXPECT_EQ(kept->value_or(0), 3);
  WebClient guest(app);
  EXPECT_EQ(status_of(guest.post("/api/feedback", {{"kind", "bug"}, {"content", "没登录也想反馈"}})), 401);
}

}  // namespace
}  // namespace cv::service
